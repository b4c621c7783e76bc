#pragma once

#include <string>

namespace papyra {

// A short string holds at most 50 bytes; longer UTF-8 text is cut at the last
// character boundary at or below 50 bytes.
inline constexpr std::size_t kShortStringMax = 50;
std::string CutShortString(const std::string& text);

}  // namespace papyra
