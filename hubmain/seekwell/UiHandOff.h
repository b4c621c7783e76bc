#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace papyra {

// Runs steps of a worker thread on the thread that created this object (the
// UI thread; the object must stay in it). `run` is the synchronous hand-off:
// the step is queued, and the worker waits until the UI thread's event loop
// has carried it out; an exception of the step is rethrown in the worker.
// `post` queues a step without waiting. Called on the UI thread itself, `run`
// calls the step at once.
//
// The queue is guarded by the standard library's mutex and condition
// variable, and the worker wakes the event loop through an event descriptor
// rather than by posting a Qt event (which the worker would allocate and the
// UI thread free), so that a thread checker sees every hand-off in order.
class UiHandOff : public QObject {
    Q_OBJECT
  public:
    explicit UiHandOff(QObject* parent = nullptr);
    ~UiHandOff() override;

    void run(const std::function<void()>& step);
    void post(std::function<void()> step);
    // On the UI thread: waits up to timeoutMs for queued steps and carries
    // them out, so that the UI thread can wait for a worker to end without
    // leaving the worker stuck in a hand-off.
    void runQueued(int timeoutMs);

  private:
    struct Task;
    // Takes the wake-up count and carries out every queued step.
    void runWoken();
    void drain();
    void enqueue(const std::shared_ptr<Task>& task);

    const std::thread::id mOwnerThread;
    int mWakeFd = -1;
    QSocketNotifier* mNotifier = nullptr;
    std::mutex mMutex;
    std::condition_variable mDone;
    std::deque<std::shared_ptr<Task>> mTasks;
};

}  // namespace papyra
