/*
 * Runs an add or remove pass over the result list on a worker thread. The base pass reads result
 * rows a block at a time inside one synchronous UI hand-off. That hand-off first applies the
 * changes the subclass left pending from the block before. Back on the worker, it calls handleRow
 * for each row that the icon test and the mode select. TThreadAdd queues library entries and
 * marked result rows for the next hand-off. TThreadRemove changes both lists in a hand-off of its
 * own per row and erases the row from its library snapshot. The library list stays in one batch
 * for the whole pass.
 */
#include "hubmain/seekwell/TThreadLibraryPass.h"

#include <algorithm>
#include <utility>

#include "common/CellTexts.h"
#include "common/LibraryFile.h"
#include "hubmain/seekwell/UiHandOff.h"
#include "platform/Error.h"

namespace papyra {

TThreadLibraryPass::TThreadLibraryPass(SeekwellLinks links, PassMode mode, SeekwellWorker kind)
    : mLinks(std::move(links)), mMode(mode), mKind(kind) {
    // The bar's range is the result count at construction; the pass then steps it by each block's
    // size.
    mLinks.controls.resetProgress(static_cast<int>(mLinks.results.count()));
    mLinks.controls.setProgressVisible(true);
}

TThreadLibraryPass::~TThreadLibraryPass() {
    // Joins here, before mLinks is destroyed, because run reads it up to its last post.
    wait();
}

void TThreadLibraryPass::run() {
    try {
        pass();
    } catch (...) {
        // The rows handled so far keep their changes; the end of the run follows.
    }
    try {
        // The state update runs synchronously even after a failed pass, and before the bar is
        // hidden.
        if (mLinks.libraryChanged) mLinks.ui.run(mLinks.libraryChanged);
    } catch (...) {
    }
    try {
        mLinks.ui.run([this] { mLinks.controls.setProgressVisible(false); });
    } catch (...) {
    }
    // done and kind are captured by value, not through this, so the posted step never touches the
    // pass object.
    mLinks.ui.post([done = mLinks.done, kind = mKind] {
        if (done) done(kind);
    });
}

void TThreadLibraryPass::pass() {
    // The library list announces the pass's changes once, when it ends.
    mLinks.ui.run([this] { mLinks.library.beginBatch(); });
    // Its destructor runs on a normal return and on an exception out of the loop, so the last
    // block's pending changes are applied and the batch closed either way; each step catches its
    // own failure so the next still runs.
    struct EndBatch {
        TThreadLibraryPass& pass;
        ~EndBatch() {
            try {
                pass.mLinks.ui.run([this] { pass.applyPending(); });
            } catch (...) {
            }
            try {
                pass.mLinks.ui.run([this] { pass.mLinks.library.endBatch(); });
            } catch (...) {
            }
        }
    } endBatch{*this};

    // A block of result rows, with their selection, per hand-off (which also
    // carries out the changes of the block before).
    struct Read {
        LibraryEntry row;
        bool selected = false;
    };
    std::vector<Read> block;
    // With 600 rows, blocks start at 0, 256 and 512 (88 rows); at 600 the hand-off applies the
    // last pending changes and reads nothing, which ends the pass.
    for (std::size_t start = 0;; start += block.size()) {
        block.clear();
        mLinks.ui.run([&] {
            applyPending();
            // The count is read again in each hand-off, so a result list that shrank ends the pass
            // early.
            const std::size_t end = std::min(mLinks.results.count(), start + kBlockRows);
            for (std::size_t i = start; i < end; ++i)
                block.push_back({mLinks.results.entryAt(i), mLinks.results.isSelected(i)});
            // Every row read counts as a step, including rows skipped below.
            mLinks.controls.stepProgressBy(static_cast<int>(block.size()));
        });
        if (block.empty()) return;
        for (std::size_t j = 0; j < block.size(); ++j) {
            LibraryEntry& row = block[j].row;
            if (!wantsRow(row.icon)) continue;
            // The selection is the one read in this block's hand-off.
            if (mMode == PassMode::Highlighted && !block[j].selected) continue;
            handleRow(start + j, row);
        }
    }
}

TThreadAdd::TThreadAdd(SeekwellLinks links, PassMode mode)
    : TThreadLibraryPass(std::move(links), mode, SeekwellWorker::Add) {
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
    // Result icons are even for rows not in the library and odd for rows in it, and the library
    // icon is half the result icon: result 4 gives library icon 2 and the marked result row 5.
    entry.icon = row.icon / 2;
    entry.cells[kCellInscription] = std::string(kAutoText);
    entry.cells[kCellDisplay] = std::string(kAutoText);
    row.icon += 1;
    // The row is stored after its mark, so replaceAt writes the marked row at the next hand-off.
    mPending.push_back({std::move(entry), index, row});
}

void TThreadAdd::applyPending() {
    // Taking the queue leaves it empty, so each entry is applied at most once.
    const std::vector<Added> pending = std::exchange(mPending, {});
    for (const Added& added : pending) {
        mLinks.library.append(added.entry);
        mLinks.results.replaceAt(added.index, added.marked);
    }
}

TThreadRemove::TThreadRemove(SeekwellLinks links, PassMode mode)
    : TThreadLibraryPass(std::move(links), mode, SeekwellWorker::Remove) {
    // The snapshot is taken on the constructing thread, before the worker starts.
    mSnapshot = LibrarySnapshot(mLinks.library);
    start();
}

void TThreadRemove::handleRow(std::size_t index, LibraryEntry& row) {
    const auto position = mSnapshot.find(row.fullPath());
    if (!position) return;
    row.icon -= 1;
    // Removal happens in this row's own hand-off rather than later, so the snapshot position is
    // used against the library as it stands now.
    mLinks.ui.run([&] {
        mLinks.library.removeRowSet({*position});
        mLinks.results.replaceAt(index, row);
    });
    // Erased only after the library row is gone, so the snapshot keeps matching the library for
    // later rows.
    mSnapshot.erase(*position);
}

}  // namespace papyra
