#pragma once

#include <sys/types.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace papyra {

// The private folders that hold the message sockets and lock files of the
// suite's windows, each with a trailing "/". They follow from the environment
// alone, never from what exists at the moment, so that every process of the
// user finds the same ones:
// - with XDG_RUNTIME_DIR set: $XDG_RUNTIME_DIR/papyra/ only (the runtime folder
//   is made too when it does not exist yet);
// - without it, or when $XDG_RUNTIME_DIR/papyra/ is too long for a socket
//   address: /tmp/papyra-<uid>/ and $XDG_STATE_HOME/papyra/run/ (default
//   ~/.local/state/), the first usable one holding the sockets; a title is
//   claimed in every usable one, so a folder in /tmp that another user made
//   first, or that disappears, never lets a second copy run.
// Missing folders are made with mode 0700; a folder that is not a real
// directory owned by this user, or in which a socket path would pass the
// limit of a socket address (kMaxSocketNameBytes for the name), is not
// usable. Throws PapyraError, saying why, when none is.
std::vector<std::string> MessageSocketFolders();
// The first of them: where a new window listens.
std::string MessageSocketFolder();

// File names (without folder) derived from a window title. Letters, digits,
// ".", "-" and "_" stand for themselves, other bytes are %XX; a title too long
// for a socket address is named by its SHA-256 digest instead.
inline constexpr const char* kSocketSuffix = ".sock";
inline constexpr std::size_t kMaxSocketNameBytes = 47;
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

// Connects to a listening socket without ever blocking. Absent: the file is
// missing or nobody listens on it any more (a socket left behind by a crashed
// program). Busy: a program listens but its queue of connections waiting to
// be accepted is full (it is stopped or stuck). Connected: fd is set, in
// blocking mode.
enum class PeerState { Absent, Busy, Connected };
PeerState ConnectToPeer(const std::string& path, int& fd);
// The descriptor of a Connected peer, else -1.
int ConnectToSocket(const std::string& path);
// User id of the process at the other end of a connected local socket.
std::optional<uid_t> PeerUid(int fd);
// Blocking whole transfers that retry on EINTR and never raise SIGPIPE.
bool WriteAll(int fd, const void* data, std::size_t size);
bool ReadAll(int fd, void* data, std::size_t size);

}  // namespace papyra
