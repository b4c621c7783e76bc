// The session kind from the environment, the Qt platforms it prefers, and
// which wallpaper channels apply in it.
#include <gtest/gtest.h>

#include <string>

#include "common/Wallpaper.h"
#include "platform/Session.h"

namespace papyra {
namespace {

TEST(SessionKindOf, FromTheSessionTypeAndTheDisplaysSet) {
    struct Case {
        const char* type;
        const char* wayland;
        const char* display;
        SessionKind kind;
    };
    const Case cases[] = {
        {"x11", "", ":0", SessionKind::X11},
        {"X11", "", "", SessionKind::X11},  // named x11, display not (yet) known
        // A nested compositor inside an X11 session lends WAYLAND_DISPLAY to its clients only.
        {"x11", "wayland-1", ":0", SessionKind::X11},
        {"wayland", "wayland-0", ":0", SessionKind::WaylandXWayland},
        {"wayland", "wayland-0", "", SessionKind::WaylandOnly},
        {"wayland", "", ":1", SessionKind::WaylandXWayland},
        {"wayland", "", "", SessionKind::WaylandOnly},
        // Started from a console (startx, a compositor from a tty): the displays decide.
        {"tty", "", ":0", SessionKind::X11},
        {"tty", "wayland-0", "", SessionKind::WaylandOnly},
        {"", "wayland-0", ":0", SessionKind::WaylandXWayland},
        {"", "", ":0", SessionKind::X11},
        {"", "", "", SessionKind::None},
        {"tty", "", "", SessionKind::None},
        {"mir", "", "", SessionKind::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SessionKindOf(c.type, c.wayland, c.display), c.kind)
            << "XDG_SESSION_TYPE=" << c.type << " WAYLAND_DISPLAY=" << c.wayland
            << " DISPLAY=" << c.display;
}

TEST(SessionKindOf, PreferredQtPlatformsPutTheNativeOneFirst) {
    EXPECT_EQ(PreferredQtPlatforms(SessionKind::X11), "xcb");
    EXPECT_EQ(PreferredQtPlatforms(SessionKind::WaylandXWayland), "wayland;xcb");
    EXPECT_EQ(PreferredQtPlatforms(SessionKind::WaylandOnly), "wayland");
    EXPECT_EQ(PreferredQtPlatforms(SessionKind::None), "");
    EXPECT_FALSE(IsWaylandSession(SessionKind::X11));
    EXPECT_FALSE(IsWaylandSession(SessionKind::None));
    EXPECT_TRUE(IsWaylandSession(SessionKind::WaylandXWayland));
    EXPECT_TRUE(IsWaylandSession(SessionKind::WaylandOnly));
}

TEST(ChannelNotApplicableReason, BySessionAndDesktop) {
    using C = WallpaperChannel;
    struct Case {
        SessionKind session;
        const char* desktop;
        bool root;     // the root window applies
        bool setting;  // the desktop's own setting applies
    };
    const Case cases[] = {
        {SessionKind::X11, "", true, false},    // openbox, i3 with no name
        {SessionKind::X11, "i3", true, false},  // a name with no setting of its own
        {SessionKind::X11, "XFCE", true, true},
        {SessionKind::X11, "ubuntu:GNOME", true, true},
        {SessionKind::None, "", true, false},  // reported: no display
        {SessionKind::WaylandXWayland, "GNOME", false, true},
        {SessionKind::WaylandOnly, "KDE", false, true},
        {SessionKind::WaylandOnly, "sway", false,
         true},  // applies, and fails: nothing else shows it
        {SessionKind::WaylandXWayland, "", false, true},
    };
    for (const Case& c : cases) {
        const std::string where =
            std::string(SessionKindName(c.session)) + " \"" + c.desktop + "\"";
        EXPECT_EQ(ChannelNotApplicableReason(C::DesktopValues, c.session, c.desktop), "") << where;
        EXPECT_EQ(ChannelNotApplicableReason(C::RootWindow, c.session, c.desktop).empty(), c.root)
            << where;
        EXPECT_EQ(ChannelNotApplicableReason(C::DesktopEnvironment, c.session, c.desktop).empty(),
                  c.setting)
            << where;
    }
    EXPECT_EQ(ChannelNotApplicableReason(C::DesktopEnvironment, SessionKind::X11, "i3"),
              "XDG_CURRENT_DESKTOP \"i3\" names no desktop with a wallpaper setting of its own");
}

}  // namespace
}  // namespace papyra
