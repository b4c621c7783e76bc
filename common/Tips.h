#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace papyra {

inline constexpr const char* kTipsFileName = "Tips.cfg";
// The one tip shown when Tips.cfg is missing, unreadable or empty.
inline constexpr const char* kFallbackTip =
    "Error#Please retry or otherwise reinstall the software.";

// A tip line split at its first "#": title before, text after. A line without
// "#" has an empty title and is all text.
struct Tip {
    std::string title;
    std::string text;
    friend bool operator==(const Tip&, const Tip&) = default;
};
Tip SplitTip(std::string_view line);

// The tip lines of a file's text: lines end with CR LF, LF or CR; lines holding
// only blanks and control characters are dropped; no line left gives the
// fallback tip alone.
std::vector<std::string> TipLinesOf(std::string_view fileText);
// The same read from a file; a read error counts as an empty file.
std::vector<std::string> LoadTipLines(const std::string& path);

// Paging through `count` tips with wrap-around. An index out of range (a
// shorter Tips.cfg than before, or a stored index below -1) goes to the first
// tip on Next and to the last on Previous.
int NextTipIndex(int index, int count);
int PreviousTipIndex(int index, int count);

}  // namespace papyra
