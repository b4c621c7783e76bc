#include "platform/ShortString.h"

namespace papyra {

std::string CutShortString(const std::string& text) {
    if (text.size() <= kShortStringMax) return text;
    std::size_t end = kShortStringMax;
    // Step back over continuation bytes (10xxxxxx) so no character is split;
    // a character has at most three of them, so text that is not UTF-8 is cut
    // near 50 bytes, not emptied.
    const std::size_t lowest = kShortStringMax - 3;
    while (end > lowest && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

}  // namespace papyra
