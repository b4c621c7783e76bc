#pragma once

#include <string>
#include <string_view>

#include "common/Settings.h"

namespace papyra {

// The texts shown in a library entry's cells and the values behind them. All
// of these are total: malformed text gives the documented fallback, never an
// exception. Cell texts are compared exactly, with case. Every function here,
// grouping included, is reentrant: worker threads may call them.

inline constexpr std::string_view kAutoText = "Auto";
inline constexpr std::string_view kAppendPrefix = "(Append) ";

inline constexpr std::string_view kGroupingLarge = "Large";
inline constexpr std::string_view kGroupingSmall = "Small";
inline constexpr std::string_view kGroupingNone = "N/A";

inline constexpr std::string_view kColors2 = "2 colors";
inline constexpr std::string_view kColors16 = "16 colors";
inline constexpr std::string_view kColors256 = "256 colors";
inline constexpr std::string_view kColorsHigh = "Highcolor";
inline constexpr std::string_view kColorsTrue = "Truecolor";
inline constexpr std::string_view kColorsUnknown = "Unknown";

inline constexpr std::string_view kUnreadableDimensions = "0*0";

// Large when width and height (BothDimensions) or either of them reach the
// thresholds; a value equal to its threshold counts.
bool IsLargeWallpaper(const TDisplayRules& rules, int width, int height);

// "N/A" when width or height is 0, else "Large" or "Small".
std::string GroupingText(const TDisplayRules& rules, int width, int height);

// Stretched for a 4:3 image when StretchIfProportional is set; else the large
// or small manner when SeparateSmallLarge is set; else AllManner. Manner bytes
// are returned as stored.
DisplayManner ChooseDisplayManner(const TDisplayRules& rules, int width, int height);

struct Dimensions {
    int width = 0;
    int height = 0;
    friend bool operator==(const Dimensions&, const Dimensions&) = default;
};

// "width*height", for example "1024*768".
std::string DimensionsText(int width, int height);
// Splits at the first "*". No "*" or a bad width gives 0, 0; a bad height
// gives the width and 0.
Dimensions ParseDimensions(std::string_view text);

struct InscriptionCell {
    bool isAuto = false;
    bool append = false;
    std::string text;
    friend bool operator==(const InscriptionCell&, const InscriptionCell&) = default;
};

// "Auto"; or the text, after "(Append) " when append is set.
std::string InscriptionText(bool isAuto, bool append, std::string_view text);
InscriptionCell ParseInscription(std::string_view cell);

struct DisplayCell {
    bool isAuto = false;
    DisplayManner manner = kCentered;
    friend bool operator==(const DisplayCell&, const DisplayCell&) = default;
};

// "Auto", "Centered", "Tiled", "Stretched", "Zoomed", "Fitted"; empty for an
// unknown manner byte.
std::string DisplayMannerText(bool isAuto, DisplayManner manner);
// The manner's name as lists show it: DisplayMannerText without "Auto".
inline std::string MannerName(DisplayManner manner) {
    return DisplayMannerText(false, manner);
}
// Any text other than the six gives Centered, not automatic.
DisplayCell ParseDisplayManner(std::string_view cell);

// Parts of a path split at the last "/": the file name, and the folder with its
// trailing "/" (empty when the path has no "/").
std::string_view FileNameOf(std::string_view path);
std::string_view FolderOf(std::string_view path);
// The file name without its extension (see ExtensionOf): "/a/photo.final.jpg"
// gives "photo.final"; a name without a dot is returned whole.
std::string FileTitleOf(std::string_view path);

}  // namespace papyra
