/*
 * Gives the search's text and filter tests, all byte-wise: only a-z fold to upper case, so letters
 * outside ASCII must match exactly.
 */
#include "hubmain/seekwell/SearchMatching.h"

#include "platform/ImageKind.h"

namespace papyra {

namespace {

char FoldAscii(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool IsBlankOrControl(char c) {
    // Compared unsigned, so only bytes 0..32 count as blank; UTF-8 bytes above 127 are kept.
    return static_cast<unsigned char>(c) <= ' ';
}

bool EqualFolded(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
    return true;
}

}  // namespace

bool EqualsFolded(std::string_view a, std::string_view b) {
    return EqualFolded(a, b);
}

bool PassesFormatFilter(std::uint8_t filter, int kind) {
    switch (filter) {
        case kFormatAll:
            return kind == kImageBitmap || kind == kImageJpeg;
        case kFormatBitmap:
            return kind == kImageBitmap;
        case kFormatJpeg:
            return kind == kImageJpeg;
        default:
            // Unknown filter codes pass nothing.
            return false;
    }
}

bool MatchesPart(std::string_view part, std::string_view text) {
    while (!part.empty() && IsBlankOrControl(part.front())) part.remove_prefix(1);
    while (!part.empty() && IsBlankOrControl(part.back())) part.remove_suffix(1);
    if (part.empty()) return true;
    if (part.size() > text.size()) return false;
    // A plain scan of every start: part "jpg" against "Beach.JPG" fails at starts 0 to 5 and
    // matches at 6.
    for (std::size_t start = 0; start + part.size() <= text.size(); ++start)
        if (EqualFolded(part, text.substr(start, part.size()))) return true;
    return false;
}

bool IsNeverEnteredFolderName(std::string_view name) {
    if (EqualFolded(name, "recycled") || EqualFolded(name, "recycler") ||
        EqualFolded(name, "system volume information"))
        return true;
    // The trash names, unlike the others, must match case exactly.
    return name == ".Trash" || name.starts_with(".Trash-");
}

bool IsHiddenName(std::string_view name) {
    return !name.empty() && name.front() == '.';
}

bool PassesSizeTest(std::uint8_t test, int size, int value) {
    switch (test) {
        case kAtLeast:
            return size >= value;
        case kExactly:
            return size == value;
        case kAtMost:
            return size <= value;
        default:
            // kIgnoreSize and any unknown code pass every size.
            return true;
    }
}

int ResultIcon(bool valid, int kind, bool inLibrary) {
    // A valid JPEG (kind 2) in the library gives 2*2+1 = 5; an invalid file in the library gives
    // 0+1 = 1.
    return (valid ? 2 * kind : 0) + (inLibrary ? 1 : 0);
}

}  // namespace papyra
