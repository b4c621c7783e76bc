/*
 * Keeps one worker slot per kind: starting a worker waits for and replaces the slot's previous
 * thread, and a handled completion waits for the thread and clears the flag.
 */
#include "hubmain/seekwell/SeekwellState.h"

namespace papyra {

bool SeekwellState::anyRunning() const {
    return running(SeekwellWorker::Search) || running(SeekwellWorker::Add) ||
           running(SeekwellWorker::Remove);
}

void SeekwellState::started(SeekwellWorker kind, std::unique_ptr<WorkerThread> worker) {
    Slot& held = slot(kind);
    // Waits for the slot's previous thread before the assignment destroys it.
    if (held.worker) held.worker->wait();
    held.worker = std::move(worker);
    held.running = true;
}

void SeekwellState::startedSearch(std::unique_ptr<TThreadSearch> worker) {
    // Held outside the slot, so requestStop reaches the flag without knowing the worker's type.
    mSearchStop = worker->stopFlag();
    started(SeekwellWorker::Search, std::move(worker));
}

void SeekwellState::requestStop() {
    if (running(SeekwellWorker::Search) && mSearchStop) mSearchStop->store(true);
}

bool SeekwellState::handleDone(SeekwellWorker kind) {
    Slot& held = slot(kind);
    if (!held.worker) return false;
    // The completion is the worker's last act: the thread is ending.
    held.worker->wait();
    held.running = false;
    return true;
}

}  // namespace papyra
