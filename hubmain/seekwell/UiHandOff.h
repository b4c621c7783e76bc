#pragma once

#include <QObject>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

namespace papyra {

// Runs steps of a worker thread on the thread this object lives in (the UI
// thread). `run` is the synchronous hand-off: the step is queued as an event,
// and the worker waits until the UI thread has carried it out; an exception of
// the step is rethrown in the worker. `post` queues a step without waiting.
// Called on the UI thread itself, `run` calls the step at once.
//
// The wait uses the standard library's mutex and condition variable, so that a
// thread checker sees the hand-off order between the two threads.
class UiHandOff : public QObject {
    Q_OBJECT
  public:
    explicit UiHandOff(QObject* parent = nullptr);
    ~UiHandOff() override;

    void run(const std::function<void()>& step);
    void post(std::function<void()> step);

  private:
    struct Task;
    Q_INVOKABLE void drain();
    void enqueue(const std::shared_ptr<Task>& task);

    std::mutex mMutex;
    std::condition_variable mDone;
    std::deque<std::shared_ptr<Task>> mTasks;
};

}  // namespace papyra
