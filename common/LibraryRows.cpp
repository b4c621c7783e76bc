#include "common/LibraryRows.h"

#include <utility>

#include "platform/Error.h"

namespace papyra {

namespace {

void CheckPermutation(const std::vector<std::size_t>& order, std::size_t count) {
    if (order.size() != count) throw PapyraError("Row order does not match the number of rows");
    std::vector<bool> seen(count, false);
    for (const std::size_t i : order) {
        if (i >= count || seen[i]) throw PapyraError("Row order is not a permutation of the rows");
        seen[i] = true;
    }
}

}  // namespace

void LibraryRows::reorder(const std::vector<std::size_t>& order) {
    CheckPermutation(order, count());
    std::vector<LibraryEntry> old;
    old.reserve(order.size());
    for (std::size_t i = 0; i < order.size(); ++i) old.push_back(entryAt(i));
    for (std::size_t i = 0; i < order.size(); ++i) replaceAt(i, old[order[i]]);
}

void VectorLibraryRows::reorder(const std::vector<std::size_t>& order) {
    CheckPermutation(order, mEntries.size());
    std::vector<LibraryEntry> sorted;
    sorted.reserve(order.size());
    for (const std::size_t i : order) sorted.push_back(std::move(mEntries[i]));
    mEntries = std::move(sorted);
}

}  // namespace papyra
