/*
 * Converts between the texts of library cells and their values, and picks the grouping and display
 * manner from the display rules. Each Text function has a Parse counterpart that reads what it
 * writes: dimensions as "width*height", inscriptions as "Auto", "(Append) " plus text or bare
 * text, and manners by name. Parsing never throws: ParseDecimal turns malformed numbers into no
 * value, and callers replace that with 0 or Centered. The path helpers return views into the
 * caller's string, so the path must outlive them.
 */
#include "common/CellTexts.h"

#include <charconv>
#include <cmath>
#include <optional>

#include "platform/ImageKind.h"

namespace papyra {

namespace {

// A whole decimal integer with an optional sign that fits an int.
std::optional<int> ParseDecimal(std::string_view text) {
    // from_chars takes a "-" but no "+"; strip a "+" only before a digit, so
    // that "+-5" stays malformed.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // Empty text, an overflow such as "2147483648", or any trailing character as in "12x" gives no
    // value; a lone "+" is not stripped and fails too.
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

}  // namespace

// With MinWidth 1024 and MinHeight 768, a 1024*600 image is large unless BothDimensions is set,
// since only the width reaches its threshold.
bool IsLargeWallpaper(const TDisplayRules& rules, int width, int height) {
    const bool wide = width >= rules.MinWidth;
    const bool tall = height >= rules.MinHeight;
    return rules.BothDimensions ? wide && tall : wide || tall;
}

std::string GroupingText(const TDisplayRules& rules, int width, int height) {
    // A zero side marks an image whose size could not be read, such as "0*0".
    if (width == 0 || height == 0) return std::string(kGroupingNone);
    return std::string(IsLargeWallpaper(rules, width, height) ? kGroupingLarge : kGroupingSmall);
}

DisplayManner ChooseDisplayManner(const TDisplayRules& rules, int width, int height) {
    // The height check avoids dividing by zero; 1024*768 gives 1.3333 and is stretched, while
    // 1280*1024 gives 1.25 and is not.
    if (rules.StretchIfProportional && height != 0 &&
        std::fabs(static_cast<double>(width) / height - 4.0 / 3.0) < 0.001)
        return kStretched;
    if (rules.SeparateSmallLarge)
        return IsLargeWallpaper(rules, width, height) ? rules.LargeManner : rules.SmallManner;
    return rules.AllManner;
}

std::string DimensionsText(int width, int height) {
    return std::to_string(width) + "*" + std::to_string(height);
}

// "1024*768" gives 1024, 768; "1024*x" gives 1024, 0; "x*768" or "abc" gives 0, 0; "1*2*3" gives
// 1, 0 because "2*3" is no number.
Dimensions ParseDimensions(std::string_view text) {
    Dimensions result;
    const auto star = text.find('*');
    if (star == std::string_view::npos) return result;
    const auto width = ParseDecimal(text.substr(0, star));
    if (!width) return result;
    result.width = *width;
    result.height = ParseDecimal(text.substr(star + 1)).value_or(0);
    return result;
}

std::string InscriptionText(bool isAuto, bool append, std::string_view text) {
    if (isAuto) return std::string(kAutoText);
    std::string cell = append ? std::string(kAppendPrefix) : std::string();
    cell += text;
    return cell;
}

// "Auto" is tested before the prefix, and the text after "(Append) " may be empty.
InscriptionCell ParseInscription(std::string_view cell) {
    if (cell == kAutoText) return {true, false, {}};
    if (cell.starts_with(kAppendPrefix))
        return {false, true, std::string(cell.substr(kAppendPrefix.size()))};
    return {false, false, std::string(cell)};
}

// An unknown manner byte reaches the default and gives empty text.
std::string DisplayMannerText(bool isAuto, DisplayManner manner) {
    if (isAuto) return std::string(kAutoText);
    switch (manner) {
        case kCentered:
            return "Centered";
        case kTiled:
            return "Tiled";
        case kStretched:
            return "Stretched";
        case kZoomed:
            return "Zoomed";
        case kFitted:
            return "Fitted";
        default:
            return {};
    }
}

DisplayCell ParseDisplayManner(std::string_view cell) {
    if (cell == kAutoText) return {true, kCentered};
    if (cell == "Tiled") return {false, kTiled};
    if (cell == "Stretched") return {false, kStretched};
    if (cell == "Zoomed") return {false, kZoomed};
    if (cell == "Fitted") return {false, kFitted};
    return {false, kCentered};  // "Centered" and any unknown text
}

// "/a/b.jpg" gives "b.jpg"; a path without "/" is returned whole.
std::string_view FileNameOf(std::string_view path) {
    const auto slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string_view FolderOf(std::string_view path) {
    const auto slash = path.rfind('/');
    // "/a/b.jpg" gives "/a/" and "/x" gives "/", so folder plus name rebuilds the path.
    return slash == std::string_view::npos ? std::string_view{} : path.substr(0, slash + 1);
}

std::string FileTitleOf(std::string_view path) {
    const std::string_view name = FileNameOf(path);
    // Drops as many trailing characters as ExtensionOf finds in the file name.
    return std::string(name.substr(0, name.size() - ExtensionOf(name).size()));
}

}  // namespace papyra
