#pragma once

#include <memory>

#include "hubmain/seekwell/TThreadSearch.h"

namespace papyra {

// The search window's three worker slots (search, add, remove): the last
// worker of each kind and its running flag. A flag is set when the window
// starts a worker and cleared only when the window handles that worker's
// completion; only then is the worker released.
class SeekwellState {
  public:
    bool running(SeekwellWorker kind) const { return slot(kind).running; }
    bool anyRunning() const;

    // The enabling rules of the window's commands.
    bool canStartSearch() const { return !anyRunning(); }
    bool canStopSearch() const { return running(SeekwellWorker::Search); }
    bool canOpenLibraryMenus() const { return canStartSearch(); }

    void started(SeekwellWorker kind, std::unique_ptr<WorkerThread> worker);
    void startedSearch(std::unique_ptr<TThreadSearch> worker);
    // Asks a running search to stop; harmless at any other time.
    void requestStop();
    // A worker's completion: clears the flag of its kind when a worker of
    // that kind was ever started. Returns whether it did.
    bool handleDone(SeekwellWorker kind);

  private:
    struct Slot {
        std::unique_ptr<WorkerThread> worker;
        bool running = false;
    };
    Slot& slot(SeekwellWorker kind) { return mSlots[static_cast<int>(kind)]; }
    const Slot& slot(SeekwellWorker kind) const { return mSlots[static_cast<int>(kind)]; }

    Slot mSlots[3];
    StopFlag mSearchStop;
};

}  // namespace papyra
