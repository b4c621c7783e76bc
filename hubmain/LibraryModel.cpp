/*
 * Keeps the library rows in one vector and tells the attached Qt views about changes, either at
 * once or, inside a batch, later. mShown counts the rows the view has been told about: rows
 * appended beyond it, and the changed range mChangedFirst..mChangedLast, are announced by
 * publishPending once no batch is open. A removal or a mid-list insertion inside a batch instead
 * starts a model reset, which silences every other announcement until the outermost endBatch ends
 * it and sets mShown to the full count. Outside batches, reorder is one layout change with
 * persistent indexes remapped, and a removal is announced per run of adjacent rows.
 */
#include "hubmain/LibraryModel.h"

#include <algorithm>

#include "platform/Error.h"
#include "platform/PrintableText.h"

namespace papyra::hub {

namespace {

// Above this many separate runs of rows, a removal resets the model instead of
// announcing every run.
constexpr std::size_t kMaxAnnouncedRuns = 64;

}  // namespace

LibraryModel::LibraryModel(QObject* parent) : QAbstractTableModel(parent) {}

const std::array<LibraryModel::ColumnLook, LibraryModel::kColumnCount>& LibraryModel::Columns() {
    static const std::array<ColumnLook, kColumnCount> columns{{
        {"Filename", 80, 60},
        {"Dimensions", 70, 70},
        {"Grouping", 60, 60},
        {"Colors", 60, 50},
        {"Inscription", 65, 65},
        {"Display", 60, 50},
        {"Path", 190, 50},
    }};
    return columns;
}

int LibraryModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(mShown);
}

int LibraryModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant LibraryModel::data(const QModelIndex& index, int role) const {
    // During a reset the view may still paint the rows it knew.
    const auto row = static_cast<std::size_t>(index.row());
    // Rows appended inside an open batch sit past mShown and are not served yet; the mRows bound
    // covers a reset in which rows were removed before the view has heard of it.
    if (!index.isValid() || row >= mShown || row >= mRows.size()) return {};
    const LibraryEntry& entry = mRows[row];
    const int column = index.column();
    if (role == Qt::DisplayRole) {
        const std::string& text =
            column == 0 ? entry.caption : entry.cells[static_cast<std::size_t>(column - 1)];
        // A bounded prefix: the view elides and shapes the whole text on every repaint.
        return QString::fromStdString(ShownText(text));
    }
    if (role == Qt::DecorationRole && column == 0) {
        // An out-of-range kind still gets an icon: -1 shows icon 0 and 5 shows icon 2.
        const int icon = std::clamp(entry.icon, 0, 2);
        return mIcons[static_cast<std::size_t>(icon)];
    }
    return {};
}

QVariant LibraryModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    if (section < 0 || section >= kColumnCount) return {};
    return QString::fromLatin1(Columns()[static_cast<std::size_t>(section)].caption);
}

Qt::ItemFlags LibraryModel::flags(const QModelIndex& index) const {
    // The invalid index is the empty area around the rows; making it drop-enabled lets the view
    // accept a drop below the last row.
    if (!index.isValid()) return Qt::ItemIsDropEnabled;
    // Captions are never edited in place.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
}

void LibraryModel::forEachRow(
    const std::function<void(std::size_t, const LibraryEntry&)>& visit) const {
    for (std::size_t i = 0; i < mRows.size(); ++i) visit(i, mRows[i]);
}

void LibraryModel::replaceAt(std::size_t index, const LibraryEntry& entry) {
    mRows.at(index) = entry;
    // During a reset, endResetModel reports every row. A row past mShown is reported later by the
    // insertion, so it gets no dataChanged of its own.
    if (mResetting || index >= mShown) return;
    if (mBatchDepth > 0) {
        // Changes only widen one range: changes at rows 7 and then 3 give 3..7, announced as one
        // dataChanged that also covers the untouched rows 4 to 6.
        mChangedFirst = std::min(mChangedFirst, index);
        mChangedLast = std::max(mChangedLast, index);
        return;
    }
    const int row = static_cast<int>(index);
    emit dataChanged(this->index(row, 0), this->index(row, kColumnCount - 1));
}

void LibraryModel::append(const LibraryEntry& entry) {
    mRows.push_back(entry);
    if (mBatchDepth == 0) publishPending();
}

void LibraryModel::beginBatch() {
    ++mBatchDepth;
}

void LibraryModel::endBatch() {
    // An endBatch without a matching beginBatch is ignored, and an inner endBatch only lowers the
    // depth.
    if (mBatchDepth == 0 || --mBatchDepth > 0) return;
    if (!mResetting) {
        publishPending();
        return;
    }
    mResetting = false;
    // mShown is set before endResetModel so that views re-reading the model get the full row
    // count.
    mShown = mRows.size();
    endResetModel();
}

void LibraryModel::resetWithinBatch() {
    // A second removal or insertion in the same batch starts no second reset, so beginResetModel
    // and endResetModel stay paired.
    if (mResetting) return;
    mResetting = true;
    forgetChanges();
    beginResetModel();
}

void LibraryModel::forgetChanges() {
    mChangedFirst = SIZE_MAX;
    mChangedLast = 0;
}

void LibraryModel::publishPending() {
    if (mResetting) return;
    if (mChangedFirst != SIZE_MAX) {
        // The range is clipped to the rows the view knows: mChangedLast 9 with mShown 5 gives last
        // 4, and rows 5 to 9 reach the view through the insertion below.
        const std::size_t last = mShown == 0 ? 0 : std::min(mChangedLast, mShown - 1);
        if (mShown > 0 && mChangedFirst <= last) {
            emit dataChanged(index(static_cast<int>(mChangedFirst), 0),
                             index(static_cast<int>(last), kColumnCount - 1));
        }
        forgetChanges();
    }
    if (mShown >= mRows.size()) return;
    // Everything appended since the last announcement goes out as one insertion of rows
    // mShown..size-1.
    beginInsertRows({}, static_cast<int>(mShown), static_cast<int>(mRows.size() - 1));
    mShown = mRows.size();
    endInsertRows();
}

void LibraryModel::reorder(const std::vector<std::size_t>& order) {
    // order[i] is the old row that ends up at position i.
    CheckPermutation(order, mRows.size());
    if (mResetting) {
        // The pending reset already tells views that every row changed, so no layout signals are
        // needed.
        VectorLibraryRows(mRows).reorder(order);
        return;
    }
    // Pending insertions go out first, so the persistent indexes remapped below only refer to rows
    // the view knows.
    publishPending();
    std::vector<int> newRowOf(order.size());
    for (std::size_t i = 0; i < order.size(); ++i) newRowOf[order[i]] = static_cast<int>(i);
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    VectorLibraryRows(mRows).reorder(order);
    // The persistent indexes still hold the old row numbers. For order {2,0,1}, newRowOf is
    // {1,2,0}, so a selected old row 0 becomes row 1.
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& index : before) {
        after.append(this->index(newRowOf[static_cast<std::size_t>(index.row())], index.column()));
    }
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void LibraryModel::removeRowSet(const std::vector<std::size_t>& rows) {
    CheckRowSet(rows, mRows.size());
    if (rows.empty()) return;
    if (mBatchDepth > 0) {
        // Inside a batch, a removal cannot be deferred like an append, so the whole batch becomes
        // one reset.
        resetWithinBatch();
        RemoveRowSetFrom(mRows, rows);
        return;
    }
    publishPending();
    // Runs of adjacent rows, last first, so earlier positions stay valid.
    std::vector<std::pair<std::size_t, std::size_t>> runs;
    // Run detection relies on ascending rows: {1,2,3,7,8} gives the runs (1,3) and (7,8).
    for (std::size_t i = 0; i < rows.size();) {
        std::size_t j = i;
        while (j + 1 < rows.size() && rows[j + 1] == rows[j] + 1) ++j;
        runs.emplace_back(rows[i], rows[j]);
        i = j + 1;
    }
    // The reset here happens at once and does not wait for a batch, because no batch is open.
    if (runs.size() > kMaxAnnouncedRuns) {
        beginResetModel();
        RemoveRowSetFrom(mRows, rows);
        mShown = mRows.size();
        endResetModel();
        return;
    }
    for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
        beginRemoveRows({}, static_cast<int>(run->first), static_cast<int>(run->second));
        mRows.erase(mRows.begin() + static_cast<std::ptrdiff_t>(run->first),
                    mRows.begin() + static_cast<std::ptrdiff_t>(run->second) + 1);
        // mShown is updated before endRemoveRows so that rowCount already agrees when views react.
        mShown = mRows.size();
        endRemoveRows();
    }
}

void LibraryModel::insertAt(std::size_t position, const std::vector<LibraryEntry>& entries) {
    CheckInsertPosition(position, mRows.size());
    if (entries.empty()) return;
    const auto at = mRows.begin() + static_cast<std::ptrdiff_t>(position);
    // An insertion at the end, or one during a reset, works like append: the new rows stay past
    // mShown until publishPending or the reset's end announces them.
    if (position == mRows.size() || mResetting) {
        mRows.insert(at, entries.begin(), entries.end());
        if (mBatchDepth == 0) publishPending();
        return;
    }
    // A mid-list insertion cannot be a deferred tail insertion, so inside a batch it turns the
    // batch into a reset.
    if (mBatchDepth > 0) {
        resetWithinBatch();
        mRows.insert(at, entries.begin(), entries.end());
        return;
    }
    publishPending();
    beginInsertRows({}, static_cast<int>(position),
                    static_cast<int>(position + entries.size() - 1));
    mRows.insert(at, entries.begin(), entries.end());
    mShown = mRows.size();
    endInsertRows();
}

void LibraryModel::clear() {
    forgetChanges();
    // mShown is left as it is; the outermost endBatch sets it to the new count of 0 when it ends
    // the reset.
    if (mResetting) {
        mRows.clear();
        return;
    }
    beginResetModel();
    mRows.clear();
    mShown = 0;
    endResetModel();
}

}  // namespace papyra::hub
