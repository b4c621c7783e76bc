#pragma once

#include <xcb/xcb.h>

#include <cstdint>

namespace papyra {

// A notification area of the freedesktop system tray protocol on the test's
// X server, as a panel provides one: it owns the tray selection of screen 0,
// takes the icon a program docks into its own window at the top left of the
// screen and shows it there, where a click reaches it.
class FakeSystemTray {
  public:
    FakeSystemTray();
    ~FakeSystemTray();
    FakeSystemTray(const FakeSystemTray&) = delete;
    FakeSystemTray& operator=(const FakeSystemTray&) = delete;

    // False when the display could not be opened or the selection was taken.
    bool ready() const { return mReady; }
    // Waits until a program asked to dock its icon, and shows it.
    bool waitForIcon(int guardMs);
    // The middle of the icon, in screen coordinates.
    int iconX() const { return kIconSize / 2; }
    int iconY() const { return kIconSize / 2; }

  private:
    static constexpr int kIconSize = 22;

    bool takeDockRequests();

    xcb_connection_t* mConnection = nullptr;
    xcb_window_t mTray = 0;
    xcb_atom_t mOpcode = 0;
    xcb_window_t mIcon = 0;
    bool mReady = false;
};

}  // namespace papyra
