#include "hubmain/seekwell/TThreadSearch.h"

#include <QStandardPaths>
#include <algorithm>
#include <exception>

#include "common/CellTexts.h"
#include "common/RefreshEntry.h"
#include "hubmain/seekwell/FolderListing.h"
#include "hubmain/seekwell/SearchMatching.h"
#include "hubmain/seekwell/UiHandOff.h"

namespace papyra {

TThreadSearch::TThreadSearch(const TSearchFlags& flags, const TDisplayRules& rules,
                             SeekwellLinks links)
    : mFlags(flags), mRules(rules), mLinks(std::move(links)) {
    mLinks.controls.setProgressVisible(true);
    mSnapshot = LibrarySnapshot(mLinks.library);
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (!dataHome.isEmpty()) mHomeTrash = dataHome.toStdString() + "/Trash/";
    start();
}

TThreadSearch::~TThreadSearch() {
    wait();
}

void TThreadSearch::run() {
    try {
        mFound = -1;
        bumpFoundCount(nullptr);
        if (mFlags.SearchDisks)
            scanFolder(mFlags.StartFolder, 0);
        else
            scanLibrary();
    } catch (...) {
        // The rows found so far stay; the end of the run follows.
    }
    try {
        // The rows still pending reach the list before the bar goes.
        handOff([this] { mLinks.controls.setProgressVisible(false); });
    } catch (...) {
    }
    mLinks.ui.post([done = mLinks.done] {
        if (done) done(SeekwellWorker::Search);
    });
}

// One synchronous hand-off: the progress bar's last reset and the steps taken
// since, the rows found since the last hand-off (in one batch of the result
// list, with the new count), then `change`.
void TThreadSearch::handOff(const std::function<void()>& change) {
    const std::optional<int> reset = std::exchange(mPendingReset, std::nullopt);
    const int steps = std::exchange(mPendingSteps, 0);
    std::vector<LibraryEntry> rows = std::exchange(mPendingRows, {});
    mRowsHandedOff += rows.size();
    const std::string foundText = std::to_string(mFound) + " found";
    mLastHandOff = std::chrono::steady_clock::now();
    mLinks.ui.run([&] {
        if (reset) mLinks.controls.resetProgress(*reset);
        if (steps > 0) mLinks.controls.stepProgressBy(steps);
        if (!rows.empty()) {
            const RowBatch batch(mLinks.results);
            for (const LibraryEntry& row : rows) mLinks.results.append(row);
            mLinks.controls.setFoundText(foundText);
        }
        if (change) change();
    });
}

void TThreadSearch::handOffWhenDue() {
    if (std::chrono::steady_clock::now() - mLastHandOff >= kHandOffSlice) handOff(nullptr);
}

// A wait for the UI thread per listed name or found row would cost more than
// the listing itself: steps and rows wait for the next hand-off, at the
// latest one slice.
void TThreadSearch::advanceProgress() {
    ++mPendingSteps;
    handOffWhenDue();
}

// Counts the row (when there is one) and queues it for the window; without a
// row (the start of the run) the count is shown at once.
void TThreadSearch::bumpFoundCount(const LibraryEntry* row) {
    ++mFound;
    if (!row) {
        const std::string text = std::to_string(mFound) + " found";
        handOff([&] { mLinks.controls.setFoundText(text); });
        return;
    }
    mPendingRows.push_back(*row);
    // The first rows show at once, then each batch may be as large as the
    // list already is (a few hand-offs in all), and waits at most one slice.
    if (mPendingRows.size() >= std::max<std::size_t>(1, mRowsHandedOff))
        handOff(nullptr);
    else
        handOffWhenDue();
}

void TThreadSearch::scanFolder(std::string folder, dev_t parentDevice) {
    if (!folder.ends_with('/')) folder += '/';
    if (IsPseudoFileSystemPath(folder) || folder == mHomeTrash) return;
    FolderListing listing(folder);
    if (!listing.isOpen()) return;
    if (listing.device() != parentDevice && listing.onPseudoFileSystem()) return;
    // A folder that is already open higher up (a bind mount of an ancestor)
    // would be scanned forever.
    const std::pair<dev_t, ino_t> identity{listing.device(), listing.inode()};
    for (const auto& open : mOpenFolders)
        if (open == identity) return;
    mOpenFolders.push_back(identity);
    struct Closing {
        std::vector<std::pair<dev_t, ino_t>>& open;
        ~Closing() { open.pop_back(); }
    } closing{mOpenFolders};

    // The bar restarts for this folder with the next hand-off: a wait for the
    // UI thread per folder would cost more than a small folder's scan.
    mPendingReset = listing.countEntries();
    mPendingSteps = 0;
    handOffWhenDue();
    ListedEntry entry;
    while (listing.next(entry)) {
        if (stopped()) return;
        advanceProgress();
        const std::string_view name = entry.name;
        switch (entry.kind) {
            case ListedKind::Folder:
                if (mFlags.SubFolders && name != "." && name != ".." &&
                    (mFlags.HiddenFolders || !IsHiddenName(name)) &&
                    !IsNeverEnteredFolderName(name)) {
                    try {
                        scanFolder(folder + entry.name, listing.device());
                    } catch (const std::exception&) {
                        // A failure inside the descent is ignored.
                    }
                }
                break;
            case ListedKind::LinkToFolder:
                break;
            case ListedKind::File:
                if (MatchesPart(mFlags.FileNamePart, name)) testAndAddFile(folder + entry.name);
                break;
        }
    }
}

void TThreadSearch::scanLibrary() {
    std::size_t count = 0;
    handOff([&] {
        count = mLinks.library.count();
        mLinks.controls.resetProgress(static_cast<int>(count));
    });
    const bool anyDisplay = EqualsFolded(mFlags.DisplayFilter, kAnyDisplay);
    // The rows are read a block at a time, each block in one hand-off (which
    // also takes the rows found meanwhile), not one wait per row.
    std::vector<LibraryEntry> block;
    std::size_t blockStart = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (stopped()) return;
        advanceProgress();
        if (i == blockStart + block.size()) {
            blockStart = i;
            block.clear();
            handOff([&] {
                const std::size_t end = std::min(count, i + kLibraryBlock);
                for (std::size_t j = i; j < end; ++j) block.push_back(mLinks.library.entryAt(j));
            });
            if (block.empty()) return;  // the list is shorter than it was
        }
        const LibraryEntry& entry = block[i - blockStart];
        if (!MatchesPart(mFlags.LibraryNamePart, entry.caption)) continue;
        if (!MatchesPart(mFlags.InscriptionPart, entry.cells[kCellInscription])) continue;
        if (!anyDisplay && !EqualsFolded(entry.cells[kCellDisplay], mFlags.DisplayFilter)) continue;
        testAndAddFile(entry.fullPath());
    }
}

// Inspects the file and appends a row when it passes every filter, in the
// order: validity, format, width, height, grouping.
void TThreadSearch::testAndAddFile(const std::string& fullPath) {
    LibraryEntry row;
    const bool valid = RefreshEntryFromFile(fullPath, row, mRules);
    if (mFlags.ValidityFilter == kValidOnly && !valid) return;
    if (mFlags.ValidityFilter == kInvalidOnly && valid) return;
    const ImageKind kind = ImageKindOf(fullPath);
    if (!PassesFormatFilter(mFlags.FormatFilter, kind)) return;
    const Dimensions size = ParseDimensions(row.cells[kCellDimensions]);
    if (!PassesSizeTest(mFlags.WidthTest, size.width, mFlags.WidthValue)) return;
    if (!PassesSizeTest(mFlags.HeightTest, size.height, mFlags.HeightValue)) return;
    const std::string& grouping = row.cells[kCellGrouping];
    if (mFlags.GroupingFilter == kLargeOnly && grouping != kGroupingLarge) return;
    if (mFlags.GroupingFilter == kSmallOnly && grouping != kGroupingSmall) return;
    row.icon = ResultIcon(valid, kind, mSnapshot.contains(fullPath));
    bumpFoundCount(&row);
}

}  // namespace papyra
