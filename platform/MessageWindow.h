#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/SingleInstance.h"

class QSocketNotifier;
class QTimer;

namespace papyra {

// A window other programs find by its exact title and send messages to. It
// listens on a local socket named from the title in the private socket
// folder. Messages are handled one at a time by the event loop of the thread
// that created the window, between its other events; only peers running as
// the allowed user (this user by default) are heard.
class MessageWindow {
  public:
    using Handler = std::function<std::int64_t(std::uint32_t message, std::int64_t wParam,
                                               std::int64_t lParam)>;

    // Needs a QCoreApplication. Listens in the first folder of the claim where
    // a socket can be made, replacing a socket file a crashed program left
    // behind (the claim proves nobody else listens). Where none can be made,
    // the window is not found by others but still holds the claim, so that no
    // second copy of its program starts.
    MessageWindow(SingleInstance claim, Handler handler, uid_t allowedUid = ::geteuid());
    ~MessageWindow();
    MessageWindow(const MessageWindow&) = delete;
    MessageWindow& operator=(const MessageWindow&) = delete;

    const std::string& title() const { return mClaim.title(); }
    // Empty when the window does not listen.
    const std::string& socketPath() const { return mSocketPath; }
    bool listening() const { return mListenFd >= 0; }
    // Why the window does not listen; empty when it does.
    const std::string& listenFailure() const { return mListenFailure; }

    // Runs the handler at once; senders on this window's own thread use this
    // instead of the socket, which would wait for themselves.
    std::int64_t deliver(std::uint32_t message, std::int64_t wParam, std::int64_t lParam);

    // The window of this process listening on socketPath, if it belongs to the
    // calling thread; else null.
    static MessageWindow* LocalWindowAt(const std::string& socketPath);

    // Handles messages that wait for the windows of the calling thread, outside
    // the event loop. A thread waiting for the answer to its own send does this,
    // so that two programs sending to each other at once do not wait forever.
    static void ServiceWindowsOfThisThread();

  private:
    struct Connection;

    bool listenAt(const std::string& path);
    void acceptPending();
    bool makeRoomForConnection();
    void closeOverdueConnections();
    void readFrom(int fd);
    void closeConnection(int fd);

    SingleInstance mClaim;
    Handler mHandler;
    uid_t mAllowedUid;
    std::string mSocketPath;
    int mListenFd = -1;
    std::string mListenFailure;
    std::unique_ptr<QSocketNotifier> mListenNotifier;
    std::unique_ptr<QTimer> mAcceptPause;
    std::unique_ptr<QTimer> mDeadlineSweep;
    std::map<int, std::unique_ptr<Connection>> mConnections;
    std::shared_ptr<bool> mAlive;
};

}  // namespace papyra
