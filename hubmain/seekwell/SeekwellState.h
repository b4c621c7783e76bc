#pragma once

#include <cstdint>
#include <memory>

#include "hubmain/seekwell/TThreadSearch.h"

namespace papyra {

// The search window's three worker slots (search, add, remove): the last
// worker of each kind and its running flag. A flag is set when the window
// starts a worker and cleared only when the window handles that worker's
// completion message; only then is the worker released.
class SeekwellState {
  public:
    enum Kind { kSearch = 0, kAdd = 1, kRemove = 2 };

    bool running(Kind kind) const { return mSlots[kind].running; }
    bool anyRunning() const;

    // The enabling rules of the window's commands.
    bool canStartSearch() const { return !anyRunning(); }
    bool canStopSearch() const { return running(kSearch); }
    bool canOpenLibraryMenus() const { return canStartSearch(); }

    void started(Kind kind, std::unique_ptr<WorkerThread> worker);
    void startedSearch(std::unique_ptr<TThreadSearch> worker);
    // Asks a running search to stop; harmless at any other time.
    void requestStop();
    // WM_SEARCHDONE, WM_ADDDONE or WM_REMOVEDONE: clears the flag of its kind
    // when a worker of that kind was ever started. Returns whether it did.
    bool handleDone(std::uint32_t message);

  private:
    struct Slot {
        std::unique_ptr<WorkerThread> worker;
        bool running = false;
    };
    Slot mSlots[3];
    StopFlag mSearchStop;
};

}  // namespace papyra
