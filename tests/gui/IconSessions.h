#pragma once

#include <cstdlib>

namespace papyra::test {

// Sessions and desktops, and whether the desktop icons can be hidden there.
struct IconSession {
    const char* session;
    const char* desktop;
    bool enabled;
};
inline constexpr IconSession kIconSessions[] = {
    {"x11", "KDE", true}, {"wayland", "KDE", false}, {"wayland", "sway", false}};

// Sets the environment that names the case's session and desktop, while it lives.
class InIconSession {
  public:
    explicit InIconSession(const IconSession& c) {
        ::setenv("XDG_SESSION_TYPE", c.session, 1);
        ::setenv("XDG_CURRENT_DESKTOP", c.desktop, 1);
    }
    ~InIconSession() {
        ::unsetenv("XDG_SESSION_TYPE");
        ::unsetenv("XDG_CURRENT_DESKTOP");
    }
    InIconSession(const InIconSession&) = delete;
    InIconSession& operator=(const InIconSession&) = delete;
};

}  // namespace papyra::test
