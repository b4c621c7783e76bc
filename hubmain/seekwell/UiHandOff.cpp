#include "hubmain/seekwell/UiHandOff.h"

#include <QThread>
#include <exception>

namespace papyra {

struct UiHandOff::Task {
    std::function<void()> step;
    std::exception_ptr error;
    bool done = false;
};

UiHandOff::UiHandOff(QObject* parent) : QObject(parent) {}

UiHandOff::~UiHandOff() = default;

void UiHandOff::run(const std::function<void()>& step) {
    if (QThread::currentThread() == thread()) {
        step();
        return;
    }
    auto task = std::make_shared<Task>();
    task->step = step;
    enqueue(task);
    std::unique_lock lock(mMutex);
    mDone.wait(lock, [&] { return task->done; });
    if (task->error) std::rethrow_exception(task->error);
}

void UiHandOff::post(std::function<void()> step) {
    auto task = std::make_shared<Task>();
    task->step = std::move(step);
    enqueue(task);
}

void UiHandOff::enqueue(const std::shared_ptr<Task>& task) {
    {
        std::lock_guard lock(mMutex);
        mTasks.push_back(task);
    }
    // Invoked by name: the queued event then carries no data of the worker.
    QMetaObject::invokeMethod(this, "drain", Qt::QueuedConnection);
}

void UiHandOff::drain() {
    for (;;) {
        std::shared_ptr<Task> task;
        {
            std::lock_guard lock(mMutex);
            if (mTasks.empty()) return;
            task = std::move(mTasks.front());
            mTasks.pop_front();
        }
        try {
            task->step();
        } catch (...) {
            task->error = std::current_exception();
        }
        {
            std::lock_guard lock(mMutex);
            task->done = true;
        }
        mDone.notify_all();
    }
}

}  // namespace papyra
