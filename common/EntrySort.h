#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "common/LibraryEntry.h"
#include "common/LibraryRows.h"

namespace papyra {

// Sort keys: -1 image format (icon), 0 caption, 1 dimensions, 2 grouping,
// 3 colours, 4..6 cells 3..5 as text, 7 reverse the present order.
inline constexpr int kSortKeyFirst = -1;
inline constexpr int kSortKeyReverse = 7;

// Texts compared byte by byte after folding a-z to A-Z (no other folding, no
// locale); a prefix sorts first. Negative, zero or positive.
int CompareSortText(std::string_view a, std::string_view b);

// Negative when a sorts before b under key, 0 when equal, positive after. Reads
// only caption, icon and cells by number, so any list with the library's cell
// layout can use it. Key 7 always answers positive; any other key answers 0.
int CompareEntries(const LibraryEntry& a, const LibraryEntry& b, int key);

// The stable ascending order of entries under key as old row numbers (row i
// of the sorted list is entries[order[i]]). Key 7 gives the present order
// reversed.
std::vector<std::size_t> SortOrder(const std::vector<LibraryEntry>& entries, int key);

// Sorts rows with SortOrder; the rows move unchanged (see LibraryRows::reorder).
void SortRows(LibraryRows& rows, int key);
void SortEntries(std::vector<LibraryEntry>& entries, int key);

}  // namespace papyra
