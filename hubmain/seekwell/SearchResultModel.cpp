/*
 * Holds every found row in mRows but tells the view only about the first mShown, so rows appended
 * inside a batch stay invisible until publishPending announces them in one insertion. Sorting goes
 * through the shared SortRows over the ResultRows interface, which ends in reorder; reorder
 * rewrites mRows and moves the persistent indexes, so the selection follows its rows. isSelected
 * reads the view's selection model, which may be absent.
 */
#include "hubmain/seekwell/SearchResultModel.h"

#include <QItemSelectionModel>

#include "common/EntrySort.h"
#include "platform/PrintableText.h"

namespace papyra {

int ResultColumnSortKey(int column) {
    constexpr int kPathCellKey = 6;  // keys 4..6 compare cells 3..5 as text
    // Column 2 (Grouping) gives key 2; column 4 (Path) gives key 6.
    return column == kColumnPath ? kPathCellKey : column;
}

SearchResultModel::SearchResultModel(QObject* parent) : QAbstractTableModel(parent) {}

void SearchResultModel::setIconProvider(std::function<QVariant(int)> provider) {
    mIconProvider = std::move(provider);
}

void SearchResultModel::setSelectionModel(QItemSelectionModel* selection) {
    mSelection = selection;
}

int SearchResultModel::rowCount(const QModelIndex& parent) const {
    // Reports mShown, not mRows.size(), so data() never serves a row the view has not been told
    // about.
    return parent.isValid() ? 0 : static_cast<int>(mShown);
}

int SearchResultModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kResultColumnCount;
}

QVariant SearchResultModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const LibraryEntry& row = mRows[static_cast<std::size_t>(index.row())];
    // Only the Filename column carries a picture, and only once an icon provider is set.
    if (role == Qt::DecorationRole && index.column() == kColumnFilename && mIconProvider)
        return mIconProvider(row.icon);
    if (role != Qt::DisplayRole) return {};
    switch (index.column()) {
        case kColumnFilename:
            return QString::fromStdString(ShownText(row.caption));
        case kColumnDimensions:
            return QString::fromStdString(ShownText(row.cells[kCellDimensions]));
        case kColumnGrouping:
            return QString::fromStdString(ShownText(row.cells[kCellGrouping]));
        case kColumnColors:
            return QString::fromStdString(ShownText(row.cells[kCellColors]));
        case kColumnPath:
            return QString::fromStdString(ShownText(row.cells[kCellPath]));
        default:
            return {};
    }
}

QVariant SearchResultModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    static const char* const kCaptions[kResultColumnCount] = {"Filename", "Dimensions", "Grouping",
                                                              "Colors", "Path"};
    return section >= 0 && section < kResultColumnCount ? QString(kCaptions[section]) : QVariant();
}

Qt::ItemFlags SearchResultModel::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

void SearchResultModel::replaceAt(std::size_t index, const LibraryEntry& entry) {
    mRows.at(index) = entry;
    // A row still pending needs no signal, because its later insertion shows the new content.
    if (index >= mShown) return;
    const int row = static_cast<int>(index);
    emit dataChanged(this->index(row, 0), this->index(row, kResultColumnCount - 1));
}

void SearchResultModel::append(const LibraryEntry& entry) {
    mRows.push_back(entry);
    if (mBatchDepth == 0) publishPending();
}

void SearchResultModel::beginBatch() {
    ++mBatchDepth;
}

void SearchResultModel::endBatch() {
    // A stray end at depth 0 is ignored, and nested batches publish only when the outermost one
    // ends. Begin, begin, three appends and end leave the rows pending; the second end inserts
    // rows 0..2 at once.
    if (mBatchDepth == 0 || --mBatchDepth > 0) return;
    publishPending();
}

void SearchResultModel::publishPending() {
    // With nothing pending, no empty insertion is signalled.
    if (mShown >= mRows.size()) return;
    beginInsertRows({}, static_cast<int>(mShown), static_cast<int>(mRows.size() - 1));
    mShown = mRows.size();
    endInsertRows();
}

void SearchResultModel::reorder(const std::vector<std::size_t>& order) {
    // The view must know every row before their persistent indexes move.
    publishPending();
    std::vector<LibraryEntry> sorted = mRows;
    VectorLibraryRows(sorted).reorder(order);  // refuses a bad order before any change
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    mRows = std::move(sorted);
    std::vector<int> newRowOf(order.size());
    // order[i] is the old position of new row i, so this inverts it: order {2,0,1} gives newRowOf
    // {1,2,0}.
    for (std::size_t i = 0; i < order.size(); ++i) newRowOf[order[i]] = static_cast<int>(i);
    const QModelIndexList persistent = persistentIndexList();
    QModelIndexList moved;
    moved.reserve(persistent.size());
    for (const QModelIndex& index : persistent)
        moved.push_back(
            this->index(newRowOf[static_cast<std::size_t>(index.row())], index.column()));
    changePersistentIndexList(persistent, moved);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

bool SearchResultModel::isSelected(std::size_t index) const {
    // Without a selection model, or for an index past the rows, the answer is false; only column 0
    // is asked.
    return mSelection && index < mRows.size() &&
           mSelection->isSelected(this->index(static_cast<int>(index), 0));
}

void SearchResultModel::clear() {
    // A reset rather than a row removal, so the view drops its rows and selection in one step.
    beginResetModel();
    mRows.clear();
    mShown = 0;
    endResetModel();
}

void SearchResultModel::sortByColumn(int column) {
    SortRows(*this, ResultColumnSortKey(column));
}

}  // namespace papyra
