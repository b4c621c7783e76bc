/*
 * Turns the text of Tips.cfg into its non-blank lines, with a fallback line when none remain, and
 * splits a line into title and text. It also steps a stored tip index forward or back with
 * wrap-around. LoadTipLines feeds the file text to TipLinesOf, with a read failure treated as
 * empty text.
 */
#include "common/Tips.h"

#include "platform/RegularFile.h"

namespace papyra {

namespace {

bool IsBlankOrControl(char c) {
    // Bytes 0x80 and above, such as UTF-8 continuation bytes, are not blank once the char is
    // treated as unsigned.
    return static_cast<unsigned char>(c) <= 0x20 || c == 0x7F;
}

bool IsBlankLine(std::string_view line) {
    for (char c : line)
        if (!IsBlankOrControl(c)) return false;
    return true;
}

}  // namespace

Tip SplitTip(std::string_view line) {
    const std::size_t hash = line.find('#');
    if (hash == std::string_view::npos) return {{}, std::string(line)};
    // Only the first "#" splits, so "A#b#c" gives the title "A" and the text "b#c".
    return {std::string(line.substr(0, hash)), std::string(line.substr(hash + 1))};
}

std::vector<std::string> TipLinesOf(std::string_view fileText) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < fileText.size()) {
        std::size_t end = fileText.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = fileText.size();
        const std::string_view line = fileText.substr(start, end - start);
        if (!IsBlankLine(line)) lines.emplace_back(line);
        start = end;
        // A CR followed by an LF is consumed as one break, so "a\r\nb" yields two lines and no
        // empty line between them.
        if (start < fileText.size() && fileText[start] == '\r') ++start;
        if (start < fileText.size() && fileText[start] == '\n') ++start;
    }
    if (lines.empty()) lines.emplace_back(kFallbackTip);
    return lines;
}

std::vector<std::string> LoadTipLines(const std::string& path) {
    return TipLinesOf(ReadRegularFile(path).value_or(std::string()));
}

int NextTipIndex(int index, int count) {
    if (count <= 0) return 0;
    // With count 3, index 2 wraps to 0, and -1 (nothing shown yet) also gives 0.
    if (index < -1 || index + 1 >= count) return 0;
    return index + 1;
}

int PreviousTipIndex(int index, int count) {
    if (count <= 0) return 0;
    // Index 0 wraps to count - 1. So does -1, since it is not above 0, and so does any index above
    // count.
    if (index <= 0 || index > count) return count - 1;
    return index - 1;
}

}  // namespace papyra
