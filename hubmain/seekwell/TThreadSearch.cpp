#include "hubmain/seekwell/TThreadSearch.h"

#include <QStandardPaths>
#include <exception>

#include "common/CellTexts.h"
#include "hubmain/seekwell/FolderListing.h"
#include "hubmain/seekwell/SearchMatching.h"
#include "hubmain/seekwell/UiHandOff.h"
#include "platform/ImageFile.h"
#include "platform/MessageNumbers.h"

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
        mLinks.ui.run([this] { mLinks.controls.setProgressVisible(false); });
    } catch (...) {
    }
    mLinks.ui.post([done = mLinks.done] {
        if (done) done(WM_SEARCHDONE);
    });
}

// Appends the row (when there is one) and shows the new count in one step.
void TThreadSearch::bumpFoundCount(const LibraryEntry* row) {
    const std::string text = std::to_string(mFound + 1) + " found";
    mLinks.ui.run([&] {
        if (row) mLinks.results.append(*row);
        mLinks.controls.setFoundText(text);
    });
    ++mFound;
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

    const int count = listing.countEntries();
    mLinks.ui.run([&] { mLinks.controls.resetProgress(count); });
    ListedEntry entry;
    while (listing.next(entry)) {
        if (stopped()) return;
        mLinks.ui.run([this] { mLinks.controls.stepProgress(); });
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
            case ListedKind::RegularFile:
            case ListedKind::OtherFile:
                if (MatchesPart(mFlags.FileNamePart, name))
                    testAndAddFile(folder + entry.name, entry.kind == ListedKind::RegularFile);
                break;
        }
    }
}

void TThreadSearch::scanLibrary() {
    std::size_t count = 0;
    mLinks.ui.run([&] {
        count = mLinks.library.count();
        mLinks.controls.resetProgress(static_cast<int>(count));
    });
    const bool anyDisplay = EqualsFolded(mFlags.DisplayFilter, kAnyDisplay);
    for (std::size_t i = 0; i < count; ++i) {
        if (stopped()) return;
        LibraryEntry entry;
        mLinks.ui.run([&] {
            mLinks.controls.stepProgress();
            entry = mLinks.library.entryAt(i);
        });
        if (!MatchesPart(mFlags.LibraryNamePart, entry.caption)) continue;
        if (!MatchesPart(mFlags.InscriptionPart, entry.cells[kCellInscription])) continue;
        if (!anyDisplay && !EqualsFolded(entry.cells[kCellDisplay], mFlags.DisplayFilter)) continue;
        const std::string fullPath = entry.fullPath();
        testAndAddFile(fullPath, IsRegularFile(fullPath));
    }
}

// Inspects the file and appends a row when it passes every filter, in the
// order: validity, format, width, height, grouping. A file that is not a
// regular file is never opened (a pipe would block) and counts as unreadable.
void TThreadSearch::testAndAddFile(const std::string& fullPath, bool readable) {
    ImageInfo info;
    info.kind = ImageKindOf(fullPath);
    bool valid = false;
    if (readable) {
        try {
            info = InspectImage(fullPath);
            valid = true;
        } catch (const std::exception&) {
            info = ImageInfo{};
            info.kind = ImageKindOf(fullPath);
        }
    }
    if (mFlags.ValidityFilter == kValidOnly && !valid) return;
    if (mFlags.ValidityFilter == kInvalidOnly && valid) return;
    if (!PassesFormatFilter(mFlags.FormatFilter, info.kind)) return;
    if (!PassesSizeTest(mFlags.WidthTest, info.width, mFlags.WidthValue)) return;
    if (!PassesSizeTest(mFlags.HeightTest, info.height, mFlags.HeightValue)) return;
    const std::string grouping = GroupingText(mRules, info.width, info.height);
    if (mFlags.GroupingFilter == kLargeOnly && grouping != kGroupingLarge) return;
    if (mFlags.GroupingFilter == kSmallOnly && grouping != kGroupingSmall) return;

    LibraryEntry row;
    row.caption = std::string(FileNameOf(fullPath));
    row.cells[kCellDimensions] = DimensionsText(info.width, info.height);
    row.cells[kCellGrouping] = grouping;
    row.cells[kCellColors] = info.colors;
    row.cells[kCellPath] = std::string(FolderOf(fullPath));
    row.icon = ResultIcon(valid, info.kind, mSnapshot.contains(fullPath));
    bumpFoundCount(&row);
}

}  // namespace papyra
