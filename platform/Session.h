#pragma once

#include <string>

namespace papyra {

// The kind of graphical session the programs run in, decided from the
// environment alone.
enum class SessionKind {
    None,             // no display of either kind
    X11,              // an X11 session: root window, key grabs, RandR
    WaylandXWayland,  // a Wayland session that also runs XWayland (DISPLAY set)
    WaylandOnly,      // a Wayland session with no X11 display
};

// From XDG_SESSION_TYPE, WAYLAND_DISPLAY and DISPLAY (each empty when unset).
// The session type the login manager named wins; without one (a session
// started from a console names "tty") the displays that are set decide,
// Wayland first, since a Wayland session lends DISPLAY to XWayland.
SessionKind SessionKindOf(const std::string& xdgSessionType, const std::string& waylandDisplay,
                          const std::string& display);
SessionKind CurrentSessionKind();

bool IsWaylandSession(SessionKind kind);
// "X11", "Wayland with XWayland", "Wayland", "no graphical session".
const char* SessionKindName(SessionKind kind);

// The Qt platform plugins the session prefers, in order: the native one
// first, then the other one the session offers, for QT_QPA_PLATFORM.
// Empty when there is no display (Qt's own default then decides).
std::string PreferredQtPlatforms(SessionKind kind);
// Sets QT_QPA_PLATFORM to the session's preference unless the user set it.
// Call before the application object is created.
void PreferSessionQtPlatform();

}  // namespace papyra
