#pragma once

#include <QKeyCombination>
#include <cstdint>

namespace papyra {

// The 16-bit shortcut code of the settings (HotkeyChange, HotkeyHideIcons):
// the Windows virtual-key code in the low byte, plus 0x2000 for Shift, 0x4000
// for Ctrl and 0x8000 for Alt; 0 is no shortcut.
inline constexpr std::uint16_t kShortcutShift = 0x2000;
inline constexpr std::uint16_t kShortcutControl = 0x4000;
inline constexpr std::uint16_t kShortcutAlt = 0x8000;

struct ShortcutParts {
    int virtualKey = 0;
    bool shift = false;
    bool control = false;
    bool alt = false;
    friend bool operator==(const ShortcutParts&, const ShortcutParts&) = default;
};
ShortcutParts SplitShortcut(std::uint16_t shortcut);

// The code a hotkey box records for a key press as Qt reports it (key and
// modifiers, Qt::KeypadModifier telling the keypad's keys apart). Shifted
// symbols count as their key on a US layout ("Shift+:" is Shift+";"). 0 for a
// press the code cannot hold: a modifier key alone, a key with no virtual-key
// code the agent can grab, or the Meta key held.
std::uint16_t ShortcutOfKeyPress(int key, Qt::KeyboardModifiers modifiers);

// The key press a code stands for, to show it (QKeySequence) in a hotkey box:
// the unshifted key, with Qt::KeypadModifier for keypad keys. An empty
// combination (Qt::Key_unknown) for 0 or a virtual key without a Qt key.
QKeyCombination KeyPressOfShortcut(std::uint16_t shortcut);

}  // namespace papyra
