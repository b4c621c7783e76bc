#pragma once

#include <QAbstractTableModel>
#include <QPointer>
#include <QVariant>
#include <functional>
#include <vector>

#include "hubmain/seekwell/SeekwellLinks.h"

class QItemSelectionModel;

namespace papyra {

// Column of the result list.
enum ResultColumn : int {
    kColumnFilename = 0,
    kColumnDimensions,
    kColumnGrouping,
    kColumnColors,
    kColumnPath,
    kResultColumnCount
};

// The sort key of CompareEntries for a result column: the column's index,
// except that the Path column compares the path.
int ResultColumnSortKey(int column);

// Seekwell's result list: rows appended as the search finds them, sorted by a
// column, read and marked by the add and remove workers. Rows appended inside
// a batch (RowBatch) are announced to the view with one insertion when the
// batch ends, so that a search of 100,000 files does not lay out the view
// 100,000 times. The selection is that of the view showing the model.
class SearchResultModel : public QAbstractTableModel, public ResultRows {
    Q_OBJECT
  public:
    explicit SearchResultModel(QObject* parent = nullptr);

    // The picture of an icon number (0..5) for the first column.
    void setIconProvider(std::function<QVariant(int icon)> provider);
    void setSelectionModel(QItemSelectionModel* selection);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    std::size_t count() const override { return mRows.size(); }
    LibraryEntry entryAt(std::size_t index) const override { return mRows.at(index); }
    void replaceAt(std::size_t index, const LibraryEntry& entry) override;
    void append(const LibraryEntry& entry) override;
    void reorder(const std::vector<std::size_t>& order) override;
    void beginBatch() override;
    void endBatch() override;
    bool isSelected(std::size_t index) const override;

    void clear();
    // Ascending by the column, stable; selected rows stay selected.
    void sortByColumn(int column);

  private:
    // Announces the rows appended since the last announcement.
    void publishPending();

    std::vector<LibraryEntry> mRows;
    // Rows the view knows of; the rest are appended inside an open batch.
    std::size_t mShown = 0;
    int mBatchDepth = 0;
    std::function<QVariant(int)> mIconProvider;
    QPointer<QItemSelectionModel> mSelection;
};

}  // namespace papyra
