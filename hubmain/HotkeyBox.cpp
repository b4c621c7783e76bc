/*
 * Implements a read-only line edit that captures one key press and turns it into a 16-bit shortcut
 * code through ShortcutOfKeyPress, then shows the code's text through TextOf. event claims
 * shortcut overrides, so combinations reach keyPressEvent instead of the dialog's shortcuts.
 * keyPressEvent records the code, clears it on a plain Backspace, and shows the held modifiers
 * while only they are down. keyReleaseEvent brings back the recorded code's text once every
 * modifier is released. Context menus and input-method text are swallowed, so only key events
 * change the box.
 */
#include "hubmain/HotkeyBox.h"

#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QKeySequence>

#include "platform/ShortcutCode.h"

namespace papyra::hub {

namespace {

// The Super and AltGr keys count as modifiers here: pressing them alone only updates the hint.
bool IsModifierKey(int key) {
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt ||
           key == Qt::Key_Meta || key == Qt::Key_AltGr || key == Qt::Key_Super_L ||
           key == Qt::Key_Super_R;
}

// Keys that keep their meaning in the dialog when pressed alone.
bool IsDialogKey(int key) {
    return key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Escape ||
           key == Qt::Key_Return || key == Qt::Key_Enter;
}

// The order is always Ctrl, Alt, Shift, whatever order the keys were pressed in. For example,
// Control with Shift gives "Ctrl+Shift+".
QString ModifiersText(Qt::KeyboardModifiers modifiers) {
    QString text;
    if (modifiers & Qt::ControlModifier) text += QStringLiteral("Ctrl+");
    if (modifiers & Qt::AltModifier) text += QStringLiteral("Alt+");
    if (modifiers & Qt::ShiftModifier) text += QStringLiteral("Shift+");
    return text;
}

}  // namespace

HotkeyBox::HotkeyBox(QWidget* parent) : QLineEdit(parent) {
    setReadOnly(true);
    // With the input method off, composed text cannot reach the box.
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setText(TextOf(0));
}

QString HotkeyBox::TextOf(std::uint16_t shortcut) {
    if (shortcut == 0) return QStringLiteral("None");
    const QKeyCombination press = KeyPressOfShortcut(shortcut);
    // For a code with no Qt key, the parts are shown by hand. For example, control set with
    // virtual key 5 gives "Ctrl+Key 0x05", with two lower-case hex digits.
    if (press.key() == Qt::Key_unknown) {
        // A code of another keyboard: kept as it is, shown by its number.
        const ShortcutParts parts = SplitShortcut(shortcut);
        Qt::KeyboardModifiers modifiers;
        if (parts.shift) modifiers |= Qt::ShiftModifier;
        if (parts.control) modifiers |= Qt::ControlModifier;
        if (parts.alt) modifiers |= Qt::AltModifier;
        return ModifiersText(modifiers) +
               QStringLiteral("Key 0x%1").arg(parts.virtualKey, 2, 16, QLatin1Char('0'));
    }
    // Native text uses the platform's own spelling of keys and modifiers.
    return QKeySequence(press).toString(QKeySequence::NativeText);
}

void HotkeyBox::setShortcut(std::uint16_t shortcut) {
    mShortcut = shortcut;
    setText(TextOf(shortcut));
}

bool HotkeyBox::event(QEvent* event) {
    // Every combination comes here first, not to the dialog's mnemonics.
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Meta is masked out here, so a dialog key pressed with only Meta still goes to the
        // dialog.
        const Qt::KeyboardModifiers modifiers =
            key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        // Accepting the override makes Qt send the combination to keyPressEvent instead of firing
        // a dialog shortcut.
        if (!(modifiers == Qt::NoModifier && IsDialogKey(key->key()))) {
            event->accept();
            return true;
        }
    }
    return QLineEdit::event(event);
}

void HotkeyBox::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    const bool plain = !(modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
    // Ignoring the event lets it travel to the dialog, so a plain Tab moves focus and a plain
    // Escape or Enter closes the dialog.
    if (plain && IsDialogKey(key)) {
        event->ignore();
        return;
    }
    event->accept();
    if (plain && key == Qt::Key_Backspace) {
        setShortcut(0);
        return;
    }
    if (IsModifierKey(key)) {
        // While only modifiers are held the box shows them, as a hint.
        setText(ModifiersText(modifiers));
        return;
    }
    // A code of 0 means the press has no shortcut code. The box then shows the recorded code
    // again, and the code stays unchanged.
    const std::uint16_t code = ShortcutOfKeyPress(key, modifiers);
    if (code != 0) {
        setShortcut(code);
    } else {
        setText(TextOf(mShortcut));
    }
}

void HotkeyBox::keyReleaseEvent(QKeyEvent* event) {
    event->accept();
    if (IsModifierKey(event->key())) {
        Qt::KeyboardModifiers left =
            event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        // Some platforms still report the released key's own modifier.
        if (event->key() == Qt::Key_Shift) left &= ~Qt::ShiftModifier;
        if (event->key() == Qt::Key_Control) left &= ~Qt::ControlModifier;
        if (event->key() == Qt::Key_Alt) left &= ~Qt::AltModifier;
        setText(left == Qt::NoModifier ? TextOf(mShortcut) : ModifiersText(left));
    }
}

// Accepting the event without calling the base class shows no context menu, so there is no paste
// or clear menu.
void HotkeyBox::contextMenuEvent(QContextMenuEvent* event) {
    event->accept();
}

// Ignored input-method events change neither the text nor the code.
void HotkeyBox::inputMethodEvent(QInputMethodEvent* event) {
    event->ignore();
}

}  // namespace papyra::hub
