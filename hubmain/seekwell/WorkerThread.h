#pragma once

#include <thread>

namespace papyra {

// A worker's own thread. A standard thread, so that a thread checker sees its
// start and its end. A subclass starts it once its members are ready, and
// waits for it in its destructor.
class WorkerThread {
  public:
    virtual ~WorkerThread();
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    // Returns once the run has ended (at once when it has or never started).
    void wait();

  protected:
    WorkerThread() = default;
    void start();
    virtual void run() = 0;

  private:
    std::thread mThread;
};

}  // namespace papyra
