#include "platform/MessagePeer.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <vector>

#include "platform/Error.h"
#include "platform/LocalSocket.h"
#include "platform/MessageWindow.h"

namespace papyra {

namespace {

std::optional<std::string> SocketPathFor(const std::string& title) {
    try {
        return MessageSocketFolder() + SocketNameForTitle(title);
    } catch (const PapyraError&) {
        return std::nullopt;
    }
}

// A connection to the window at path whose listener runs as this user; -1 if none.
int ConnectToWindow(const std::string& path) {
    const int fd = ConnectToSocket(path);
    if (fd < 0) return -1;
    const std::optional<uid_t> peer = PeerUid(fd);
    if (!peer || *peer != ::geteuid()) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Reads the answer, however long it takes; meanwhile messages sent to this
// thread's own windows are handled, as a waiting sender on Windows does.
bool AwaitAnswer(int fd, std::uint8_t* answer, std::size_t size) {
    std::size_t filled = 0;
    while (filled < size) {
        pollfd wait{fd, POLLIN, 0};
        const int ready = ::poll(&wait, 1, 10);
        if (ready < 0 && errno != EINTR) return false;
        if (ready <= 0) {
            MessageWindow::ServiceWindowsOfThisThread();
            continue;
        }
        const ssize_t got = ::recv(fd, answer + filled, size - filled, 0);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        filled += static_cast<std::size_t>(got);
    }
    return true;
}

std::optional<std::int64_t> TransferAt(const std::string& path, FrameKind kind,
                                       std::uint32_t message, std::int64_t wParam,
                                       std::int64_t lParam) {
    // A send to a window of this thread would wait for itself: call it. A
    // post still goes through the socket, so that it runs later.
    if (kind == FrameKind::Send) {
        if (MessageWindow* local = MessageWindow::LocalWindowAt(path))
            return local->deliver(message, wParam, lParam);
    }
    const int fd = ConnectToWindow(path);
    if (fd < 0) return std::nullopt;
    const auto frame = EncodeFrame({kind, message, wParam, lParam});
    std::optional<std::int64_t> result;
    if (WriteAll(fd, frame.data(), frame.size())) {
        if (kind == FrameKind::Post) {
            result = 0;
        } else {
            std::uint8_t answer[kAnswerSize];
            if (AwaitAnswer(fd, answer, sizeof(answer))) {
                std::uint64_t value = 0;
                for (std::size_t i = 0; i < kAnswerSize; ++i)
                    value |= static_cast<std::uint64_t>(answer[i]) << (8 * i);
                result = static_cast<std::int64_t>(value);
            }
        }
    }
    ::close(fd);
    return result;
}

}  // namespace

bool FindMessageWindow(const std::string& title) {
    const std::optional<std::string> path = SocketPathFor(title);
    if (!path) return false;
    if (MessageWindow::LocalWindowAt(*path)) return true;
    const int fd = ConnectToWindow(*path);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

std::optional<std::int64_t> SendWindowMessage(const std::string& title, std::uint32_t message,
                                              std::int64_t wParam, std::int64_t lParam) {
    const std::optional<std::string> path = SocketPathFor(title);
    if (!path) return std::nullopt;
    return TransferAt(*path, FrameKind::Send, message, wParam, lParam);
}

bool PostWindowMessage(const std::string& title, std::uint32_t message, std::int64_t wParam,
                       std::int64_t lParam) {
    const std::optional<std::string> path = SocketPathFor(title);
    return path && TransferAt(*path, FrameKind::Post, message, wParam, lParam).has_value();
}

void BroadcastSuiteMessage(std::uint32_t message, std::int64_t wParam, std::int64_t lParam) {
    std::string folder;
    try {
        folder = MessageSocketFolder();
    } catch (const PapyraError&) {
        return;
    }
    std::vector<std::string> sockets;
    std::error_code ec;
    for (const auto& item : std::filesystem::directory_iterator(folder, ec)) {
        if (item.path().extension() == kSocketSuffix) sockets.push_back(item.path().string());
    }
    for (const std::string& path : sockets)
        TransferAt(path, FrameKind::Send, message, wParam, lParam);
}

}  // namespace papyra
