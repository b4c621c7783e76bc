#pragma once

#include <stdexcept>
#include <string>

namespace papyra {

// The one exception type of the suite: an operation that "raises" throws this.
class PapyraError : public std::runtime_error {
  public:
    explicit PapyraError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace papyra
