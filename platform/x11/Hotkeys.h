#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/HotkeyService.h"
#include "platform/ShortcutCode.h"

namespace papyra {

// The X11 keysym of a virtual-key code (letters as lower case), or 0 for a
// code with no key on X11.
std::uint32_t KeysymOfVirtualKey(int virtualKey);

// Global hotkeys as key grabs on the X11 root window, on a connection of
// their own whose events the calling thread's Qt event loop reads. Each
// combination is grabbed with and without NumLock and CapsLock. Without an
// X11 display every registration simply fails.
class Hotkeys final : public HotkeyService {
  public:
    using Pressed = std::function<void(int identifier)>;

    // Needs a QCoreApplication.
    explicit Hotkeys(Pressed pressed);
    ~Hotkeys() override;  // releases every grab
    Hotkeys(const Hotkeys&) = delete;
    Hotkeys& operator=(const Hotkeys&) = delete;

    // False when there is no display, the shortcut has no key, the identifier
    // is in use, or the combination is taken (by this program or another).
    bool registerHotkey(int identifier, std::uint16_t shortcut) override;
    // Does nothing for an identifier that is not registered.
    void unregisterHotkey(int identifier) override;

  private:
    struct Impl;
    std::unique_ptr<Impl> mImpl;
};

}  // namespace papyra
