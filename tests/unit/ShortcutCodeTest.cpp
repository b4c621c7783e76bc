// The 16-bit shortcut code of the settings, from a key press and back, against
// the keys the agent can grab.
#include <gtest/gtest.h>

#include <QKeySequence>

#include "platform/ShortcutCode.h"
#include "platform/x11/Hotkeys.h"

using namespace papyra;

namespace {

const Qt::KeyboardModifiers kModifierSets[] = {
    Qt::NoModifier,
    Qt::ShiftModifier,
    Qt::ControlModifier,
    Qt::AltModifier,
    Qt::ShiftModifier | Qt::ControlModifier,
    Qt::ShiftModifier | Qt::AltModifier,
    Qt::ControlModifier | Qt::AltModifier,
    Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier,
};

std::uint16_t Bits(Qt::KeyboardModifiers modifiers) {
    return static_cast<std::uint16_t>(((modifiers & Qt::ShiftModifier) ? kShortcutShift : 0) |
                                      ((modifiers & Qt::ControlModifier) ? kShortcutControl : 0) |
                                      ((modifiers & Qt::AltModifier) ? kShortcutAlt : 0));
}

}  // namespace

TEST(ShortcutCode, KeyPressesGiveTheCodesOfTheSettings) {
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        std::uint16_t code;
    };
    const Case cases[] = {
        {Qt::Key_C, Qt::AltModifier, 0x8043},  // the default hotkeys
        {Qt::Key_H, Qt::AltModifier, 0x8048},
        {Qt::Key_F5, Qt::ShiftModifier | Qt::ControlModifier, 0x6074},
        {Qt::Key_F12, Qt::NoModifier, 0x7B},  // a single key is accepted
        {Qt::Key_F24, Qt::NoModifier, 0x87},
        {Qt::Key_5, Qt::KeypadModifier, 0x65},
        {Qt::Key_5, Qt::NoModifier, 0x35},
        {Qt::Key_Asterisk, Qt::KeypadModifier | Qt::ControlModifier, 0x406A},
        {Qt::Key_Enter, Qt::KeypadModifier, 0x0D},
        {Qt::Key_Home, Qt::KeypadModifier, 0x24},    // keypad with NumLock off
        {Qt::Key_Colon, Qt::ShiftModifier, 0x20BA},  // shifted symbols: their key
        {Qt::Key_Exclam, Qt::ShiftModifier | Qt::AltModifier, 0xA031},
        {Qt::Key_Backtab, Qt::ShiftModifier, 0x2009},
        {Qt::Key_QuoteLeft, Qt::ControlModifier, 0x40C0},
        // Not recordable: modifiers alone, the Meta key, keys the agent cannot grab.
        {Qt::Key_Shift, Qt::ShiftModifier, 0},
        {Qt::Key_Control, Qt::ControlModifier, 0},
        {Qt::Key_Alt, Qt::AltModifier, 0},
        {Qt::Key_C, Qt::MetaModifier | Qt::AltModifier, 0},
        {Qt::Key_VolumeUp, Qt::NoModifier, 0},
        {Qt::Key_unknown, Qt::NoModifier, 0},
        {Qt::Key_Eacute, Qt::NoModifier, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShortcutOfKeyPress(c.key, c.modifiers), c.code)
            << QKeySequence(QKeyCombination(c.modifiers, static_cast<Qt::Key>(c.key)))
                   .toString()
                   .toStdString();
}

// Every key press a hotkey box can record (every Qt key, on and off the
// keypad, under every set of modifiers) gives a code whose key the agent can
// grab, and that code shows as a key press that records the same code again.
TEST(ShortcutCode, EveryRecordableKeyRoundTripsAndCanBeGrabbed) {
    int recordable = 0;
    for (const int base : {0, int{Qt::Key_Escape}}) {
        for (int key = base; key < base + 0x100; ++key) {
            for (const bool keypad : {false, true}) {
                for (const Qt::KeyboardModifiers held : kModifierSets) {
                    const auto modifiers = held | (keypad ? Qt::KeypadModifier : Qt::NoModifier);
                    const std::uint16_t code = ShortcutOfKeyPress(key, modifiers);
                    if (code == 0) continue;
                    ++recordable;
                    SCOPED_TRACE(testing::Message()
                                 << "key 0x" << std::hex << key << " code 0x" << code);
                    EXPECT_EQ(code & 0xE000, Bits(held));
                    EXPECT_NE(KeysymOfVirtualKey(SplitShortcut(code).virtualKey), 0u);
                    const QKeyCombination shown = KeyPressOfShortcut(code);
                    ASSERT_NE(shown.key(), Qt::Key_unknown);
                    EXPECT_EQ(ShortcutOfKeyPress(shown.key(), shown.keyboardModifiers()), code);
                }
            }
        }
    }
    EXPECT_GT(recordable, 0);
}

// The other way: every virtual key the agent can grab can be recorded.
TEST(ShortcutCode, EveryGrabbableVirtualKeyShowsAsAKeyPress) {
    for (int vk = 1; vk < 0x100; ++vk) {
        if (KeysymOfVirtualKey(vk) == 0) continue;
        for (const Qt::KeyboardModifiers held : kModifierSets) {
            const auto code = static_cast<std::uint16_t>(vk | Bits(held));
            const QKeyCombination shown = KeyPressOfShortcut(code);
            EXPECT_EQ(ShortcutOfKeyPress(shown.key(), shown.keyboardModifiers()), code)
                << "virtual key 0x" << std::hex << vk;
        }
    }
    EXPECT_EQ(KeyPressOfShortcut(0).key(), Qt::Key_unknown);
    EXPECT_EQ(KeyPressOfShortcut(0x8007).key(), Qt::Key_unknown);  // no such key
}
