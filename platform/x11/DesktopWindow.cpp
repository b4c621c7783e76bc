#include "platform/x11/DesktopWindow.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <set>
#include <vector>

#include "platform/x11/XcbConnection.h"

namespace papyra {

namespace {

// How deep below a root a desktop window may sit: window managers put a client
// into a frame, and some put that frame into another.
constexpr int kFrameDepth = 3;
// Enough for any real desktop's client list.
constexpr std::uint32_t kClientListLimit = 4096;

// The windows below `parents`, one level down; the requests go out together.
std::vector<xcb_window_t> ChildrenOf(const x11::XcbConnection& x,
                                     const std::vector<xcb_window_t>& parents) {
    std::vector<xcb_query_tree_cookie_t> cookies;
    cookies.reserve(parents.size());
    for (const xcb_window_t parent : parents) cookies.push_back(xcb_query_tree(x.get(), parent));
    std::vector<xcb_window_t> result;
    for (const auto cookie : cookies) {
        x11::Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(x.get(), cookie, nullptr));
        if (!tree) continue;
        const xcb_window_t* children = xcb_query_tree_children(tree.get());
        result.insert(result.end(), children,
                      children + xcb_query_tree_children_length(tree.get()));
    }
    return result;
}

// Every desktop-type window: the clients the window manager lists in
// _NET_CLIENT_LIST, and the windows up to a few frames below each root (for
// desktops without a window manager, and for windows the manager no longer
// lists because they are hidden).
std::vector<xcb_window_t> FindDesktopWindows(const x11::XcbConnection& x) {
    const xcb_atom_t typeAtom = x.atom("_NET_WM_WINDOW_TYPE", true);
    const xcb_atom_t desktopAtom = x.atom("_NET_WM_WINDOW_TYPE_DESKTOP", true);
    if (typeAtom == XCB_ATOM_NONE || desktopAtom == XCB_ATOM_NONE) return {};
    const xcb_atom_t clientListAtom = x.atom("_NET_CLIENT_LIST", true);

    std::vector<xcb_window_t> candidates;
    for (xcb_screen_t* screen : x.screens()) {
        const auto clients =
            x.listProperty(screen->root, clientListAtom, XCB_ATOM_WINDOW, kClientListLimit);
        candidates.insert(candidates.end(), clients.begin(), clients.end());
        std::vector<xcb_window_t> level = {screen->root};
        for (int depth = 0; depth < kFrameDepth && !level.empty(); ++depth) {
            level = ChildrenOf(x, level);
            candidates.insert(candidates.end(), level.begin(), level.end());
        }
    }
    std::vector<xcb_get_property_cookie_t> cookies;
    cookies.reserve(candidates.size());
    for (const xcb_window_t window : candidates)
        cookies.push_back(xcb_get_property(x.get(), 0, window, typeAtom, XCB_ATOM_ATOM, 0, 16));
    std::vector<xcb_window_t> found;
    std::set<xcb_window_t> seen;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        x11::Reply<xcb_get_property_reply_t> reply(
            xcb_get_property_reply(x.get(), cookies[i], nullptr));
        if (!reply || reply->type != XCB_ATOM_ATOM || reply->format != 32) continue;
        const auto* types = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
        const int count = xcb_get_property_value_length(reply.get()) / 4;
        if (std::find(types, types + count, desktopAtom) != types + count &&
            seen.insert(candidates[i]).second)
            found.push_back(candidates[i]);
    }
    return found;
}

// Shows the root picture where the hidden desktop windows were: a desktop
// program may have left the root without a background (GTK sets none), and
// the root would keep the icons' last pixels. Our own root pixmap comes first
// (the desktop got the same picture; xfdesktop's published pixmap shows only
// its colour), else the one published in _XROOTPMAP_ID.
void RepaintRoots(const x11::XcbConnection& x) {
    const std::vector<xcb_atom_t> atoms = {x.atom("_PAPYRA_ROOTPMAP_ID", true),
                                           x.atom("_XROOTPMAP_ID", true)};
    for (xcb_screen_t* screen : x.screens()) {
        for (const xcb_atom_t atom : atoms) {
            if (atom == XCB_ATOM_NONE) continue;
            const auto pixmap = x.cardinalProperty(screen->root, atom, XCB_ATOM_PIXMAP);
            if (!pixmap || *pixmap == XCB_NONE) continue;
            x11::Reply<xcb_get_geometry_reply_t> geometry(
                xcb_get_geometry_reply(x.get(), xcb_get_geometry(x.get(), *pixmap), nullptr));
            x11::Reply<xcb_get_window_attributes_reply_t> window(xcb_get_window_attributes_reply(
                x.get(), xcb_get_window_attributes(x.get(), *pixmap), nullptr));
            if (!geometry || window || geometry->root != screen->root ||
                geometry->depth != screen->root_depth)
                continue;
            xcb_change_window_attributes(x.get(), screen->root, XCB_CW_BACK_PIXMAP, &*pixmap);
            break;
        }
        xcb_clear_area(x.get(), 0, screen->root, 0, 0, 0, 0);
    }
}

bool IsMapped(const x11::XcbConnection& x, xcb_window_t window) {
    x11::Reply<xcb_get_window_attributes_reply_t> attributes(xcb_get_window_attributes_reply(
        x.get(), xcb_get_window_attributes(x.get(), window), nullptr));
    return attributes && attributes->map_state != XCB_MAP_STATE_UNMAPPED;
}

}  // namespace

DesktopWindowToggle ToggleX11DesktopWindow() {
    const auto x = x11::XcbConnection::TryOpen();
    if (!x) return DesktopWindowToggle::NotFound;
    const std::vector<xcb_window_t> windows = FindDesktopWindows(*x);
    if (windows.empty()) return DesktopWindowToggle::NotFound;
    // One decision for all monitors, so that they never end up half hidden.
    const bool anyMapped = std::any_of(windows.begin(), windows.end(),
                                       [&](xcb_window_t window) { return IsMapped(*x, window); });
    for (const xcb_window_t window : windows) {
        if (anyMapped)
            xcb_unmap_window(x->get(), window);
        else
            xcb_map_window(x->get(), window);
    }
    if (anyMapped) RepaintRoots(*x);
    try {
        x->sync("show or hide the desktop window");
    } catch (const std::exception&) {
        return DesktopWindowToggle::NotFound;
    }
    return anyMapped ? DesktopWindowToggle::Hidden : DesktopWindowToggle::Shown;
}

std::string X11DesktopWindowClass() {
    const auto x = x11::XcbConnection::TryOpen();
    if (!x) return {};
    const std::vector<xcb_window_t> windows = FindDesktopWindows(*x);
    if (windows.empty()) return {};
    const auto cookie =
        xcb_get_property(x->get(), 0, windows.front(), XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 64);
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
