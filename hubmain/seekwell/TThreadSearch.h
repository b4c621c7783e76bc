#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/Settings.h"
#include "hubmain/seekwell/LibrarySnapshot.h"
#include "hubmain/seekwell/SearchFlags.h"
#include "hubmain/seekwell/SeekwellLinks.h"
#include "hubmain/seekwell/WorkerThread.h"

namespace papyra {

using StopFlag = std::shared_ptr<std::atomic<bool>>;

// The search worker: scans the disk below a folder, or the library, and
// appends every image that passes the filters to the result list in the order
// found. Rows and progress reach the window in batches: the first row at
// once, then one batch per slice of time (and with every other hand-off, such
// as a folder's progress reset), so that the window takes 100,000 rows in a
// few hundred insertions rather than one wait and one insertion per row.
// Created on the UI thread, which it leaves at once; every step
// that touches a control goes through links.ui. Its last act is posting its
// completion through links.done, whether the scan finished, was stopped or
// failed.
class TThreadSearch : public WorkerThread {
  public:
    // Copies flags and rules, shows the progress bar, takes the library
    // snapshot and starts the thread.
    TThreadSearch(const TSearchFlags& flags, const TDisplayRules& rules, SeekwellLinks links);
    ~TThreadSearch() override;

    // Shared with the window, so that a stop request after the run has ended
    // is harmless. The worker reads it between two entries.
    StopFlag stopFlag() const { return mStop; }
    void requestStop() { mStop->store(true); }

    // The found count; read it after the thread has finished.
    int foundCount() const { return mFound; }

  protected:
    void run() override;

  private:
    static constexpr std::chrono::milliseconds kHandOffSlice{100};
    static constexpr std::size_t kLibraryBlock = 256;

    void handOff(const std::function<void()>& change);
    // A hand-off of what is pending once a slice has passed since the last one.
    void handOffWhenDue();
    void advanceProgress();
    void bumpFoundCount(const LibraryEntry* row);
    void scanFolder(std::string folder, dev_t parentDevice);
    void scanLibrary();
    void testAndAddFile(const std::string& fullPath);
    bool stopped() const { return mStop->load(std::memory_order_relaxed); }

    const TSearchFlags mFlags;
    const TDisplayRules mRules;
    SeekwellLinks mLinks;
    LibrarySnapshot mSnapshot;
    std::string mHomeTrash;
    StopFlag mStop = std::make_shared<std::atomic<bool>>(false);
    std::vector<std::pair<dev_t, ino_t>> mOpenFolders;
    int mFound = -1;
    std::optional<int> mPendingReset;
    int mPendingSteps = 0;
    // Found rows not yet handed to the window, and the count they bring it to.
    std::vector<LibraryEntry> mPendingRows;
    std::size_t mRowsHandedOff = 0;
    std::chrono::steady_clock::time_point mLastHandOff;
};

}  // namespace papyra
