/*
 * Owns a worker's standard thread: start launches run on it, and wait joins it.
 */
#include "hubmain/seekwell/WorkerThread.h"

namespace papyra {

WorkerThread::~WorkerThread() {
    wait();
}

void WorkerThread::wait() {
    if (mThread.joinable()) mThread.join();
}

void WorkerThread::start() {
    mThread = std::thread([this] { run(); });
}

}  // namespace papyra
