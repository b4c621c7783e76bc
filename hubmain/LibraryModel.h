#pragma once

#include <QAbstractTableModel>
#include <QIcon>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/LibraryEntry.h"
#include "common/LibraryRows.h"

namespace papyra {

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

    // LibraryRows. Rows appended inside a batch appear in the model when the
    // outermost batch ends, as one insertion.
    std::size_t count() const override { return mRows.size(); }
    LibraryEntry entryAt(std::size_t index) const override { return mRows.at(index); }
    const LibraryEntry& rowAt(std::size_t index) const { return mRows.at(index); }
    // Every row, the ones of an unfinished batch included.
    const std::vector<LibraryEntry>& rows() const { return mRows; }
    void replaceAt(std::size_t index, const LibraryEntry& entry) override;
    void append(const LibraryEntry& entry) override;
    // Moves the rows as one layout change; selection and current row move with them.
    void reorder(const std::vector<std::size_t>& order) override;

    void beginBatch();
    void endBatch();

    // Removes the rows at the given ascending, distinct positions.
    void removeRowSet(const std::vector<std::size_t>& rows);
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

    std::vector<LibraryEntry> mRows;
    // Rows the view knows of; the rest were appended inside a batch.
    std::size_t mShown = 0;
    int mBatchDepth = 0;
    // Rows changed inside a batch, announced when it ends.
    bool mChangedAny = false;
    std::size_t mChangedFirst = SIZE_MAX;
    std::size_t mChangedLast = 0;
    std::array<QIcon, 3> mIcons;
};

}  // namespace papyra
