/*
 * Listens on a Unix socket named after its claimed title and runs a handler for each frame on the
 * event loop of the thread that created it. Qt socket notifiers drive acceptPending, which admits
 * peers of the allowed user into mConnections. They also drive readFrom, which gathers a 32-byte
 * frame, calls the handler, and for a send writes back an 8-byte result before closing. A
 * process-wide registry keyed by socket path, guarded by a mutex, lets senders on the same thread
 * call deliver directly, or service pending frames while they wait. A sweep timer drops
 * connections that stall before a whole frame, and the shared mAlive flag tells code resuming
 * after a handler whether the window was destroyed.
 */
#include "platform/MessageWindow.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <QThread>
#include <QTimer>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/Error.h"
#include "platform/LocalSocket.h"

namespace papyra {

namespace {

// A bound on connections waiting for their frame, so that a stuck peer
// cannot make us hold descriptors without end; the oldest waiting one makes
// room for a new one.
constexpr std::size_t kMaxConnections = 64;
// A sender writes its frame right after connecting: one that has not within
// this time is stuck, and its connection is closed.
constexpr std::chrono::milliseconds kFrameDeadline{2000};
// Without a free descriptor accept fails while the connection stays queued:
// wait this long before trying again instead of spinning.
constexpr int kAcceptPauseMs = 100;

// The thread is compared with the caller's thread, so that only the window's own thread calls it
// directly.
struct LocalEntry {
    MessageWindow* window;
    QThread* thread;
};

// Function-local statics are built on first use, whatever order static initialisation takes.
std::mutex& RegistryMutex() {
    static std::mutex mutex;
    return mutex;
}

// Keyed by socket path; only windows that listen are entered.
std::map<std::string, LocalEntry>& Registry() {
    static std::map<std::string, LocalEntry> registry;
    return registry;
}

}  // namespace

// accepted serves both the deadline sweep and eviction; buffer and filled collect a frame that
// arrives over several reads.
struct MessageWindow::Connection {
    std::unique_ptr<QSocketNotifier> notifier;
    std::chrono::steady_clock::time_point accepted;
    std::array<std::uint8_t, kFrameSize> buffer{};
    std::size_t filled = 0;
    bool handling = false;  // its frame is with the handler now
};

MessageWindow::MessageWindow(SingleInstance claim, Handler handler, uid_t allowedUid)
    : mClaim(std::move(claim)),
      mHandler(std::move(handler)),
      mAllowedUid(allowedUid),
      mAlive(std::make_shared<bool>(true)) {
    // Folders are tried in order, stopping at the first successful listen; mListenFailure keeps
    // the error of the last attempt.
    for (const std::string& folder : mClaim.folders()) {
        if (listenAt(folder + SocketNameForTitle(mClaim.title()))) break;
    }
    // A window that does not listen gets no notifiers, timers or registry entry; the destructor
    // returns early for the same reason.
    if (!listening()) return;
    mListenNotifier = std::make_unique<QSocketNotifier>(mListenFd, QSocketNotifier::Read);
    QObject::connect(mListenNotifier.get(), &QSocketNotifier::activated,
                     [this] { acceptPending(); });
    // Single-shot: after a descriptor shortage it re-enables the listen notifier once and retries.
    mAcceptPause = std::make_unique<QTimer>();
    mAcceptPause->setSingleShot(true);
    QObject::connect(mAcceptPause.get(), &QTimer::timeout, [this] {
        mListenNotifier->setEnabled(true);
        acceptPending();
    });
    mDeadlineSweep = std::make_unique<QTimer>();
    // A sweep every 500 ms closes a stalled connection between 2 and 2.5 seconds after it was
    // accepted.
    mDeadlineSweep->setInterval(kFrameDeadline / 4);
    QObject::connect(mDeadlineSweep.get(), &QTimer::timeout, [this] { closeOverdueConnections(); });

    // Registered last, once everything readFrom and acceptPending use exists.
    std::lock_guard lock(RegistryMutex());
    Registry()[mSocketPath] = {this, QThread::currentThread()};
}

bool MessageWindow::listenAt(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The same limit ConnectToPeer checks, leaving room for the NUL.
    if (path.size() >= sizeof(address.sun_path)) {
        mListenFailure = "Socket path too long: " + path;
        return false;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        mListenFailure = "Cannot create a socket: " + std::string(std::strerror(errno));
        return false;
    }
    // Whatever holds the name is a leftover: an empty folder goes as well.
    if (::unlink(path.c_str()) != 0 && errno == EISDIR) ::rmdir(path.c_str());
    // The backlog of 16 is the queue that, once full, makes a non-blocking connect fail with
    // EAGAIN, which ConnectToPeer reports as Busy.
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 ||
        ::listen(fd, 16) != 0) {
        mListenFailure = "Cannot listen on " + path + ": " + std::strerror(errno);
        ::close(fd);
        return false;
    }
    mListenFd = fd;
    mSocketPath = path;
    // Clears the error left by an earlier folder that failed.
    mListenFailure.clear();
    return true;
}

MessageWindow::~MessageWindow() {
    *mAlive = false;
    if (!listening()) return;
    {
        std::lock_guard lock(RegistryMutex());
        // Unregistered before the descriptors close, so no sender on this thread finds a
        // half-destroyed window.
        Registry().erase(mSocketPath);
    }
    for (auto& [fd, connection] : mConnections) {
        connection->notifier->setEnabled(false);
        // deleteLater, since a notifier may be emitting the signal that led here.
        connection->notifier.release()->deleteLater();
        ::close(fd);
    }
    mListenNotifier.reset();
    // We still hold the claim, so the socket file is ours to remove.
    ::unlink(mSocketPath.c_str());
    ::close(mListenFd);
}

std::int64_t MessageWindow::deliver(std::uint32_t message, std::int64_t wParam,
                                    std::int64_t lParam) {
    // With no handler, every message is answered with 0.
    return mHandler ? mHandler(message, wParam, lParam) : 0;
}

MessageWindow* MessageWindow::LocalWindowAt(const std::string& socketPath) {
    std::lock_guard lock(RegistryMutex());
    const auto found = Registry().find(socketPath);
    // A window of another thread is not returned, so a sender there goes through the socket, and
    // the owning thread handles the frame in its own loop.
    if (found == Registry().end() || found->second.thread != QThread::currentThread())
        return nullptr;
    return found->second.window;
}

void MessageWindow::ServiceWindowsOfThisThread() {
    // Windows are collected under the lock and served without it, since handlers may make or
    // destroy windows, and those take the lock.
    std::vector<MessageWindow*> windows;
    {
        std::lock_guard lock(RegistryMutex());
        for (const auto& [path, entry] : Registry()) {
            if (entry.thread == QThread::currentThread()) windows.push_back(entry.window);
        }
    }
    for (MessageWindow* window : windows) {
        // A handler may close another window of this thread meanwhile.
        bool present = false;
        {
            std::lock_guard lock(RegistryMutex());
            for (const auto& [path, entry] : Registry())
                present = present || entry.window == window;
        }
        if (!present) continue;
        // The copy keeps the flag alive even if a handler destroys the window.
        const std::shared_ptr<bool> alive = window->mAlive;
        window->acceptPending();
        std::vector<int> fds;
        // The descriptors are copied first, because readFrom erases entries from mConnections.
        for (const auto& [fd, connection] : window->mConnections) fds.push_back(fd);
        for (int fd : fds) {
            if (!*alive) break;
            window->readFrom(fd);
        }
    }
}

void MessageWindow::acceptPending() {
    // While the pause timer runs, its timeout does the next accept.
    if (mAcceptPause->isActive()) return;
    for (;;) {
        const int fd = ::accept4(mListenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            // ECONNABORTED is a peer that gave up while queued; the next one is tried.
            if (errno == EINTR || errno == ECONNABORTED) continue;
            if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
                // The failed connection stays queued and would wake the notifier again at once, so
                // the notifier is switched off until the timer fires.
                mListenNotifier->setEnabled(false);
                mAcceptPause->start(kAcceptPauseMs);
            }
            return;  // EAGAIN: nothing more waiting
        }
        const std::optional<uid_t> peer = PeerUid(fd);
        // A peer with no credentials, the wrong user, or no free slot is closed at once, and
        // accepting goes on.
        if (!peer || *peer != mAllowedUid || !makeRoomForConnection()) {
            ::close(fd);
            continue;
        }
        auto connection = std::make_unique<Connection>();
        connection->accepted = std::chrono::steady_clock::now();
        connection->notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
        QObject::connect(connection->notifier.get(), &QSocketNotifier::activated,
                         [this, fd] { readFrom(fd); });
        mConnections[fd] = std::move(connection);
        // The sweep runs only while connections exist; closeOverdueConnections stops it when none
        // are left.
        if (!mDeadlineSweep->isActive()) mDeadlineSweep->start();
    }
}

bool MessageWindow::makeRoomForConnection() {
    // At 64 connections, the oldest one not with the handler is evicted. If all 64 are handling,
    // the new connection is refused.
    if (mConnections.size() < kMaxConnections) return true;
    auto oldest = mConnections.end();
    for (auto it = mConnections.begin(); it != mConnections.end(); ++it) {
        if (it->second->handling) continue;
        if (oldest == mConnections.end() || it->second->accepted < oldest->second->accepted)
            oldest = it;
    }
    if (oldest == mConnections.end()) return false;
    closeConnection(oldest->first);
    return true;
}

void MessageWindow::closeOverdueConnections() {
    const auto now = std::chrono::steady_clock::now();
    std::vector<int> overdue;
    for (const auto& [fd, connection] : mConnections) {
        // Connections with the handler are exempt, since a handler may take any time.
        if (!connection->handling && now - connection->accepted >= kFrameDeadline)
            overdue.push_back(fd);
    }
    for (int fd : overdue) closeConnection(fd);
    if (mConnections.empty()) mDeadlineSweep->stop();
}

void MessageWindow::readFrom(int fd) {
    const auto found = mConnections.find(fd);
    if (found == mConnections.end()) return;
    Connection& connection = *found->second;
    // The notifier is already off, but ServiceWindowsOfThisThread calls readFrom directly and
    // could otherwise reenter a frame being handled.
    if (connection.handling) return;
    const ssize_t got =
        ::recv(fd, connection.buffer.data() + connection.filled, kFrameSize - connection.filled, 0);
    // EAGAIN means nothing has arrived yet. A return of 0 is the peer closing before a whole
    // frame, and that closes the connection.
    if (got < 0 && (errno == EAGAIN || errno == EINTR)) return;
    if (got <= 0) {
        closeConnection(fd);
        return;
    }
    connection.filled += static_cast<std::size_t>(got);
    // A partial frame, say 20 of 32 bytes, waits for the next notification.
    if (connection.filled < kFrameSize) return;

    const std::optional<MessageFrame> frame = DecodeFrame(connection.buffer.data());
    // A frame that fails decoding is closed without an answer.
    if (!frame) {
        closeConnection(fd);
        return;
    }
    if (frame->kind == FrameKind::Post) {
        // Closed before the handler runs, so the posting sender is never held, even by a long
        // handler.
        closeConnection(fd);
        deliver(frame->message, frame->wParam, frame->lParam);
        return;
    }
    // The handler may run a nested event loop (a message box): this
    // connection stays quiet meanwhile, and the window may even be gone after.
    connection.notifier->setEnabled(false);
    connection.handling = true;
    const std::shared_ptr<bool> alive = mAlive;
    const std::int64_t result = deliver(frame->message, frame->wParam, frame->lParam);
    // If the window was destroyed during the handler, its destructor already closed this
    // descriptor, and no member may be touched.
    if (!*alive) return;
    std::array<std::uint8_t, kAnswerSize> answer{};
    for (std::size_t i = 0; i < kAnswerSize; ++i)
        answer[i] = static_cast<std::uint8_t>(static_cast<std::uint64_t>(result) >> (8 * i));
    // A failed write is ignored; the connection closes either way.
    WriteAll(fd, answer.data(), answer.size());
    closeConnection(fd);
}

void MessageWindow::closeConnection(int fd) {
    const auto found = mConnections.find(fd);
    if (found == mConnections.end()) return;
    // The notifier may be the sender of the signal being handled.
    found->second->notifier->setEnabled(false);
    found->second->notifier.release()->deleteLater();
    mConnections.erase(found);
    ::close(fd);
}

}  // namespace papyra
