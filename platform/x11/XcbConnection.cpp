/*
 * Wraps one xcb connection to the X server and adds a few blocking helpers on top of it: looking
 * up atoms, reading 32-bit window properties and checking that earlier requests succeeded. Each
 * helper sends one request and waits for its reply, and frees the reply through Reply. Failures
 * come back as empty results, except from the throwing constructor and sync, which throw
 * PapyraError.
 */
#include "platform/x11/XcbConnection.h"

#include <cstring>

#include "platform/Error.h"

namespace papyra::x11 {

namespace {

// xcb_connect returns a connection object even when it fails, so a failed one must still be freed
// with xcb_disconnect before null is returned.
xcb_connection_t* Connect() {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return nullptr;
    }
    return connection;
}

}  // namespace

XcbConnection::XcbConnection() : mConnection(Connect()) {
    if (!mConnection) throw PapyraError("No X11 display: cannot reach the desktop's root window.");
}

// The constructor taking a raw connection is private, so std::make_unique cannot reach it and the
// object is built with new.
std::unique_ptr<XcbConnection> XcbConnection::TryOpen() {
    xcb_connection_t* connection = Connect();
    if (!connection) return nullptr;
    return std::unique_ptr<XcbConnection>(new XcbConnection(connection));
}

XcbConnection::~XcbConnection() {
    if (mConnection) xcb_disconnect(mConnection);
}

std::vector<xcb_screen_t*> XcbConnection::screens() const {
    std::vector<xcb_screen_t*> result;
    for (auto it = xcb_setup_roots_iterator(setup()); it.rem; xcb_screen_next(&it))
        result.push_back(it.data);
    return result;
}

// With onlyIfExists, the server answers XCB_ATOM_NONE instead of creating an atom that does not
// exist yet. A failed request also gives XCB_ATOM_NONE.
xcb_atom_t XcbConnection::atom(const char* name, bool onlyIfExists) const {
    const auto cookie = xcb_intern_atom(mConnection, onlyIfExists ? 1 : 0,
                                        static_cast<std::uint16_t>(std::strlen(name)), name);
    Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(mConnection, cookie, nullptr));
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

std::optional<std::uint32_t> XcbConnection::cardinalProperty(xcb_window_t window,
                                                             xcb_atom_t property,
                                                             xcb_atom_t type) const {
    if (property == XCB_ATOM_NONE) return std::nullopt;
    // The length is counted in 32-bit units, so 1 asks for just the first item.
    const auto cookie = xcb_get_property(mConnection, 0, window, property, type, 0, 1);
    Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(mConnection, cookie, nullptr));
    // When the stored type differs from `type`, the server reports the stored type and sends no
    // data. The type check turns that case into nullopt. memcpy reads the value without assuming
    // it is aligned.
    if (!reply || reply->type != type || reply->format != 32 ||
        xcb_get_property_value_length(reply.get()) < 4)
        return std::nullopt;
    std::uint32_t value = 0;
    std::memcpy(&value, xcb_get_property_value(reply.get()), 4);
    return value;
}

std::vector<xcb_atom_t> XcbConnection::atomListProperty(xcb_window_t window,
                                                        xcb_atom_t property) const {
    return listProperty(window, property, XCB_ATOM_ATOM);
}

std::vector<std::uint32_t> XcbConnection::listProperty(xcb_window_t window, xcb_atom_t property,
                                                       xcb_atom_t type, std::uint32_t limit) const {
    std::vector<std::uint32_t> items;
    if (property == XCB_ATOM_NONE) return items;
    // `limit` is in 32-bit units, so the default of 64 returns at most 64 items. A 12-byte value,
    // for example, gives 3 items.
    const auto cookie = xcb_get_property(mConnection, 0, window, property, type, 0, limit);
    Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(mConnection, cookie, nullptr));
    if (!reply || reply->type != type || reply->format != 32) return items;
    const int count = xcb_get_property_value_length(reply.get()) / 4;
    const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    items.assign(values, values + count);
    return items;
}

// GetInputFocus is a cheap request with a reply. Because the server handles requests in order, its
// reply means every earlier request has been handled.
void XcbConnection::sync(const std::string& what) const {
    Reply<xcb_get_input_focus_reply_t> reply(
        xcb_get_input_focus_reply(mConnection, xcb_get_input_focus(mConnection), nullptr));
    bool failed = !reply || xcb_connection_has_error(mConnection);
    int errorCode = 0;
    // Errors from requests that have no reply arrive as events with response_type 0. Draining the
    // queue collects them and keeps the code of the last one. Other queued events are dropped.
    while (xcb_generic_event_t* event = xcb_poll_for_event(mConnection)) {
        if (event->response_type == 0) {
            failed = true;
            errorCode = reinterpret_cast<xcb_generic_error_t*>(event)->error_code;
        }
        std::free(event);
    }
    // For example, what = "set the root pixmap" with error 8 gives "The X server refused to set
    // the root pixmap (X error 8)."
    if (failed)
        throw PapyraError("The X server refused to " + what +
                          (errorCode ? " (X error " + std::to_string(errorCode) + ")." : "."));
}

}  // namespace papyra::x11
