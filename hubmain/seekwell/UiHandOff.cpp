/*
 * Lets worker threads run steps on the thread that built the object. Steps go into a mutex-guarded
 * deque of shared tasks. enqueue adds to an eventfd counter, and the notifier on the owner's event
 * loop then calls runWoken, which resets the counter and drains the queue in order. run waits on
 * the condition variable until its task is done and rethrows the task's error; post does not wait.
 */
#include "hubmain/seekwell/UiHandOff.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <exception>
#include <string>

#include "platform/Error.h"

namespace papyra {

struct UiHandOff::Task {
    std::function<void()> step;
    std::exception_ptr error;
    bool done = false;
};

UiHandOff::UiHandOff(QObject* parent) : QObject(parent), mOwnerThread(std::this_thread::get_id()) {
    // Non-blocking, so the read in runWoken returns at once when the counter is zero, as after a
    // runQueued timeout.
    mWakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (mWakeFd < 0)
        throw PapyraError(std::string("Cannot create an event descriptor: ") +
                          std::strerror(errno) + ".");
    mNotifier = new QSocketNotifier(mWakeFd, QSocketNotifier::Read, this);
    connect(mNotifier, &QSocketNotifier::activated, this, [this] { runWoken(); });
}

UiHandOff::~UiHandOff() {
    // The notifier goes before the descriptor it watches is closed.
    delete mNotifier;
    ::close(mWakeFd);
}

void UiHandOff::run(const std::function<void()>& step) {
    // Queuing here would make the owner thread wait on itself forever.
    if (std::this_thread::get_id() == mOwnerThread) {
        step();
        return;
    }
    auto task = std::make_shared<Task>();
    task->step = step;
    enqueue(task);
    std::unique_lock lock(mMutex);
    // done is read under the mutex; the shared task outlives the queue's reference.
    mDone.wait(lock, [&] { return task->done; });
    if (task->error) std::rethrow_exception(task->error);
}

void UiHandOff::post(std::function<void()> step) {
    auto task = std::make_shared<Task>();
    task->step = std::move(step);
    enqueue(task);
}

void UiHandOff::runQueued(int timeoutMs) {
    pollfd wake{mWakeFd, POLLIN, 0};
    while (::poll(&wake, 1, timeoutMs) < 0 && errno == EINTR) {
    }
    runWoken();
}

void UiHandOff::runWoken() {
    std::uint64_t count = 0;
    // One read takes and resets the whole count, so several enqueues lead to one drain.
    while (::read(mWakeFd, &count, sizeof count) < 0 && errno == EINTR) {
    }
    drain();
}

void UiHandOff::enqueue(const std::shared_ptr<Task>& task) {
    {
        std::lock_guard lock(mMutex);
        mTasks.push_back(task);
    }
    const std::uint64_t one = 1;
    while (::write(mWakeFd, &one, sizeof one) < 0 && errno == EINTR) {
    }
}

void UiHandOff::drain() {
    for (;;) {
        std::shared_ptr<Task> task;
        {
            // The lock is released while the step runs, so workers can still enqueue.
            std::lock_guard lock(mMutex);
            if (mTasks.empty()) return;
            task = std::move(mTasks.front());
            mTasks.pop_front();
        }
        try {
            task->step();
        } catch (...) {
            // Stored for run to rethrow; for a posted step it is dropped with the task.
            task->error = std::current_exception();
        }
        {
            std::lock_guard lock(mMutex);
            // Set under the mutex so a waiter cannot miss it between its check and its wait.
            task->done = true;
        }
        // All waiters wake, because tasks of several workers share one condition variable.
        mDone.notify_all();
    }
}

}  // namespace papyra
