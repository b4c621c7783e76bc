#pragma once

#include <sys/types.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace papyra {

// The private folder that holds the message sockets and lock files of the
// suite's windows, with a trailing "/": $XDG_RUNTIME_DIR/papyra/, else
// /tmp/papyra-<uid>/. Created with mode 0700 when missing; a folder that is
// not a real directory owned by this user is refused. Throws PapyraError when
// neither folder can be used.
std::string MessageSocketFolder();

// File names (without folder) derived from a window title. Letters, digits,
// ".", "-" and "_" stand for themselves, other bytes are %XX; a title too long
// for a socket address is named by its SHA-256 digest instead.
inline constexpr const char* kSocketSuffix = ".sock";
std::string SocketNameForTitle(const std::string& title);
std::string LockNameForTitle(const std::string& title);

// One message on the wire. A connection carries exactly one frame; a sent
// message is answered with the handler's 64-bit result, a posted one is not.
enum class FrameKind : std::uint32_t { Send = 1, Post = 2 };
struct MessageFrame {
    FrameKind kind = FrameKind::Send;
    std::uint32_t message = 0;
    std::int64_t wParam = 0;
    std::int64_t lParam = 0;
    friend bool operator==(const MessageFrame&, const MessageFrame&) = default;
};
inline constexpr std::size_t kFrameSize = 32;
inline constexpr std::size_t kAnswerSize = 8;

std::array<std::uint8_t, kFrameSize> EncodeFrame(const MessageFrame& frame);
// Nothing for bytes that are not a frame of ours (magic, kind, reserved bits).
std::optional<MessageFrame> DecodeFrame(const std::uint8_t* bytes);

// Connects to a listening socket; -1 when the file is missing or nobody
// listens on it any more (a socket left behind by a crashed program).
int ConnectToSocket(const std::string& path);
// User id of the process at the other end of a connected local socket.
std::optional<uid_t> PeerUid(int fd);
// Blocking whole transfers that retry on EINTR and never raise SIGPIPE.
bool WriteAll(int fd, const void* data, std::size_t size);
bool ReadAll(int fd, void* data, std::size_t size);

}  // namespace papyra
