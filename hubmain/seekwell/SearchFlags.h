#pragma once

#include <cstdint>
#include <string>

namespace papyra {

// Codes of the search criteria: the item positions of the window's lists.
enum FormatFilterCode : std::uint8_t { kFormatAll = 0, kFormatBitmap = 1, kFormatJpeg = 2 };
enum ValidityFilterCode : std::uint8_t { kValidityAll = 0, kValidOnly = 1, kInvalidOnly = 2 };
enum SizeTestCode : std::uint8_t { kAtLeast = 0, kExactly = 1, kAtMost = 2, kIgnoreSize = 3 };
enum GroupingFilterCode : std::uint8_t { kGroupingAll = 0, kLargeOnly = 1, kSmallOnly = 2 };

inline constexpr const char* kAnyDisplay = "Any";

// The criteria of one search, filled from the search window's controls. A disk
// search uses the name part, sub-folder, hidden-folder and start-folder fields;
// a library search the library name, inscription and display fields; both use
// the filters.
struct TSearchFlags {
    bool SearchDisks = true;
    std::uint8_t FormatFilter = kFormatAll;
    std::uint8_t ValidityFilter = kValidityAll;
    std::uint8_t WidthTest = kIgnoreSize;
    std::uint8_t HeightTest = kIgnoreSize;
    std::uint8_t GroupingFilter = kGroupingAll;
    std::int32_t WidthValue = 0;
    std::int32_t HeightValue = 0;
    std::string FileNamePart;
    bool SubFolders = true;
    bool HiddenFolders = true;
    std::string StartFolder;
    std::string LibraryNamePart;
    std::string InscriptionPart;
    std::string DisplayFilter = kAnyDisplay;
};

}  // namespace papyra
