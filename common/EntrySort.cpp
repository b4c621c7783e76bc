#include "common/EntrySort.h"

#include <algorithm>
#include <numeric>

#include "common/CellTexts.h"

namespace papyra {

namespace {

unsigned char FoldLetter(char c) {
    const auto u = static_cast<unsigned char>(c);
    return (u >= 'a' && u <= 'z') ? static_cast<unsigned char>(u - 'a' + 'A') : u;
}

int Sign(long long difference) {
    return (difference > 0) - (difference < 0);
}

int GroupingRank(std::string_view text) {
    if (text == kGroupingNone) return 0;
    if (text == kGroupingSmall) return 1;
    return 2;
}

int ColorsRank(std::string_view text) {
    if (text == kColorsUnknown) return 0;
    if (text == kColors2) return 1;
    if (text == kColors16) return 2;
    if (text == kColors256) return 3;
    if (text == kColorsHigh) return 4;
    return 5;
}

}  // namespace

int CompareSortText(std::string_view a, std::string_view b) {
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        const int d = FoldLetter(a[i]) - FoldLetter(b[i]);
        if (d != 0) return d;
    }
    return Sign(static_cast<long long>(a.size()) - static_cast<long long>(b.size()));
}

int CompareEntries(const LibraryEntry& a, const LibraryEntry& b, int key) {
    switch (key) {
        case -1:
            return Sign(static_cast<long long>(a.icon) - b.icon);
        case 0:
            return CompareSortText(a.caption, b.caption);
        case 1: {
            const Dimensions da = ParseDimensions(a.cells[kCellDimensions]);
            const Dimensions db = ParseDimensions(b.cells[kCellDimensions]);
            if (da.width != db.width) return Sign(static_cast<long long>(da.width) - db.width);
            return Sign(static_cast<long long>(da.height) - db.height);
        }
        case 2:
            return GroupingRank(a.cells[kCellGrouping]) - GroupingRank(b.cells[kCellGrouping]);
        case 3:
            return ColorsRank(a.cells[kCellColors]) - ColorsRank(b.cells[kCellColors]);
        case 4:
        case 5:
        case 6:
            return CompareSortText(a.cells[key - 1], b.cells[key - 1]);
        case kSortKeyReverse:
            return 1;
        default:
            return 0;
    }
}

std::vector<std::size_t> SortOrder(const std::vector<LibraryEntry>& entries, int key) {
    std::vector<std::size_t> order(entries.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    if (key == kSortKeyReverse) {
        std::reverse(order.begin(), order.end());
        return order;
    }
    std::stable_sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) {
        return CompareEntries(entries[x], entries[y], key) < 0;
    });
    return order;
}

void SortRows(LibraryRows& rows, int key) {
    std::vector<LibraryEntry> entries;
    entries.reserve(rows.count());
    for (std::size_t i = 0; i < rows.count(); ++i) entries.push_back(rows.entryAt(i));
    rows.reorder(SortOrder(entries, key));
}

void SortEntries(std::vector<LibraryEntry>& entries, int key) {
    VectorLibraryRows rows(entries);
    rows.reorder(SortOrder(entries, key));
}

}  // namespace papyra
