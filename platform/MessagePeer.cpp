#include "platform/MessagePeer.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <vector>

#include "platform/Error.h"
#include "platform/LocalSocket.h"
#include "platform/MessageWindow.h"
#include "platform/TerminationSignal.h"

namespace papyra {

namespace {

std::vector<std::string> FoldersOrNone() {
    try {
        return MessageSocketFolders();
    } catch (const PapyraError&) {
        return {};
    }
}

// Connects to the window at path if its listener runs as this user.
PeerState ConnectToWindow(const std::string& path, int& fd) {
    const PeerState state = ConnectToPeer(path, fd);
    if (state != PeerState::Connected) return state;
    const std::optional<uid_t> peer = PeerUid(fd);
    if (!peer || *peer != ::geteuid()) {
        ::close(fd);
        fd = -1;
        return PeerState::Absent;
    }
    return state;
}

// Reads the answer, however long it takes; meanwhile messages sent to this
// thread's own windows are handled, as a waiting sender on Windows does. A
// termination request ends the wait, and stays for the event loop to handle.
bool AwaitAnswer(int fd, std::uint8_t* answer, std::size_t size) {
    std::size_t filled = 0;
    while (filled < size) {
        pollfd wait[2] = {{fd, POLLIN, 0}, {TerminationSignalFd(), POLLIN, 0}};
        const int ready = ::poll(wait, 2, 10);
        if (ready < 0 && errno != EINTR) return false;
        if (ready > 0 && (wait[1].revents & POLLIN) != 0) return false;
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

struct Transfer {
    PeerState reached = PeerState::Absent;
    std::optional<std::int64_t> result;  // the answer, 0 for a handed-over post
};

Transfer TransferAt(const std::string& path, FrameKind kind, std::uint32_t message,
                    std::int64_t wParam, std::int64_t lParam) {
    // A send to a window of this thread would wait for itself: call it. A
    // post still goes through the socket, so that it runs later.
    if (kind == FrameKind::Send) {
        if (MessageWindow* local = MessageWindow::LocalWindowAt(path))
            return {PeerState::Connected, local->deliver(message, wParam, lParam)};
    }
    Transfer transfer;
    int fd = -1;
    transfer.reached = ConnectToWindow(path, fd);
    if (transfer.reached != PeerState::Connected) return transfer;
    // The frame fits the socket's buffer at once; this bounds a broken peer.
    const timeval sendLimit{2, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &sendLimit, sizeof(sendLimit));
    const auto frame = EncodeFrame({kind, message, wParam, lParam});
    if (WriteAll(fd, frame.data(), frame.size())) {
        if (kind == FrameKind::Post) {
            transfer.result = 0;
        } else {
            std::uint8_t answer[kAnswerSize];
            if (AwaitAnswer(fd, answer, sizeof(answer))) {
                std::uint64_t value = 0;
                for (std::size_t i = 0; i < kAnswerSize; ++i)
                    value |= static_cast<std::uint64_t>(answer[i]) << (8 * i);
                transfer.result = static_cast<std::int64_t>(value);
            }
        }
    }
    ::close(fd);
    return transfer;
}

// To the window of this title in the first message folder where it runs.
std::optional<std::int64_t> TransferTo(const std::string& title, FrameKind kind,
                                       std::uint32_t message, std::int64_t wParam,
                                       std::int64_t lParam) {
    for (const std::string& folder : FoldersOrNone()) {
        const Transfer transfer =
            TransferAt(folder + SocketNameForTitle(title), kind, message, wParam, lParam);
        if (transfer.reached != PeerState::Absent) return transfer.result;
    }
    return std::nullopt;
}

}  // namespace

bool FindMessageWindow(const std::string& title) {
    for (const std::string& folder : FoldersOrNone()) {
        const std::string path = folder + SocketNameForTitle(title);
        if (MessageWindow::LocalWindowAt(path)) return true;
        int fd = -1;
        const PeerState state = ConnectToWindow(path, fd);
        if (fd >= 0) ::close(fd);
        if (state != PeerState::Absent) return true;
    }
    return false;
}

std::optional<std::int64_t> SendWindowMessage(const std::string& title, std::uint32_t message,
                                              std::int64_t wParam, std::int64_t lParam) {
    return TransferTo(title, FrameKind::Send, message, wParam, lParam);
}

bool PostWindowMessage(const std::string& title, std::uint32_t message, std::int64_t wParam,
                       std::int64_t lParam) {
    return TransferTo(title, FrameKind::Post, message, wParam, lParam).has_value();
}

void BroadcastSuiteMessage(std::uint32_t message, std::int64_t wParam, std::int64_t lParam) {
    std::vector<std::string> sockets;
    for (const std::string& folder : FoldersOrNone()) {
        std::error_code ec;
        for (const auto& item : std::filesystem::directory_iterator(folder, ec)) {
            if (item.path().extension() == kSocketSuffix) sockets.push_back(item.path().string());
        }
    }
    for (const std::string& path : sockets) {
        if (TerminationPending()) return;
        TransferAt(path, FrameKind::Send, message, wParam, lParam);
    }
}

}  // namespace papyra
