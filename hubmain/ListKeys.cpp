/*
 * Maps a key pressed in the library list, with its modifiers, to the object name of the action it
 * runs.
 */
#include "hubmain/ListKeys.h"

namespace papyra {

std::string_view ListKeyAction(int key, Qt::KeyboardModifiers modifiers) {
    // Only the four shift-type modifiers are kept, so a keypad Enter or Delete, which carries
    // KeypadModifier, matches like the main keys. Return, Enter and F2 ignore modifiers entirely.
    const Qt::KeyboardModifiers shift =
        modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return "Action_CustomizeEntry";
        case Qt::Key_A:
            return shift == Qt::ControlModifier ? "Action_SelectAll" : "";
        case Qt::Key_Delete:
            if (shift == Qt::NoModifier) return "Action_RemoveSelected";
            if (shift == Qt::ShiftModifier) return "Action_DeleteFiles";
            return "";
        case Qt::Key_F2:
            return "Action_RenameFile";
        default:
            return "";
    }
}

}  // namespace papyra
