// The preferred triggers handed to the desktop portal for the settings'
// shortcut codes, in the freedesktop.org shortcuts notation.
#include <gtest/gtest.h>

#include "platform/ShortcutCode.h"
#include "platform/freedesktop/PortalHotkeys.h"

namespace papyra {
namespace {

TEST(PortalTriggerOfShortcut, ModifiersThenTheKeysymName) {
    struct Case {
        std::uint16_t code;
        const char* trigger;
    };
    const Case cases[] = {
        {kShortcutAlt | 'C', "ALT+c"},  // the default change-wallpaper hotkey
        {kShortcutAlt | 'H', "ALT+h"},
        {kShortcutControl | kShortcutAlt | kShortcutShift | '7', "CTRL+ALT+SHIFT+7"},
        {kShortcutControl | 0x74, "CTRL+F5"},
        {0x87, "F24"},
        {kShortcutShift | 0x60, "SHIFT+KP_0"},
        {kShortcutControl | 0x6B, "CTRL+KP_Add"},
        {kShortcutAlt | 0x20, "ALT+space"},
        {kShortcutAlt | 0x0D, "ALT+Return"},
        {kShortcutControl | 0x2E, "CTRL+Delete"},
        {kShortcutAlt | 0xBA, "ALT+semicolon"},
        {kShortcutAlt | 0xDE, "ALT+apostrophe"},
        {0, ""},                        // no shortcut
        {kShortcutAlt, ""},             // modifiers alone
        {kShortcutAlt | 0xFF, ""},      // a code with no key
        {kShortcutControl | 0x5B, ""},  // the Windows key has no name here
    };
    for (const Case& c : cases)
        EXPECT_EQ(PortalTriggerOfShortcut(c.code), c.trigger) << "code 0x" << std::hex << c.code;
}

}  // namespace
}  // namespace papyra
