#pragma once

#include <cstddef>
#include <vector>

#include "common/LibraryEntry.h"

namespace papyra {

// The rows of a list with the library's cell layout, as the core sees them: the
// main window's list, traytool's hidden list and the search results each adapt
// their own rows to this, so loading and sorting live in one place.
class LibraryRows {
  public:
    virtual ~LibraryRows() = default;

    virtual std::size_t count() const = 0;
    virtual LibraryEntry entryAt(std::size_t index) const = 0;
    // Replaces caption, cells and icon of the row; the row keeps its place.
    virtual void replaceAt(std::size_t index, const LibraryEntry& entry) = 0;
    virtual void append(const LibraryEntry& entry) = 0;

    // Puts the rows in a new order: row i becomes the row that was at order[i]
    // (order is a permutation of 0..count()-1). The default goes through
    // replaceAt; a list whose rows carry more (selection, focus) overrides it
    // so that those move with their rows.
    virtual void reorder(const std::vector<std::size_t>& order);
};

// LibraryRows over a plain vector that the caller owns.
class VectorLibraryRows : public LibraryRows {
  public:
    explicit VectorLibraryRows(std::vector<LibraryEntry>& entries) : mEntries(entries) {}

    std::size_t count() const override { return mEntries.size(); }
    LibraryEntry entryAt(std::size_t index) const override { return mEntries.at(index); }
    void replaceAt(std::size_t index, const LibraryEntry& entry) override {
        mEntries.at(index) = entry;
    }
    void append(const LibraryEntry& entry) override { mEntries.push_back(entry); }
    void reorder(const std::vector<std::size_t>& order) override;

  private:
    std::vector<LibraryEntry>& mEntries;
};

}  // namespace papyra
