/*
 * Converts between Qt key presses and the 16-bit shortcut code of the settings, whose low part is
 * a virtual-key code and whose top bits are Shift, Ctrl and Alt. ShortcutOfKeyPress folds shifted
 * symbols back to their US-layout key and finds the virtual key through VirtualKeyOf.
 * KeyPressOfShortcut goes the other way through the same kKeyCodes table, so a key added there
 * works in both directions. Both split or build the modifier bits the same way.
 */
#include "platform/ShortcutCode.h"

#include <array>

namespace papyra {

namespace {

// Keys the hotkey box records, besides letters, digits and F1..F24: the Qt key,
// whether it comes from the keypad, and its virtual-key code.
struct KeyCode {
    Qt::Key key;
    bool keypad;
    int virtualKey;
};

// Comma, Minus, Period and Slash appear twice, once per keypad flag, and Asterisk and Plus only as
// keypad keys. The forward lookup matches both key and flag; the reverse lookup takes the first
// entry with the virtual key.
constexpr std::array kKeyCodes = {
    KeyCode{Qt::Key_Backspace, false, 0x08},  KeyCode{Qt::Key_Tab, false, 0x09},
    KeyCode{Qt::Key_Clear, false, 0x0C},      KeyCode{Qt::Key_Return, false, 0x0D},
    KeyCode{Qt::Key_Pause, false, 0x13},      KeyCode{Qt::Key_Escape, false, 0x1B},
    KeyCode{Qt::Key_Space, false, 0x20},      KeyCode{Qt::Key_PageUp, false, 0x21},
    KeyCode{Qt::Key_PageDown, false, 0x22},   KeyCode{Qt::Key_End, false, 0x23},
    KeyCode{Qt::Key_Home, false, 0x24},       KeyCode{Qt::Key_Left, false, 0x25},
    KeyCode{Qt::Key_Up, false, 0x26},         KeyCode{Qt::Key_Right, false, 0x27},
    KeyCode{Qt::Key_Down, false, 0x28},       KeyCode{Qt::Key_Print, false, 0x2C},
    KeyCode{Qt::Key_Insert, false, 0x2D},     KeyCode{Qt::Key_Delete, false, 0x2E},
    KeyCode{Qt::Key_Help, false, 0x2F},       KeyCode{Qt::Key_Asterisk, true, 0x6A},
    KeyCode{Qt::Key_Plus, true, 0x6B},        KeyCode{Qt::Key_Comma, true, 0x6C},
    KeyCode{Qt::Key_Minus, true, 0x6D},       KeyCode{Qt::Key_Period, true, 0x6E},
    KeyCode{Qt::Key_Slash, true, 0x6F},       KeyCode{Qt::Key_ScrollLock, false, 0x91},
    KeyCode{Qt::Key_Semicolon, false, 0xBA},  KeyCode{Qt::Key_Equal, false, 0xBB},
    KeyCode{Qt::Key_Comma, false, 0xBC},      KeyCode{Qt::Key_Minus, false, 0xBD},
    KeyCode{Qt::Key_Period, false, 0xBE},     KeyCode{Qt::Key_Slash, false, 0xBF},
    KeyCode{Qt::Key_QuoteLeft, false, 0xC0},  KeyCode{Qt::Key_BracketLeft, false, 0xDB},
    KeyCode{Qt::Key_Backslash, false, 0xDC},  KeyCode{Qt::Key_BracketRight, false, 0xDD},
    KeyCode{Qt::Key_Apostrophe, false, 0xDE},
};

// What Qt reports with Shift held, on a US layout, and the key it lies on.
struct ShiftedKey {
    Qt::Key shifted;
    Qt::Key key;
};

// Searched only with Shift held off the keypad. Backtab is what Qt reports for Shift+Tab, so it
// folds to Tab.
constexpr std::array kShiftedKeys = {
    ShiftedKey{Qt::Key_Exclam, Qt::Key_1},
    ShiftedKey{Qt::Key_At, Qt::Key_2},
    ShiftedKey{Qt::Key_NumberSign, Qt::Key_3},
    ShiftedKey{Qt::Key_Dollar, Qt::Key_4},
    ShiftedKey{Qt::Key_Percent, Qt::Key_5},
    ShiftedKey{Qt::Key_AsciiCircum, Qt::Key_6},
    ShiftedKey{Qt::Key_Ampersand, Qt::Key_7},
    ShiftedKey{Qt::Key_Asterisk, Qt::Key_8},
    ShiftedKey{Qt::Key_ParenLeft, Qt::Key_9},
    ShiftedKey{Qt::Key_ParenRight, Qt::Key_0},
    ShiftedKey{Qt::Key_Colon, Qt::Key_Semicolon},
    ShiftedKey{Qt::Key_Plus, Qt::Key_Equal},
    ShiftedKey{Qt::Key_Less, Qt::Key_Comma},
    ShiftedKey{Qt::Key_Underscore, Qt::Key_Minus},
    ShiftedKey{Qt::Key_Greater, Qt::Key_Period},
    ShiftedKey{Qt::Key_Question, Qt::Key_Slash},
    ShiftedKey{Qt::Key_AsciiTilde, Qt::Key_QuoteLeft},
    ShiftedKey{Qt::Key_BraceLeft, Qt::Key_BracketLeft},
    ShiftedKey{Qt::Key_Bar, Qt::Key_Backslash},
    ShiftedKey{Qt::Key_BraceRight, Qt::Key_BracketRight},
    ShiftedKey{Qt::Key_QuoteDbl, Qt::Key_Apostrophe},
    ShiftedKey{Qt::Key_Backtab, Qt::Key_Tab},
};

constexpr int kVirtualKeyF1 = 0x70;
constexpr int kVirtualKeyNumpad0 = 0x60;
constexpr int kFunctionKeys = 24;

// Order matters: keypad digits and keypad Enter are handled before the main-block rules, so keypad
// 5 gives kVirtualKeyNumpad0 + 5 rather than the digit's own code. Main-block digits and letters
// pass through unchanged because Qt's values for them equal the ASCII codes the virtual-key codes
// share.
int VirtualKeyOf(int key, bool keypad) {
    if (keypad && key >= Qt::Key_0 && key <= Qt::Key_9) return kVirtualKeyNumpad0 + key - Qt::Key_0;
    if (keypad && key == Qt::Key_Enter) return 0x0D;
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return key;  // the same ASCII codes
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return key;
    // The function keys are contiguous in both numberings: F5 gives kVirtualKeyF1 + 4.
    if (key >= Qt::Key_F1 && key < Qt::Key_F1 + kFunctionKeys)
        return kVirtualKeyF1 + key - Qt::Key_F1;
    if (key == Qt::Key_Enter) return 0x0D;
    for (const KeyCode& code : kKeyCodes)
        if (code.key == key && code.keypad == keypad) return code.virtualKey;
    // A key the keypad shares with the main block (Home, arrows with NumLock off).
    if (keypad) return VirtualKeyOf(key, false);
    // Zero marks a key with no code, which callers read as no shortcut.
    return 0;
}

}  // namespace

// The virtual key is whatever remains after clearing the three modifier bits, so any other bits
// stay in it, not only the low byte.
ShortcutParts SplitShortcut(std::uint16_t shortcut) {
    ShortcutParts parts;
    parts.shift = (shortcut & kShortcutShift) != 0;
    parts.control = (shortcut & kShortcutControl) != 0;
    parts.alt = (shortcut & kShortcutAlt) != 0;
    parts.virtualKey = shortcut & ~(kShortcutShift | kShortcutControl | kShortcutAlt);
    return parts;
}

std::uint16_t ShortcutOfKeyPress(int key, Qt::KeyboardModifiers modifiers) {
    // Meta with any key gives no shortcut at all.
    if (modifiers & Qt::MetaModifier) return 0;
    const bool keypad = (modifiers & Qt::KeypadModifier) != 0;
    // For example, Shift with Key_Colon becomes Key_Semicolon, giving kShortcutShift | 0xBA.
    // Keypad keys are never folded.
    if ((modifiers & Qt::ShiftModifier) && !keypad) {
        for (const ShiftedKey& shifted : kShiftedKeys)
            if (shifted.shifted == key) key = shifted.key;
    }
    const int virtualKey = VirtualKeyOf(key, keypad);
    if (virtualKey == 0) return 0;
    std::uint16_t code = static_cast<std::uint16_t>(virtualKey);
    // The Shift bit is kept after folding, so Shift+":" and Shift+";" give the same code.
    if (modifiers & Qt::ShiftModifier) code |= kShortcutShift;
    if (modifiers & Qt::ControlModifier) code |= kShortcutControl;
    if (modifiers & Qt::AltModifier) code |= kShortcutAlt;
    return code;
}

QKeyCombination KeyPressOfShortcut(std::uint16_t shortcut) {
    const ShortcutParts parts = SplitShortcut(shortcut);
    const int vk = parts.virtualKey;
    Qt::KeyboardModifiers modifiers;
    if (parts.shift) modifiers |= Qt::ShiftModifier;
    if (parts.control) modifiers |= Qt::ControlModifier;
    if (parts.alt) modifiers |= Qt::AltModifier;
    int key = 0;
    // Digits and letters map back to the same Qt values. A virtual key in the keypad-digit range
    // becomes a digit key with KeypadModifier added.
    if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z')) {
        key = vk;
    } else if (vk >= kVirtualKeyNumpad0 && vk <= kVirtualKeyNumpad0 + 9) {
        key = Qt::Key_0 + vk - kVirtualKeyNumpad0;
        modifiers |= Qt::KeypadModifier;
    } else if (vk >= kVirtualKeyF1 && vk < kVirtualKeyF1 + kFunctionKeys) {
        key = Qt::Key_F1 + vk - kVirtualKeyF1;
    } else {
        for (const KeyCode& code : kKeyCodes) {
            if (code.virtualKey != vk) continue;
            key = code.key;
            if (code.keypad) modifiers |= Qt::KeypadModifier;
            break;
        }
    }
    // A code whose virtual key has no Qt key, a modifier-only code such as 0x2000, or 0 itself
    // gives Key_unknown, with its modifiers dropped.
    if (key == 0 || shortcut == 0) return QKeyCombination(Qt::Key_unknown);
    return QKeyCombination(modifiers, static_cast<Qt::Key>(key));
}

}  // namespace papyra
