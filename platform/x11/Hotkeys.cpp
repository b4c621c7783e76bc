/*
 * Global hotkeys through key grabs on the X root window, read on the program's event loop. Hotkeys
 * owns an xcb connection and a key-symbol table. It feeds the connection's socket to a
 * QSocketNotifier that calls Impl::readEvents. registerHotkey turns a shortcut code into keycodes
 * and modifier bits, grabs each keycode under every lock-key combination, and keeps the result as
 * a Grab per identifier. A key press whose keycode and modifiers match a Grab calls the Pressed
 * callback with its identifier. Keyboard mapping changes move the grabs to the keycodes that now
 * carry their keysyms.
 */
#include "platform/x11/Hotkeys.h"

#include <X11/keysym.h>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <QSocketNotifier>
#include <QTimer>
#include <cstdlib>
#include <map>
#include <vector>

namespace papyra {

// Turns the virtual-key numbering that SplitShortcut yields into an X keysym, or 0 for a key with
// no keysym here. Letters map to the lowercase keysyms, so 'C' gives XK_a + 2 = XK_c, and 0x72
// gives XK_F1 + 2 = XK_F3. Ranges are tested before the switch, so a code inside them never
// reaches it.
std::uint32_t KeysymOfVirtualKey(int vk) {
    if (vk >= '0' && vk <= '9') return XK_0 + static_cast<std::uint32_t>(vk - '0');
    if (vk >= 'A' && vk <= 'Z') return XK_a + static_cast<std::uint32_t>(vk - 'A');
    if (vk >= 0x60 && vk <= 0x69)  // numeric keypad 0..9
        return XK_KP_0 + static_cast<std::uint32_t>(vk - 0x60);
    if (vk >= 0x70 && vk <= 0x87)  // F1..F24
        return XK_F1 + static_cast<std::uint32_t>(vk - 0x70);
    switch (vk) {
        case 0x08:
            return XK_BackSpace;
        case 0x09:
            return XK_Tab;
        case 0x0C:
            return XK_Clear;
        case 0x0D:
            return XK_Return;
        case 0x13:
            return XK_Pause;
        case 0x1B:
            return XK_Escape;
        case 0x20:
            return XK_space;
        case 0x21:
            return XK_Prior;
        case 0x22:
            return XK_Next;
        case 0x23:
            return XK_End;
        case 0x24:
            return XK_Home;
        case 0x25:
            return XK_Left;
        case 0x26:
            return XK_Up;
        case 0x27:
            return XK_Right;
        case 0x28:
            return XK_Down;
        case 0x2C:
            return XK_Print;
        case 0x2D:
            return XK_Insert;
        case 0x2E:
            return XK_Delete;
        case 0x2F:
            return XK_Help;
        case 0x6A:
            return XK_KP_Multiply;
        case 0x6B:
            return XK_KP_Add;
        case 0x6C:
            return XK_KP_Separator;
        case 0x6D:
            return XK_KP_Subtract;
        case 0x6E:
            return XK_KP_Decimal;
        case 0x6F:
            return XK_KP_Divide;
        case 0x91:
            return XK_Scroll_Lock;
        case 0xBA:
            return XK_semicolon;
        case 0xBB:
            return XK_equal;
        case 0xBC:
            return XK_comma;
        case 0xBD:
            return XK_minus;
        case 0xBE:
            return XK_period;
        case 0xBF:
            return XK_slash;
        case 0xC0:
            return XK_grave;
        case 0xDB:
            return XK_bracketleft;
        case 0xDC:
            return XK_backslash;
        case 0xDD:
            return XK_bracketright;
        case 0xDE:
            return XK_apostrophe;
        default:
            return 0;
    }
}

namespace {

// One registered hotkey. Empty keycodes mean it stays registered but grabs nothing, so no press
// can match it.
struct Grab {
    std::uint16_t shortcut = 0;
    std::vector<xcb_keycode_t> keycodes;
    std::uint16_t modifiers = 0;
    // This is stored per grab because ungrab must repeat the exact masks used when grabbing, even
    // after the NumLock bit has moved.
    std::uint16_t numLockMask = 0;  // the NumLock bit the keys are grabbed with

    // Compares only what was sent to the server, not the shortcut code.
    bool sameKeys(const Grab& other) const {
        return keycodes == other.keycodes && modifiers == other.modifiers &&
               numLockMask == other.numLockMask;
    }
};

}  // namespace

struct Hotkeys::Impl {
    Pressed pressed;
    xcb_connection_t* connection = nullptr;
    xcb_window_t root = XCB_NONE;
    xcb_key_symbols_t* symbols = nullptr;
    // Defaults used until the modifier map is read, and whenever the key is found on no modifier.
    std::uint16_t altMask = XCB_MOD_MASK_1;
    std::uint16_t numLockMask = XCB_MOD_MASK_2;
    std::unique_ptr<QSocketNotifier> notifier;
    std::map<int, Grab> grabs;

    // False also after a failed connection, so registerHotkey refuses everything and the
    // destructor has nothing to release.
    bool usable() const { return connection && symbols; }

    // The modifier bit that holds a key, from the server's modifier map.
    std::uint16_t maskOfKeysym(xcb_keysym_t keysym, std::uint16_t fallback) const {
        // The modifier map has 8 rows of keycodes_per_modifier keycodes. The bit is 1 << row of
        // the first row holding any keycode of the keysym: Num_Lock in row 4 gives 0x10. Zero
        // entries are unused slots and never match.
        xcb_keycode_t* codes = xcb_key_symbols_get_keycode(symbols, keysym);
        if (!codes) return fallback;
        std::uint16_t mask = 0;
        if (auto* reply = xcb_get_modifier_mapping_reply(
                connection, xcb_get_modifier_mapping(connection), nullptr)) {
            const xcb_keycode_t* map = xcb_get_modifier_mapping_keycodes(reply);
            const int perModifier = reply->keycodes_per_modifier;
            for (int modifier = 0; modifier < 8 && !mask; ++modifier) {
                for (int i = 0; i < perModifier; ++i) {
                    const xcb_keycode_t code = map[modifier * perModifier + i];
                    for (const xcb_keycode_t* c = codes; code && *c; ++c) {
                        if (*c == code) mask = static_cast<std::uint16_t>(1u << modifier);
                    }
                }
            }
            std::free(reply);
        }
        std::free(codes);
        return mask ? mask : fallback;
    }

    // The lock bits are left out, so CapsLock or NumLock being on does not stop a press from
    // matching.
    std::uint16_t significant() const {
        return static_cast<std::uint16_t>(XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | altMask);
    }

    // A passive grab matches only the exact modifier state. Each key is therefore grabbed four
    // times: plain, with CapsLock, with NumLock, and with both.
    static std::vector<std::uint16_t> lockVariants(std::uint16_t numLock) {
        return {0, XCB_MOD_MASK_LOCK, numLock,
                static_cast<std::uint16_t>(XCB_MOD_MASK_LOCK | numLock)};
    }

    // Uses the grab's own NumLock mask, so the released masks are exactly the ones grabbed.
    void ungrab(const Grab& grab) {
        for (xcb_keycode_t code : grab.keycodes) {
            for (std::uint16_t extra : lockVariants(grab.numLockMask))
                xcb_ungrab_key(connection, code, root, grab.modifiers | extra);
        }
        xcb_flush(connection);
    }

    // The keys and modifiers of a shortcut under the current keyboard mapping;
    // false when the shortcut has no key.
    bool resolve(Grab& grab) const {
        const ShortcutParts parts = SplitShortcut(grab.shortcut);
        const std::uint32_t keysym = KeysymOfVirtualKey(parts.virtualKey);
        // The keycodes are cleared first, so a false result always leaves a grab with no keys.
        grab.keycodes.clear();
        if (keysym == 0) return false;
        grab.modifiers = static_cast<std::uint16_t>((parts.shift ? XCB_MOD_MASK_SHIFT : 0) |
                                                    (parts.control ? XCB_MOD_MASK_CONTROL : 0) |
                                                    (parts.alt ? altMask : 0));
        grab.numLockMask = numLockMask;
        // One keysym may sit on several keys. Every keycode carrying it is grabbed, so each of
        // them triggers the hotkey.
        if (xcb_keycode_t* codes = xcb_key_symbols_get_keycode(symbols, keysym)) {
            for (const xcb_keycode_t* c = codes; *c; ++c) grab.keycodes.push_back(*c);
            std::free(codes);
        }
        return !grab.keycodes.empty();
    }

    // Grabs every key of the shortcut with and without the lock modifiers; on
    // failure (another client answers BadAccess) nothing stays grabbed.
    bool grabKeys(const Grab& grab) {
        // All grab requests go out before any is checked, and each check then waits for that
        // request's reply.
        std::vector<xcb_void_cookie_t> cookies;
        for (xcb_keycode_t code : grab.keycodes) {
            for (std::uint16_t extra : lockVariants(grab.numLockMask)) {
                cookies.push_back(xcb_grab_key_checked(connection, 1, root, grab.modifiers | extra,
                                                       code, XCB_GRAB_MODE_ASYNC,
                                                       XCB_GRAB_MODE_ASYNC));
            }
        }
        bool failed = false;
        for (xcb_void_cookie_t cookie : cookies) {
            if (xcb_generic_error_t* error = xcb_request_check(connection, cookie)) {
                failed = true;
                std::free(error);
            }
        }
        // Any single refusal releases every key of the shortcut, so a hotkey is either fully
        // grabbed or not at all.
        if (failed) ungrab(grab);
        xcb_flush(connection);
        return !failed;
    }

    // A layout switch or a new modifier map moves keysyms to other key codes:
    // the grabs move with them. A combination that is now taken stays
    // registered without keys. Grabs whose keys stay the same are left alone:
    // releasing them even for a moment would lose a press made then, and
    // programs that type keys change the mapping around the keys they type.
    void mappingChanged(xcb_mapping_notify_event_t* event) {
        // Pointer button mappings do not affect key grabs.
        if (event->request == XCB_MAPPING_POINTER) return;
        xcb_refresh_keyboard_mapping(symbols, event);
        // Alt and NumLock may have moved to other modifier bits, so their masks are read again
        // before re-resolving.
        altMask = maskOfKeysym(XK_Alt_L, XCB_MOD_MASK_1);
        numLockMask = maskOfKeysym(XK_Num_Lock, XCB_MOD_MASK_2);
        for (auto& [id, grab] : grabs) {
            Grab moved = grab;
            const bool resolved = resolve(moved);
            // Kept only when it resolved, already held keys, and maps to the same keycodes and
            // masks. A grab without keys always retries, so a combination lost earlier can come
            // back on a later mapping change.
            if (resolved && !grab.keycodes.empty() && moved.sameKeys(grab)) continue;
            ungrab(grab);
            grab = moved;
            // A failure leaves the hotkey in grabs with no keys, so unregisterHotkey still finds
            // it.
            if (!resolved || !grabKeys(grab)) grab.keycodes.clear();
        }
    }

    void readEvents() {
        // The notifier fires only when the socket becomes readable. Events already queued by xcb
        // must be drained in one go, or they would wait for the next byte to arrive.
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            // The top bit marks events sent by another client; masking it lets those be handled
            // too.
            if ((event->response_type & 0x7F) == XCB_MAPPING_NOTIFY)
                mappingChanged(reinterpret_cast<xcb_mapping_notify_event_t*>(event));
            if ((event->response_type & 0x7F) == XCB_KEY_PRESS) {
                const auto* key = reinterpret_cast<xcb_key_press_event_t*>(event);
                const std::uint16_t state = key->state & significant();
                int identifier = -1;
                for (const auto& [id, grab] : grabs) {
                    for (xcb_keycode_t code : grab.keycodes) {
                        // When several grabs match, the last identifier in map order wins.
                        if (code == key->detail && grab.modifiers == state) identifier = id;
                    }
                }
                if (identifier >= 0 && pressed) pressed(identifier);
            }
            std::free(event);
        }
        // A broken connection keeps the socket readable, so the notifier is switched off to avoid
        // endless activations.
        if (xcb_connection_has_error(connection)) notifier->setEnabled(false);
    }
};

Hotkeys::Hotkeys(Pressed pressed) : mImpl(std::make_unique<Impl>()) {
    mImpl->pressed = std::move(pressed);
    int screenNumber = 0;
    // screenNumber receives the default screen of the display, which picks the root to grab on.
    xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber && screens.rem; ++i) xcb_screen_next(&screens);
    // On either failure the connection is closed and left null, so the object stays unusable.
    if (!screens.rem) {
        xcb_disconnect(connection);
        return;
    }
    mImpl->connection = connection;
    mImpl->root = screens.data->root;
    mImpl->symbols = xcb_key_symbols_alloc(connection);
    // The connection is kept even without a symbol table, so the destructor still closes it.
    if (!mImpl->symbols) return;
    mImpl->altMask = mImpl->maskOfKeysym(XK_Alt_L, XCB_MOD_MASK_1);
    mImpl->numLockMask = mImpl->maskOfKeysym(XK_Num_Lock, XCB_MOD_MASK_2);
    mImpl->notifier = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(connection),
                                                        QSocketNotifier::Read);
    Impl* impl = mImpl.get();
    // The lambda holds the Impl pointer, which lives as long as the notifier it is connected to.
    QObject::connect(mImpl->notifier.get(), &QSocketNotifier::activated,
                     [impl] { impl->readEvents(); });
}

Hotkeys::~Hotkeys() {
    if (!mImpl->connection) return;
    // Keys are released before disconnecting. The notifier is dropped before its socket closes.
    for (const auto& [id, grab] : mImpl->grabs) mImpl->ungrab(grab);
    mImpl->notifier.reset();
    if (mImpl->symbols) xcb_key_symbols_free(mImpl->symbols);
    xcb_disconnect(mImpl->connection);
}

bool Hotkeys::registerHotkey(int identifier, std::uint16_t shortcut) {
    Impl& impl = *mImpl;
    // An identifier already in use is refused rather than replaced.
    if (!impl.usable() || impl.grabs.count(identifier)) return false;
    Grab grab;
    grab.shortcut = shortcut;
    if (!impl.resolve(grab)) return false;
    // The same combination twice in this program: X11 would let us, Windows would not.
    for (const auto& [id, other] : impl.grabs) {
        for (xcb_keycode_t code : other.keycodes) {
            for (xcb_keycode_t mine : grab.keycodes) {
                // Shared keycode plus equal modifiers counts as the same combination.
                if (code == mine && other.modifiers == grab.modifiers) return false;
            }
        }
    }
    // Another client holding the combination answers BadAccess.
    if (!impl.grabKeys(grab)) return false;
    impl.grabs[identifier] = grab;
    // Checking the grabs may have queued events that the notifier will not announce.
    Impl* self = mImpl.get();
    // The timer uses the notifier as its context, so it is dropped if the notifier goes first.
    QTimer::singleShot(0, impl.notifier.get(), [self] { self->readEvents(); });
    return true;
}

void Hotkeys::unregisterHotkey(int identifier) {
    const auto found = mImpl->grabs.find(identifier);
    // An unknown identifier is ignored.
    if (found == mImpl->grabs.end()) return;
    mImpl->ungrab(found->second);
    mImpl->grabs.erase(found);
}

}  // namespace papyra
