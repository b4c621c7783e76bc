#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace papyra::editor {

// Runs the filter dialog's preview jobs, one at a time.
class PreviewWorker {
  public:
    virtual ~PreviewWorker() = default;
    // Runs `job`, then `done` on the owner's thread. Called only while no job runs.
    virtual void start(std::function<void()> job, std::function<void()> done) = 0;
    // Returns once no job runs. The `done` of a job may still be on its way.
    virtual void wait() = 0;
};

// Runs the job and then `done` at once, on the caller's thread.
class InlinePreviewWorker : public PreviewWorker {
  public:
    void start(std::function<void()> job, std::function<void()> done) override {
        job();
        done();
    }
    void wait() override {}
};

// A thread of its own. `post` hands a function to the owner's thread (the
// dialog's event loop) and may be called from the worker thread.
class ThreadPreviewWorker : public PreviewWorker {
  public:
    using Post = std::function<void(std::function<void()>)>;
    explicit ThreadPreviewWorker(Post post);
    // Waits for the running job; a `done` still on its way is then dropped.
    ~ThreadPreviewWorker() override;

    void start(std::function<void()> job, std::function<void()> done) override;
    void wait() override;

  private:
    void loop();

    Post mPost;
    // Read and cleared on the owner's thread only, as the posted calls run there.
    std::shared_ptr<bool> mAlive = std::make_shared<bool>(true);
    std::mutex mMutex;
    std::condition_variable mChanged;
    std::function<void()> mJob;
    std::function<void()> mDone;
    bool mRunning = false;
    bool mStopping = false;
    std::thread mThread;  // last: it starts once everything above exists
};

}  // namespace papyra::editor
