/*
 * Classifies the graphical session from three environment variables, and maps the kind to a
 * display name and to a Qt platform plugin list. SessionKindOf is pure; CurrentSessionKind only
 * feeds it the variables, and PreferSessionQtPlatform writes the result into QT_QPA_PLATFORM.
 */
#include "platform/Session.h"

#include <cstdlib>

namespace papyra {

namespace {

// An unset variable reads as empty, the same as one set to an empty value.
std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// Lowers ASCII letters only, so "X11" or "Wayland" match below whatever the locale.
std::string Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

}  // namespace

SessionKind SessionKindOf(const std::string& xdgSessionType, const std::string& waylandDisplay,
                          const std::string& display) {
    const std::string type = Lower(xdgSessionType);
    // For example, type "tty" with WAYLAND_DISPLAY set counts as Wayland, and "x11" is X11 even
    // with WAYLAND_DISPLAY set. A type of "wayland" is Wayland even when both display variables
    // are empty.
    const bool wayland = type == "wayland" || (type != "x11" && !waylandDisplay.empty());
    if (wayland) return display.empty() ? SessionKind::WaylandOnly : SessionKind::WaylandXWayland;
    // Reached for type "x11", or when only DISPLAY is set. With no matching type and no display
    // the result is None.
    if (type == "x11" || !display.empty()) return SessionKind::X11;
    return SessionKind::None;
}

SessionKind CurrentSessionKind() {
    return SessionKindOf(Environment("XDG_SESSION_TYPE"), Environment("WAYLAND_DISPLAY"),
                         Environment("DISPLAY"));
}

bool IsWaylandSession(SessionKind kind) {
    return kind == SessionKind::WaylandXWayland || kind == SessionKind::WaylandOnly;
}

// None breaks out of the switch, so the fallback string also covers any value outside the enum.
const char* SessionKindName(SessionKind kind) {
    switch (kind) {
        case SessionKind::X11:
            return "X11";
        case SessionKind::WaylandXWayland:
            return "Wayland with XWayland";
        case SessionKind::WaylandOnly:
            return "Wayland";
        case SessionKind::None:
            break;
    }
    return "no graphical session";
}

std::string PreferredQtPlatforms(SessionKind kind) {
    switch (kind) {
        case SessionKind::X11:
            return "xcb";
        case SessionKind::WaylandXWayland:
            // XWayland serves when the wayland plugin is not installed.
            return "wayland;xcb";
        case SessionKind::WaylandOnly:
            return "wayland";
        case SessionKind::None:
            break;
    }
    return {};
}

void PreferSessionQtPlatform() {
    // Any non-empty user setting wins. An empty value counts as unset and is overwritten.
    if (!Environment("QT_QPA_PLATFORM").empty()) return;
    const std::string platforms = PreferredQtPlatforms(CurrentSessionKind());
    if (!platforms.empty()) setenv("QT_QPA_PLATFORM", platforms.c_str(), 1);
}

}  // namespace papyra
