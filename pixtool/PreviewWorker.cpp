#include "pixtool/PreviewWorker.h"

namespace papyra::editor {

ThreadPreviewWorker::ThreadPreviewWorker(Post post)
    : mPost(std::move(post)), mThread([this] { loop(); }) {}

ThreadPreviewWorker::~ThreadPreviewWorker() {
    *mAlive = false;
    {
        const std::lock_guard lock(mMutex);
        mStopping = true;
    }
    mChanged.notify_all();
    mThread.join();
}

void ThreadPreviewWorker::start(std::function<void()> job, std::function<void()> done) {
    {
        const std::lock_guard lock(mMutex);
        mJob = std::move(job);
        mDone = std::move(done);
        mRunning = true;
    }
    mChanged.notify_all();
}

void ThreadPreviewWorker::wait() {
    std::unique_lock lock(mMutex);
    mChanged.wait(lock, [this] { return !mRunning; });
}

void ThreadPreviewWorker::loop() {
    std::unique_lock lock(mMutex);
    for (;;) {
        mChanged.wait(lock, [this] { return mStopping || mRunning; });
        // A job started before the stop still runs: its owner may be waiting for it.
        if (!mRunning) return;
        std::function<void()> job = std::move(mJob);
        std::function<void()> done = std::move(mDone);
        lock.unlock();
        job();
        lock.lock();
        // Free before `done` is posted: `done` may start the next job at once.
        mRunning = false;
        mChanged.notify_all();
        lock.unlock();
        mPost([alive = mAlive, done = std::move(done)] {
            if (*alive) done();
        });
        lock.lock();
    }
}

}  // namespace papyra::editor
