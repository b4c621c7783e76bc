#include "hubmain/seekwell/SeekwellState.h"

#include "platform/MessageNumbers.h"

namespace papyra {

bool SeekwellState::anyRunning() const {
    return mSlots[kSearch].running || mSlots[kAdd].running || mSlots[kRemove].running;
}

void SeekwellState::started(Kind kind, std::unique_ptr<WorkerThread> worker) {
    Slot& slot = mSlots[kind];
    if (slot.worker) slot.worker->wait();
    slot.worker = std::move(worker);
    slot.running = true;
}

void SeekwellState::startedSearch(std::unique_ptr<TThreadSearch> worker) {
    mSearchStop = worker->stopFlag();
    started(kSearch, std::move(worker));
}

void SeekwellState::requestStop() {
    if (mSlots[kSearch].running && mSearchStop) mSearchStop->store(true);
}

bool SeekwellState::handleDone(std::uint32_t message) {
    Kind kind;
    switch (message) {
        case WM_SEARCHDONE:
            kind = kSearch;
            break;
        case WM_ADDDONE:
            kind = kAdd;
            break;
        case WM_REMOVEDONE:
            kind = kRemove;
            break;
        default:
            return false;
    }
    Slot& slot = mSlots[kind];
    if (!slot.worker) return false;
    // The completion is the worker's last act: the thread is ending.
    slot.worker->wait();
    slot.running = false;
    return true;
}

}  // namespace papyra
