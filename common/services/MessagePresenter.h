#pragma once

#include <string>

namespace papyra {

// Shows the catalogue's numbered message boxes (codes in common/MessageCodes.h).
class MessagePresenter {
  public:
    virtual ~MessagePresenter() = default;

    // Shows the box of `code` and returns the button pressed: kIdOk, kIdYes or
    // kIdNo; 0 and nothing shown for a code not in the catalogue.
    virtual int showMessage(int code, const std::string& argument = {}) = 0;
};

}  // namespace papyra
