#pragma once

#include <QAbstractTableModel>
#include <QIcon>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "common/LibraryEntry.h"
#include "common/LibraryRows.h"

namespace papyra::hub {

// The library as the main window's list holds it: the only copy of the rows,
// as a table model (column 0 the file name with the row's icon, then the six
// cells) and as LibraryRows for the core's load, save and sort. Whole batches
// are announced at once, so 100,000 rows load and sort without one signal per row.
class LibraryModel : public QAbstractTableModel, public LibraryRows {
    Q_OBJECT

  public:
    static constexpr int kColumnCount = 1 + kLibraryCellCount;

    explicit LibraryModel(QObject* parent = nullptr);

    // Icons of the three image kinds (unreadable, bitmap, JPEG).
    void setRowIcons(const std::array<QIcon, 3>& icons) { mIcons = icons; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    Qt::DropActions supportedDropActions() const override { return Qt::MoveAction; }

    // LibraryRows. Inside a batch, rows appended at the end reach the view as
    // one insertion and changed rows as one change when the outermost batch
    // ends; a batch that removes rows or inserts them elsewhere is one reset
    // of the model (views then forget their selection).
    std::size_t count() const override { return mRows.size(); }
    LibraryEntry entryAt(std::size_t index) const override { return mRows.at(index); }
    const LibraryEntry& rowAt(std::size_t index) const { return mRows.at(index); }
    void forEachRow(
        const std::function<void(std::size_t, const LibraryEntry&)>& visit) const override;
    void replaceAt(std::size_t index, const LibraryEntry& entry) override;
    void append(const LibraryEntry& entry) override;
    // Moves the rows as one layout change; selection and current row move with them.
    void reorder(const std::vector<std::size_t>& order) override;
    // Outside a batch, each run of adjacent rows is one removal (many runs: one reset).
    void removeRowSet(const std::vector<std::size_t>& rows) override;
    void insertAt(std::size_t position, const std::vector<LibraryEntry>& entries) override;
    void beginBatch() override;
    void endBatch() override;

    void clear();

    // Column captions, widths and minimum widths of the list.
    struct ColumnLook {
        const char* caption;
        int width;
        int minimumWidth;
    };
    static const std::array<ColumnLook, kColumnCount>& Columns();

  private:
    void publishPending();
    void forgetChanges();
    // Starts the reset that ends with the outermost batch.
    void resetWithinBatch();

    std::vector<LibraryEntry> mRows;
    // Rows the view knows of; the rest were appended inside a batch.
    std::size_t mShown = 0;
    int mBatchDepth = 0;
    // A reset began inside the batch: nothing else is announced until it ends.
    bool mResetting = false;
    // Rows changed inside a batch (none: SIZE_MAX), announced when it ends.
    std::size_t mChangedFirst = SIZE_MAX;
    std::size_t mChangedLast = 0;
    std::array<QIcon, 3> mIcons;
};

}  // namespace papyra::hub
