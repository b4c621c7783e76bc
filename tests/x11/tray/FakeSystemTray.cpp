#include "FakeSystemTray.h"

#include <cstdlib>
#include <string>

#include "tests/x11/WaitUntil.h"

namespace papyra {

namespace {

// Interns `name`, creating the atom if needed; returns XCB_ATOM_NONE when the request fails.
xcb_atom_t Atom(xcb_connection_t* connection, const std::string& name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection,
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.c_str()),
        nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

// The dock request opcode of the system tray protocol, carried in data32[1] of an opcode message.
constexpr std::uint32_t kRequestDock = 0;

}  // namespace

FakeSystemTray::FakeSystemTray() {
    int screenNumber = 0;
    mConnection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(mConnection)) return;
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(mConnection)).data;
    const xcb_atom_t selection = Atom(mConnection, "_NET_SYSTEM_TRAY_S0");
    const xcb_atom_t manager = Atom(mConnection, "MANAGER");
    mOpcode = Atom(mConnection, "_NET_SYSTEM_TRAY_OPCODE");

    // Not managed by a window manager: it stays where it is put.
    mTray = xcb_generate_id(mConnection);
    // The values follow the order of the mask bits: background pixel first, then override-redirect
    // set to 1.
    const std::uint32_t values[] = {screen->black_pixel, 1};
    xcb_create_window(mConnection, XCB_COPY_FROM_PARENT, mTray, screen->root, 0, 0, kIconSize,
                      kIconSize, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                      XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
    xcb_map_window(mConnection, mTray);
    xcb_set_selection_owner(mConnection, mTray, selection, XCB_CURRENT_TIME);

    // The reply shows whether the selection was taken. It also forces a round trip, so the window
    // and the ownership request have reached the server.
    xcb_get_selection_owner_reply_t* owner = xcb_get_selection_owner_reply(
        mConnection, xcb_get_selection_owner(mConnection, selection), nullptr);
    // Another client owning the tray leaves mReady false; waitForIcon then fails at once.
    mReady = owner && owner->owner == mTray;
    std::free(owner);
    if (!mReady) return;

    // Tells programs already running that a tray is there now.
    xcb_client_message_event_t announce{};
    announce.response_type = XCB_CLIENT_MESSAGE;
    announce.format = 32;
    // The MANAGER message carries the timestamp, the selection atom and the owner window, and it
    // is sent to the root with StructureNotify so clients listening there receive it.
    announce.window = screen->root;
    announce.type = manager;
    announce.data.data32[0] = XCB_CURRENT_TIME;
    announce.data.data32[1] = selection;
    announce.data.data32[2] = mTray;
    xcb_send_event(mConnection, 0, screen->root, XCB_EVENT_MASK_STRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&announce));
    xcb_flush(mConnection);
}

FakeSystemTray::~FakeSystemTray() {
    xcb_disconnect(mConnection);
}

bool FakeSystemTray::waitForIcon(int guardMs) {
    // Without ownership of the selection no program will dock here, so the wait is skipped.
    return mReady && WaitUntil([this] { return takeDockRequests(); }, guardMs);
}

bool FakeSystemTray::takeDockRequests() {
    while (xcb_generic_event_t* event = xcb_poll_for_event(mConnection)) {
        // The high bit marks events delivered through SendEvent, which is how clients send dock
        // requests, so it is masked off before comparing.
        if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
            const auto* message = reinterpret_cast<xcb_client_message_event_t*>(event);
            // Several requests in one batch leave the last requested window as the icon.
            if (message->type == mOpcode && message->data.data32[1] == kRequestDock)
                mIcon = message->data.data32[2];
        }
        std::free(event);
    }
    // Once an icon is known, each later call reparents, resizes and maps it again.
    if (!mIcon) return false;
    xcb_reparent_window(mConnection, mIcon, mTray, 0, 0);
    const std::uint32_t size[] = {kIconSize, kIconSize};
    xcb_configure_window(mConnection, mIcon, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT,
                         size);
    xcb_map_window(mConnection, mIcon);
    xcb_flush(mConnection);
    return true;
}

}  // namespace papyra
