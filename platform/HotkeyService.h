#pragma once

#include <cstdint>

namespace papyra {

// Global hotkeys: the 16-bit shortcut codes of the settings bound under
// identifiers, reported back by identifier when pressed.
class HotkeyService {
  public:
    virtual ~HotkeyService() = default;

    // False when the combination cannot be had (no display, a key the
    // service cannot name, taken by another program). A service that binds
    // asynchronously answers for what it can tell at once.
    virtual bool registerHotkey(int identifier, std::uint16_t shortcut) = 0;
    // Does nothing for an identifier that is not registered.
    virtual void unregisterHotkey(int identifier) = 0;
};

}  // namespace papyra
