#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "common/LibraryEntry.h"

namespace papyra {

// The rows of a list with the library's cell layout, as the core sees them: the
// main window's list, traytool's hidden list and the search results each adapt
// their own rows to this, so loading, sorting and editing live in one place.
class LibraryRows {
  public:
    virtual ~LibraryRows() = default;

    virtual std::size_t count() const = 0;
    virtual LibraryEntry entryAt(std::size_t index) const = 0;
    // Replaces caption, cells and icon of the row; the row keeps its place.
    virtual void replaceAt(std::size_t index, const LibraryEntry& entry) = 0;
    virtual void append(const LibraryEntry& entry) = 0;

    // Calls visit for every row in order. The default copies each row through
    // entryAt; a list that stores LibraryEntry values hands out references.
    virtual void forEachRow(
        const std::function<void(std::size_t index, const LibraryEntry& row)>& visit) const;

    // Puts the rows in a new order: row i becomes the row that was at order[i]
    // (order is a permutation of 0..count()-1). The default goes through
    // replaceAt; a list whose rows carry more (selection, focus) overrides it
    // so that those move with their rows.
    virtual void reorder(const std::vector<std::size_t>& order);

    // Removes the rows at the given positions, which must be ascending and
    // distinct (see CheckRowSet; PapyraError before any change otherwise). The
    // default refuses with PapyraError: a list that only grows (a printed
    // result list) keeps it.
    virtual void removeRowSet(const std::vector<std::size_t>& rows);
    // Puts the entries, in their order, before the row at `position` (count()
    // appends); PapyraError beyond count(). The default appends them and moves
    // them with one reorder, inside one batch.
    virtual void insertAt(std::size_t position, const std::vector<LibraryEntry>& entries);

    // A batch of changes (use RowBatch): a list behind a view may hold back its
    // announcements until the outermost batch ends and then announce them at
    // once. count() and the rows already show every change inside a batch. The
    // defaults do nothing.
    virtual void beginBatch() {}
    virtual void endBatch() {}
};

// Throws PapyraError unless rows are ascending, distinct positions below count.
void CheckRowSet(const std::vector<std::size_t>& rows, std::size_t count);

// The changes made while it lives form one batch of rows; it ends also when
// an error leaves the scope.
class RowBatch {
  public:
    explicit RowBatch(LibraryRows& rows) : mRows(rows) { mRows.beginBatch(); }
    ~RowBatch() { mRows.endBatch(); }
    RowBatch(const RowBatch&) = delete;
    RowBatch& operator=(const RowBatch&) = delete;

  private:
    LibraryRows& mRows;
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
    void forEachRow(
        const std::function<void(std::size_t, const LibraryEntry&)>& visit) const override;
    void reorder(const std::vector<std::size_t>& order) override;
    void removeRowSet(const std::vector<std::size_t>& rows) override;
    void insertAt(std::size_t position, const std::vector<LibraryEntry>& entries) override;

  private:
    std::vector<LibraryEntry>& mEntries;
};

// The helpers of the lists that store their rows in a vector: the same checks
// and moves as VectorLibraryRows, for a model that announces them itself.
void RemoveRowSetFrom(std::vector<LibraryEntry>& entries, const std::vector<std::size_t>& rows);
void CheckInsertPosition(std::size_t position, std::size_t count);
// The permutation order[i] = old row of new row i, checked; throws PapyraError
// unless order is a permutation of 0..count-1.
void CheckPermutation(const std::vector<std::size_t>& order, std::size_t count);

}  // namespace papyra
