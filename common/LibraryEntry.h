#pragma once

#include <array>
#include <string>

namespace papyra {

// Cell numbers of a library row; the caption (the Filename column) comes first.
enum LibraryCell : int {
    kCellDimensions = 0,
    kCellGrouping = 1,
    kCellColors = 2,
    kCellInscription = 3,
    kCellDisplay = 4,
    kCellPath = 5,
};
inline constexpr int kLibraryCellCount = 6;

// One row of a library list: the file name as caption, six cells in the fixed
// order above, and the icon number (0 unreadable, 1 bitmap, 2 JPEG), which is
// never stored in a library file.
struct LibraryEntry {
    std::string caption;
    std::array<std::string, kLibraryCellCount> cells;
    int icon = 0;

    // Path cell (folder with its trailing "/") followed by the file name.
    std::string fullPath() const { return cells[kCellPath] + caption; }

    friend bool operator==(const LibraryEntry&, const LibraryEntry&) = default;
};

}  // namespace papyra
