#pragma once

#include <string>
#include <string_view>

namespace papyra {

// Shows control characters visibly, so that any value prints on one line and
// tab-separated columns stay apart: "\t", "\n", "\r" and "\\" for a backslash,
// "\xHH" (two hex digits) for every other byte below 0x20 and for 0x7F. Other
// bytes, UTF-8 included, pass unchanged.
std::string EscapeControls(std::string_view text);

}  // namespace papyra
