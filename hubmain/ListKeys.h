#pragma once

#include <Qt>
#include <string_view>

namespace papyra {

// The action (its object name) a key pressed in the library list runs, or an
// empty name. Where the list names a shift state it must match exactly, so
// Ctrl+Shift+A runs nothing; the keypad flag does not count as a shift state.
std::string_view ListKeyAction(int key, Qt::KeyboardModifiers modifiers);

}  // namespace papyra
