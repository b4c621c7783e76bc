#include "hubmain/seekwell/TThreadLibraryPass.h"

#include "common/CellTexts.h"
#include "common/LibraryFile.h"
#include "hubmain/seekwell/UiHandOff.h"
#include "platform/Error.h"
#include "platform/MessageNumbers.h"

namespace papyra {

TThreadLibraryPass::TThreadLibraryPass(SeekwellLinks links, PassMode mode,
                                       std::uint32_t doneMessage)
    : mLinks(std::move(links)), mMode(mode), mDoneMessage(doneMessage) {
    mLinks.controls.resetProgress(static_cast<int>(mLinks.results.count()));
    mLinks.controls.setProgressVisible(true);
}

TThreadLibraryPass::~TThreadLibraryPass() {
    wait();
}

void TThreadLibraryPass::run() {
    try {
        pass();
    } catch (...) {
        // The rows handled so far keep their changes; the end of the run follows.
    }
    try {
        if (mLinks.libraryChanged) mLinks.ui.run(mLinks.libraryChanged);
    } catch (...) {
    }
    try {
        mLinks.ui.run([this] { mLinks.controls.setProgressVisible(false); });
    } catch (...) {
    }
    mLinks.ui.post([done = mLinks.done, message = mDoneMessage] {
        if (done) done(message);
    });
}

void TThreadLibraryPass::pass() {
    // The library list announces the pass's changes once, when it ends.
    mLinks.ui.run([this] { mLinks.library.beginBatch(); });
    struct EndBatch {
        SeekwellLinks& links;
        ~EndBatch() {
            try {
                links.ui.run([this] { links.library.endBatch(); });
            } catch (...) {
            }
        }
    } endBatch{mLinks};

    for (std::size_t i = 0;; ++i) {
        bool more = false;
        bool selected = false;
        LibraryEntry row;
        mLinks.ui.run([&] {
            more = i < mLinks.results.count();
            if (!more) return;
            mLinks.controls.stepProgress();
            row = mLinks.results.entryAt(i);
            selected = mLinks.results.isSelected(i);
        });
        if (!more) return;
        if (!wantsRow(row.icon)) continue;
        if (mMode == PassMode::Highlighted && !selected) continue;
        handleRow(i, row);
    }
}

TThreadAdd::TThreadAdd(SeekwellLinks links, PassMode mode)
    : TThreadLibraryPass(std::move(links), mode, WM_ADDDONE) {
    start();
}

void TThreadAdd::handleRow(std::size_t index, LibraryEntry& row) {
    try {
        // A name the library file cannot hold would make every later save fail.
        CheckLibraryFileName(row.fullPath());
    } catch (const PapyraError&) {
        return;  // not added; the row keeps its icon
    }
    LibraryEntry entry = row;
    entry.icon = row.icon / 2;
    entry.cells[kCellInscription] = std::string(kAutoText);
    entry.cells[kCellDisplay] = std::string(kAutoText);
    row.icon += 1;
    mLinks.ui.run([&] {
        mLinks.library.append(entry);
        mLinks.results.replaceAt(index, row);
    });
}

TThreadRemove::TThreadRemove(SeekwellLinks links, PassMode mode)
    : TThreadLibraryPass(std::move(links), mode, WM_REMOVEDONE) {
    mSnapshot = LibrarySnapshot(mLinks.library);
    start();
}

void TThreadRemove::handleRow(std::size_t index, LibraryEntry& row) {
    const auto position = mSnapshot.find(row.fullPath());
    if (!position) return;
    row.icon -= 1;
    mLinks.ui.run([&] {
        mLinks.library.removeRowSet({*position});
        mLinks.results.replaceAt(index, row);
    });
    mSnapshot.erase(*position);
}

}  // namespace papyra
