#pragma once

#include <string>
#include <string_view>

namespace papyra {

// Shows control characters visibly, so that any value prints on one line and
// tab-separated columns stay apart: "\t", "\n", "\r" and "\\" for a backslash,
// "\xHH" (two hex digits) for every other byte below 0x20 and for 0x7F. Other
// bytes, UTF-8 included, pass unchanged.
std::string EscapeControls(std::string_view text);

// What a list shows of one cell: laying out text costs time and memory in
// proportion to its length on every repaint, so a text longer than
// kMaxShownTextBytes is cut at the last UTF-8 character boundary at or below
// that many bytes and "\u2026" (an ellipsis) marks the cut.
inline constexpr std::size_t kMaxShownTextBytes = 1024;
std::string_view ShownTextPrefix(std::string_view text);
std::string ShownText(std::string_view text);

}  // namespace papyra
