#pragma once

// Private to platform/: a small owner of one xcb connection.
#include <xcb/xcb.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace papyra::x11 {

// Frees an xcb reply.
struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeDeleter>;

class XcbConnection {
  public:
    // Connects to $DISPLAY; throws PapyraError when there is no X11 display.
    XcbConnection();
    // Connects, or returns nothing when there is no X11 display.
    static std::unique_ptr<XcbConnection> TryOpen();
    ~XcbConnection();
    XcbConnection(const XcbConnection&) = delete;
    XcbConnection& operator=(const XcbConnection&) = delete;

    xcb_connection_t* get() const { return mConnection; }
    const xcb_setup_t* setup() const { return xcb_get_setup(mConnection); }
    std::vector<xcb_screen_t*> screens() const;

    xcb_atom_t atom(const char* name, bool onlyIfExists = false) const;
    // The first 32-bit item of a window property of `type`, if set.
    std::optional<std::uint32_t> cardinalProperty(xcb_window_t window, xcb_atom_t property,
                                                  xcb_atom_t type) const;
    std::vector<xcb_atom_t> atomListProperty(xcb_window_t window, xcb_atom_t property) const;
    // The 32-bit items (up to `limit`) of a window property of `type`.
    std::vector<std::uint32_t> listProperty(xcb_window_t window, xcb_atom_t property,
                                            xcb_atom_t type, std::uint32_t limit = 64) const;
    // Waits for the server to handle everything sent so far; throws PapyraError
    // naming `what` when one of those requests failed.
    void sync(const std::string& what) const;

  private:
    explicit XcbConnection(xcb_connection_t* connection) : mConnection(connection) {}
    xcb_connection_t* mConnection = nullptr;
};

}  // namespace papyra::x11
