#pragma once

#include <X11/ICE/ICElib.h>
#include <X11/SM/SMlib.h>

#include <string>

namespace papyra {

// A session manager of the X session protocol for one client, enough to see
// what a program tells it and to end its session: it listens, the program
// finds it through SESSION_MANAGER, and every wait runs its messages.
class FakeSessionManager {
  public:
    FakeSessionManager();
    ~FakeSessionManager();
    FakeSessionManager(const FakeSessionManager&) = delete;
    FakeSessionManager& operator=(const FakeSessionManager&) = delete;

    // The value for SESSION_MANAGER; empty when listening failed.
    const std::string& address() const { return mAddress; }

    bool waitForClient(int guardMs);
    // Asks the client to save its state as at a log-out and waits for its answer.
    bool saveAtLogOut(int guardMs);
    // The restart style the client set (SmRestart...), -1 when it set none.
    int restartHint() const { return mRestartHint; }
    void die();

  private:
    static Status NewClient(SmsConn connection, SmPointer self, unsigned long* mask,
                            SmsCallbacks* callbacks, char** failure);
    bool runUntil(bool (*done)(const FakeSessionManager&), int guardMs);
    void acceptAndProcess(int waitMs);

    std::string mAddress;
    int mListenCount = 0;
    IceListenObj* mListeners = nullptr;
    IceConn mIce = nullptr;
    SmsConn mClient = nullptr;
    bool mRegistered = false;
    bool mSaveDone = false;
    int mRestartHint = -1;
};

}  // namespace papyra
