#include "platform/x11/DesktopWindow.h"

#include <algorithm>
#include <cstring>

#include "platform/x11/XcbConnection.h"

namespace papyra {

namespace {

std::vector<xcb_window_t> ChildrenOf(const x11::XcbConnection& x, xcb_window_t window) {
    x11::Reply<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(x.get(), xcb_query_tree(x.get(), window), nullptr));
    if (!tree) return {};
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    return {children, children + xcb_query_tree_children_length(tree.get())};
}

// The first desktop-type window: a top-level child of a root or, under a
// reparenting window manager, a child of such a frame.
xcb_window_t FindDesktopWindow(const x11::XcbConnection& x) {
    const xcb_atom_t typeAtom = x.atom("_NET_WM_WINDOW_TYPE", true);
    const xcb_atom_t desktopAtom = x.atom("_NET_WM_WINDOW_TYPE_DESKTOP", true);
    if (typeAtom == XCB_ATOM_NONE || desktopAtom == XCB_ATOM_NONE) return XCB_NONE;
    auto isDesktop = [&](xcb_window_t window) {
        const auto types = x.atomListProperty(window, typeAtom);
        return std::find(types.begin(), types.end(), desktopAtom) != types.end();
    };
    for (xcb_screen_t* screen : x.screens()) {
        for (const xcb_window_t top : ChildrenOf(x, screen->root)) {
            if (isDesktop(top)) return top;
            for (const xcb_window_t child : ChildrenOf(x, top))
                if (isDesktop(child)) return child;
        }
    }
    return XCB_NONE;
}

}  // namespace

DesktopWindowToggle ToggleX11DesktopWindow() {
    const auto x = x11::XcbConnection::TryOpen();
    if (!x) return DesktopWindowToggle::NotFound;
    const xcb_window_t window = FindDesktopWindow(*x);
    if (window == XCB_NONE) return DesktopWindowToggle::NotFound;
    x11::Reply<xcb_get_window_attributes_reply_t> attributes(xcb_get_window_attributes_reply(
        x->get(), xcb_get_window_attributes(x->get(), window), nullptr));
    if (!attributes) return DesktopWindowToggle::NotFound;
    const bool mapped = attributes->map_state != XCB_MAP_STATE_UNMAPPED;
    if (mapped)
        xcb_unmap_window(x->get(), window);
    else
        xcb_map_window(x->get(), window);
    try {
        x->sync("show or hide the desktop window");
    } catch (const std::exception&) {
        return DesktopWindowToggle::NotFound;
    }
    return mapped ? DesktopWindowToggle::Hidden : DesktopWindowToggle::Shown;
}

std::string X11DesktopWindowClass() {
    const auto x = x11::XcbConnection::TryOpen();
    if (!x) return {};
    const xcb_window_t window = FindDesktopWindow(*x);
    if (window == XCB_NONE) return {};
    const auto cookie =
        xcb_get_property(x->get(), 0, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 64);
    x11::Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(x->get(), cookie, nullptr));
    if (!reply) return {};
    // WM_CLASS holds the instance name and the class name, each ended by NUL.
    const auto* text = static_cast<const char*>(xcb_get_property_value(reply.get()));
    const std::string both(text,
                           static_cast<std::size_t>(xcb_get_property_value_length(reply.get())));
    const std::size_t nul = both.find('\0');
    if (nul == std::string::npos) return both;
    const std::string rest = both.substr(nul + 1);
    return rest.substr(0, rest.find('\0'));
}

}  // namespace papyra
