/*
 * Fills a library row's descriptive cells from an inspection of its image file, turning an
 * inspection failure into the cells of an empty ImageInfo instead of an exception.
 * NewEntryFromFile first sets the Inscription and Display cells, which the refresh leaves alone,
 * and then delegates.
 */
#include "common/RefreshEntry.h"

#include <exception>

#include "common/CellTexts.h"

namespace papyra {

bool RefreshEntryFromFile(const std::string& fullPath, LibraryEntry& row,
                          const TDisplayRules& rules, int screenDepth) {
    ImageInfo info;
    bool readable = true;
    try {
        info = InspectImage(fullPath, screenDepth);
    } catch (const std::exception&) {
        // An empty ImageInfo gives width and height 0, so the Dimensions cell reads "0*0" and
        // Grouping and Colors get their unknown texts.
        info = ImageInfo{};
        readable = false;
    }
    row.caption = FileNameOf(fullPath);
    row.cells[kCellDimensions] = DimensionsText(info.width, info.height);
    // The icon takes the inspected kind only on success; an unreadable file shows kImageNone.
    row.icon = readable ? info.kind : kImageNone;
    row.cells[kCellGrouping] = GroupingText(rules, info.width, info.height);
    row.cells[kCellColors] = info.colors;
    row.cells[kCellPath] = FolderOf(fullPath);
    return readable;
}

LibraryEntry NewEntryFromFile(const std::string& fullPath, const TDisplayRules& rules,
                              bool* readable, int screenDepth) {
    LibraryEntry row;
    // These two cells must be set here because RefreshEntryFromFile never writes them.
    row.cells[kCellInscription] = InscriptionText(true, false, {});
    row.cells[kCellDisplay] = DisplayMannerText(true, kCentered);
    const bool inspected = RefreshEntryFromFile(fullPath, row, rules, screenDepth);
    if (readable) *readable = inspected;
    return row;
}

}  // namespace papyra
