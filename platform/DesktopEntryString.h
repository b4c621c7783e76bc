#pragma once

#include <string>

namespace papyra {

// Undoes the escapes of a desktop entry's string value: \s, \n, \t and \r
// stand for their characters, a backslash before any other character for
// that character.
std::string UnescapeDesktopString(const std::string& value);

}  // namespace papyra
