/*
 * Tests for the global Hotkeys class against the test's X server. OtherClient is a second
 * connection that types through XTEST, changes the keyboard mapping and takes rival grabs. What
 * arrives through Hotkeys is therefore real server input. The fixture creates one QCoreApplication
 * for the suite and collects the ids that Hotkeys reports. Its helpers run the event loop, because
 * the presses only arrive while events are processed.
 */
#include <X11/keysym.h>
#include <gtest/gtest.h>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>
#include <xcb/xtest.h>

#include <QCoreApplication>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/x11/Hotkeys.h"

namespace papyra {
namespace {

// Modifier bits above the key code in a shortcut value: for example 0x8043 is Alt with key 'C',
// and 0x6074 is Ctrl and Shift with key 0x74.
constexpr std::uint16_t kAlt = 0x8000, kCtrl = 0x4000, kShift = 0x2000;

// A second X client: presses keys through XTEST and holds grabs of its own.
class OtherClient {
  public:
    // Connects to the display in DISPLAY; connected() reports whether that worked.
    OtherClient() {
        mConnection = xcb_connect(nullptr, nullptr);
        mRoot = xcb_setup_roots_iterator(xcb_get_setup(mConnection)).data->root;
        mSymbols = xcb_key_symbols_alloc(mConnection);
    }
    ~OtherClient() {
        xcb_key_symbols_free(mSymbols);
        xcb_disconnect(mConnection);
    }
    bool connected() const { return !xcb_connection_has_error(mConnection); }

    // Returns the first key code that produces `keysym` in the current mapping, or 0 when there is
    // none.
    xcb_keycode_t code(xcb_keysym_t keysym) {
        xcb_keycode_t* codes = xcb_key_symbols_get_keycode(mSymbols, keysym);
        const xcb_keycode_t first = codes ? codes[0] : 0;
        std::free(codes);
        return first;
    }
    void key(xcb_keysym_t keysym, bool down) {
        // XTEST input behaves like a real key press, so passive grabs such as the ones Hotkeys
        // installs see it.
        xcb_test_fake_input(mConnection, down ? XCB_KEY_PRESS : XCB_KEY_RELEASE, code(keysym),
                            XCB_CURRENT_TIME, mRoot, 0, 0, 0);
        xcb_flush(mConnection);
    }
    // Presses the keys in order and releases them in reverse.
    void chord(const std::vector<xcb_keysym_t>& keys) {
        for (xcb_keysym_t k : keys) key(k, true);
        for (auto k = keys.rbegin(); k != keys.rend(); ++k) key(*k, false);
        // The focus query is a round trip, so the server has taken the whole chord before chord
        // returns.
        free(xcb_get_input_focus_reply(mConnection, xcb_get_input_focus(mConnection), nullptr));
    }
    // Returns once the server has handled everything sent so far.
    void sync() {
        free(xcb_get_input_focus_reply(mConnection, xcb_get_input_focus(mConnection), nullptr));
    }
    void keycode(xcb_keycode_t code, bool down) {
        xcb_test_fake_input(mConnection, down ? XCB_KEY_PRESS : XCB_KEY_RELEASE, code,
                            XCB_CURRENT_TIME, mRoot, 0, 0, 0);
        xcb_flush(mConnection);
    }
    // Gives `code` the one keysym `keysym`, as a layout switch does.
    void remap(xcb_keycode_t code, xcb_keysym_t keysym) {
        // A checked request waited on, so the new mapping is in force on return; any error is
        // dropped.
        std::free(xcb_request_check(
            mConnection, xcb_change_keyboard_mapping_checked(mConnection, 1, code, 1, &keysym)));
    }
    // A key code without symbols, such as tools that type keys bind for a moment.
    xcb_keycode_t spareCode() {
        const xcb_setup_t* setup = xcb_get_setup(mConnection);
        // Asks for the whole key code range at once. The scan goes from the highest code down, and
        // a code counts as spare only when every keysym column is 0; with none, 0 is returned.
        const int count = setup->max_keycode - setup->min_keycode + 1;
        xcb_keycode_t spare = 0;
        if (auto* reply = xcb_get_keyboard_mapping_reply(
                mConnection,
                xcb_get_keyboard_mapping(mConnection, setup->min_keycode,
                                         static_cast<std::uint8_t>(count)),
                nullptr)) {
            const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(reply);
            const int perCode = reply->keysyms_per_keycode;
            for (int i = count - 1; i >= 0 && !spare; --i) {
                bool empty = true;
                for (int j = 0; j < perCode; ++j) empty = empty && syms[i * perCode + j] == 0;
                if (empty) spare = static_cast<xcb_keycode_t>(setup->min_keycode + i);
            }
            std::free(reply);
        }
        return spare;
    }
    bool grab(xcb_keysym_t keysym, std::uint16_t modifiers) {
        // The grab is on the root window. BadAccess comes back when another client already holds
        // this key and modifier combination.
        xcb_generic_error_t* error = xcb_request_check(
            mConnection, xcb_grab_key_checked(mConnection, 1, mRoot, modifiers, code(keysym),
                                              XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
        std::free(error);
        return error == nullptr;
    }

  private:
    xcb_connection_t* mConnection;
    xcb_window_t mRoot;
    xcb_key_symbols_t* mSymbols;
};

class HotkeysTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // QCoreApplication keeps references to argc and argv, so they are static, and the single
        // instance lives for the rest of the process.
        static int argc = 1;
        static char name[] = "test_tray_hotkeys";
        static char* argv[] = {name, nullptr};
        if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
    }

    // Runs the event loop until `count` presses arrived (or a generous guard ran out).
    void WaitForPresses(std::size_t count) {
        // The ten-second guard only ends a hang; the caller's expectation then reports the missing
        // presses.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (mPressed.size() < count && std::chrono::steady_clock::now() < deadline)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }

    // Runs the event loop for a while, for events that may or may not come.
    static void RunEventsFor(std::chrono::milliseconds duration) {
        const auto deadline = std::chrono::steady_clock::now() + duration;
        while (std::chrono::steady_clock::now() < deadline)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }

    std::vector<int> mPressed;
};

TEST(ShortcutTest, SplitsModifiersAndTranslatesKeys) {
    // The low byte is the key and the high bits become the three modifier flags; 0 splits into an
    // empty ShortcutParts.
    EXPECT_EQ(SplitShortcut(0x8043), (ShortcutParts{'C', false, false, true}));
    EXPECT_EQ(SplitShortcut(0x6074), (ShortcutParts{0x74, true, true, false}));
    EXPECT_EQ(SplitShortcut(0), (ShortcutParts{}));
    // Letters map to lower-case keysyms, and 0x70 to 0x87 run from F1 to F24. Values with no
    // mapping give keysym 0.
    const std::vector<std::pair<int, std::uint32_t>> keys = {
        {'C', XK_c},     {'7', XK_7},      {0x70, XK_F1},     {0x87, XK_F24},
        {0x63, XK_KP_3}, {0x20, XK_space}, {0x2E, XK_Delete}, {0xBD, XK_minus},
        {0, 0},          {0xFF, 0},        {0x10, 0}};
    for (const auto& [vk, keysym] : keys)
        EXPECT_EQ(KeysymOfVirtualKey(vk), keysym) << "virtual key " << vk;
}

TEST_F(HotkeysTest, GrabbedCombinationFiresWithAndWithoutNumLock) {
    OtherClient keyboard;
    ASSERT_TRUE(keyboard.connected());
    Hotkeys hotkeys([this](int id) { mPressed.push_back(id); });
    ASSERT_TRUE(hotkeys.registerHotkey(7, kAlt | 'C'));
    ASSERT_TRUE(hotkeys.registerHotkey(9, kCtrl | kShift | 0x74));  // Ctrl+Shift+F5

    keyboard.chord({XK_Alt_L, XK_c});
    keyboard.chord({XK_Control_L, XK_Shift_L, XK_F5});
    // Plain C matches no registration, so exactly three ids are expected.
    keyboard.chord({XK_c});  // no modifier: not ours
    // Num Lock is switched on for the second Alt+C and off again afterwards, leaving the keyboard
    // state as it was for the next test.
    keyboard.chord({XK_Num_Lock});
    keyboard.chord({XK_Alt_L, XK_c});
    keyboard.chord({XK_Num_Lock});
    WaitForPresses(3);
    EXPECT_EQ(mPressed, (std::vector<int>{7, 9, 7}));
}

TEST_F(HotkeysTest, TakenOrUnknownCombinationsFailAndReleasedOnesAreFree) {
    OtherClient other;
    ASSERT_TRUE(other.connected());
    // Mod1 is the modifier that Alt carries in the server's modifier map, so this holds Alt+H
    // ahead of Hotkeys.
    ASSERT_TRUE(other.grab(XK_h, XCB_MOD_MASK_1));  // held by another program

    Hotkeys hotkeys([this](int id) { mPressed.push_back(id); });
    EXPECT_FALSE(hotkeys.registerHotkey(1, kAlt | 'H'));  // BadAccess, no crash
    // Zero and a key with no keysym (0xFF) fail before any grab is made.
    EXPECT_FALSE(hotkeys.registerHotkey(1, 0));
    EXPECT_FALSE(hotkeys.registerHotkey(1, kAlt | 0xFF));
    ASSERT_TRUE(hotkeys.registerHotkey(1, kAlt | 'J'));
    EXPECT_FALSE(hotkeys.registerHotkey(2, kAlt | 'J'));  // the same combination twice
    EXPECT_FALSE(hotkeys.registerHotkey(1, kAlt | 'K'));  // identifier in use

    // Alt+J is held by Hotkeys, so the other client's grab fails until it is unregistered.
    EXPECT_FALSE(other.grab(XK_j, XCB_MOD_MASK_1));
    hotkeys.unregisterHotkey(1);
    EXPECT_TRUE(other.grab(XK_j, XCB_MOD_MASK_1));
    // Id 2 was never registered, because its earlier attempt failed, so it is free; this shows
    // that failed attempts leave nothing behind.
    EXPECT_TRUE(hotkeys.registerHotkey(2, kAlt | 'K'));
}

TEST_F(HotkeysTest, GrabsFollowTheKeyboardMapping) {
    OtherClient keyboard;
    ASSERT_TRUE(keyboard.connected());
    const xcb_keycode_t oldC = keyboard.code(XK_c), oldX = keyboard.code(XK_x);
    const xcb_keycode_t alt = keyboard.code(XK_Alt_L);
    ASSERT_TRUE(oldC && oldX && alt);
    Hotkeys hotkeys([this](int id) { mPressed.push_back(id); });
    ASSERT_TRUE(hotkeys.registerHotkey(4, kAlt | 'C'));

    // A layout that swaps C and X: Alt+C is now the other key.
    keyboard.remap(oldC, XK_x);
    keyboard.remap(oldX, XK_c);
    // Gives Hotkeys time to receive the mapping change before keys are pressed.
    RunEventsFor(std::chrono::milliseconds(300));
    // Raw key codes are pressed because the keysym lookup would follow the new mapping.
    auto press = [&](xcb_keycode_t code) {
        keyboard.keycode(alt, true);
        keyboard.keycode(code, true);
        keyboard.keycode(code, false);
        keyboard.keycode(alt, false);
        keyboard.sync();
        RunEventsFor(std::chrono::milliseconds(300));
    };
    press(oldC);  // now Alt+X: not ours
    EXPECT_TRUE(mPressed.empty());
    press(oldX);  // now Alt+C
    EXPECT_EQ(mPressed, (std::vector<int>{4}));
    // Restores the usual mapping for the tests after this one.
    keyboard.remap(oldC, XK_c);
    keyboard.remap(oldX, XK_x);
}

TEST_F(HotkeysTest, PressesDuringMappingChangesOfOtherKeysAreNotLost) {
    OtherClient keyboard;
    ASSERT_TRUE(keyboard.connected());
    const xcb_keycode_t spare = keyboard.spareCode();
    ASSERT_NE(spare, 0);
    Hotkeys hotkeys([this](int id) { mPressed.push_back(id); });
    ASSERT_TRUE(hotkeys.registerHotkey(4, kAlt | 'C'));

    // Another program binds a spare key around each press, as xdotool does,
    // while this thread handles the mapping changes.
    constexpr int kPresses = 40;
    // Only this thread uses `keyboard` until join, while the main thread runs the event loop and
    // handles each mapping change.
    std::thread typist([&] {
        for (int i = 0; i < kPresses; ++i) {
            // Alternating F20 and F21 makes every remap a real change of the mapping.
            keyboard.remap(spare, i % 2 ? XK_F20 : XK_F21);
            keyboard.chord({XK_Alt_L, XK_c});
        }
        keyboard.remap(spare, 0);
    });
    WaitForPresses(kPresses);
    typist.join();
    RunEventsFor(std::chrono::milliseconds(300));
    // Runs a little longer after the typist finishes, so duplicate or extra presses would also
    // appear and fail the comparison.
    EXPECT_EQ(mPressed, std::vector<int>(kPresses, 4));
}

TEST_F(HotkeysTest, WithoutADisplayRegistrationFailsQuietly) {
    // Saves DISPLAY so it can be put back for the tests that follow.
    const std::string display = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
    ::unsetenv("DISPLAY");
    {
        Hotkeys hotkeys([this](int id) { mPressed.push_back(id); });
        EXPECT_FALSE(hotkeys.registerHotkey(1, kAlt | 'C'));
        // Unregistering an id that never registered must do nothing.
        hotkeys.unregisterHotkey(1);
    }
    ::setenv("DISPLAY", display.c_str(), 1);
}

}  // namespace
}  // namespace papyra
