#include "platform/PrintableText.h"

namespace papyra {

std::string EscapeControls(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (byte < 0x20 || byte == 0x7F) {
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 0x0F];
        } else {
            out += c;
        }
    }
    return out;
}

std::string_view ShownTextPrefix(std::string_view text) {
    if (text.size() <= kMaxShownTextBytes) return text;
    std::size_t end = kMaxShownTextBytes;
    // A continuation byte at the cut belongs to a character that does not fit;
    // at most three of them stand before its lead byte.
    for (int i = 0; i < 3 && end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80; ++i)
        --end;
    return text.substr(0, end);
}

std::string ShownText(std::string_view text) {
    const std::string_view prefix = ShownTextPrefix(text);
    std::string shown(prefix);
    if (prefix.size() < text.size()) shown += "\xE2\x80\xA6";
    return shown;
}

}  // namespace papyra
