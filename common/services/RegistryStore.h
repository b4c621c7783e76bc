#pragma once

#include <optional>
#include <string>

namespace papyra {

// The current user's registry as the programs use it (see platform/Registry.h
// for the real store and its rules: names compare without regard to case, the
// Run key lives in XDG autostart).
class RegistryStore {
  public:
    virtual ~RegistryStore() = default;

    // The value's data, or nothing when the key or value is missing.
    virtual std::optional<std::string> readString(const std::string& key,
                                                  const std::string& name) const = 0;
    // Creates the key when missing. Throws PapyraError "Failed to set data for 'NAME'".
    virtual void writeString(const std::string& key, const std::string& name,
                             const std::string& data) = 0;
    // True when the value existed and is gone.
    virtual bool deleteValue(const std::string& key, const std::string& name) = 0;
};

}  // namespace papyra
