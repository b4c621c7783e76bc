/*
 * Checks and default behaviour for LibraryRows, plus the vector-backed overrides. The defaults
 * build reorder, insertAt and forEachRow only from count, entryAt, replaceAt and append, so any
 * list that adapts its rows gets them. Every check throws PapyraError before a row changes.
 */
#include "common/LibraryRows.h"

#include <numeric>
#include <utility>

#include "platform/Error.h"

namespace papyra {

// The seen flags reject an index that is out of range or repeated. Together with the size test,
// that proves order is a permutation.
void CheckPermutation(const std::vector<std::size_t>& order, std::size_t count) {
    if (order.size() != count) throw PapyraError("Row order does not match the number of rows");
    std::vector<bool> seen(count, false);
    for (const std::size_t i : order) {
        if (i >= count || seen[i]) throw PapyraError("Row order is not a permutation of the rows");
        seen[i] = true;
    }
}

void CheckRowSet(const std::vector<std::size_t>& rows, std::size_t count) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Strict ascent rules out duplicates. An empty set passes.
        if (rows[i] >= count || (i > 0 && rows[i] <= rows[i - 1]))
            throw PapyraError("Rows to remove are not ascending row numbers of the list");
    }
}

void CheckInsertPosition(std::size_t position, std::size_t count) {
    if (position > count) throw PapyraError("Insert position lies beyond the last row");
}

void RemoveRowSetFrom(std::vector<LibraryEntry>& entries, const std::vector<std::size_t>& rows) {
    CheckRowSet(rows, entries.size());
    if (rows.empty()) return;
    // Compacts in place. Rows before the first dropped one stay put, and kept is the write index.
    // Example: five entries with rows {1,3}: i=2 moves to 1, i=4 moves to 2, and resize leaves 3.
    std::size_t kept = rows.front();
    std::size_t next = 0;  // the next row of `rows` to drop
    for (std::size_t i = kept; i < entries.size(); ++i) {
        if (next < rows.size() && rows[next] == i) {
            ++next;
            continue;
        }
        entries[kept++] = std::move(entries[i]);
    }
    entries.resize(kept);
}

void LibraryRows::forEachRow(
    const std::function<void(std::size_t, const LibraryEntry&)>& visit) const {
    const std::size_t n = count();
    for (std::size_t i = 0; i < n; ++i) visit(i, entryAt(i));
}

void LibraryRows::reorder(const std::vector<std::size_t>& order) {
    CheckPermutation(order, count());
    // Copies every row first, because replaceAt overwrites rows that later order[i] values still
    // point to.
    std::vector<LibraryEntry> old;
    old.reserve(order.size());
    for (std::size_t i = 0; i < order.size(); ++i) old.push_back(entryAt(i));
    for (std::size_t i = 0; i < order.size(); ++i) replaceAt(i, old[order[i]]);
}

void LibraryRows::removeRowSet(const std::vector<std::size_t>& rows) {
    CheckRowSet(rows, count());
    if (!rows.empty()) throw PapyraError("This list cannot remove rows");
}

void LibraryRows::insertAt(std::size_t position, const std::vector<LibraryEntry>& entries) {
    const std::size_t before = count();
    CheckInsertPosition(position, before);
    if (entries.empty()) return;
    // Keeps the appends and the reorder in one batch, so a view announces them together.
    const RowBatch batch(*this);
    for (const LibraryEntry& entry : entries) append(entry);
    if (position == before) return;
    // The rows before position, the new rows, then the rest.
    std::vector<std::size_t> order(before + entries.size());
    const auto newFirst = order.begin() + static_cast<std::ptrdiff_t>(position);
    const auto newEnd = newFirst + static_cast<std::ptrdiff_t>(entries.size());
    std::iota(order.begin(), newFirst, std::size_t{0});
    std::iota(newFirst, newEnd, before);
    std::iota(newEnd, order.end(), position);
    reorder(order);
}

void VectorLibraryRows::forEachRow(
    const std::function<void(std::size_t, const LibraryEntry&)>& visit) const {
    for (std::size_t i = 0; i < mEntries.size(); ++i) visit(i, mEntries[i]);
}

void VectorLibraryRows::reorder(const std::vector<std::size_t>& order) {
    CheckPermutation(order, mEntries.size());
    std::vector<LibraryEntry> sorted;
    sorted.reserve(order.size());
    // Moves rather than copies. Each source index occurs once, so no moved-from entry is read
    // again.
    for (const std::size_t i : order) sorted.push_back(std::move(mEntries[i]));
    mEntries = std::move(sorted);
}

void VectorLibraryRows::removeRowSet(const std::vector<std::size_t>& rows) {
    RemoveRowSetFrom(mEntries, rows);
}

void VectorLibraryRows::insertAt(std::size_t position, const std::vector<LibraryEntry>& entries) {
    CheckInsertPosition(position, mEntries.size());
    // The position check comes first because an iterator past end() is invalid. position == size
    // appends.
    mEntries.insert(mEntries.begin() + static_cast<std::ptrdiff_t>(position), entries.begin(),
                    entries.end());
}

}  // namespace papyra
