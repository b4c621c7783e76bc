/*
 * Picks and prepares the private folders that hold the message sockets, and turns window titles
 * into socket and lock file names. It also packs a message into a fixed 32-byte little-endian
 * frame and back, connects to a listening Unix stream socket without blocking, reads the user id
 * of the peer, and moves whole buffers over a connected descriptor. The folder list follows from
 * the environment, so processes of the same user compute the same places. The name functions and
 * the frame codec keep no state. ConnectToPeer hands back a blocking descriptor, which WriteAll
 * and ReadAll then use.
 */
#include "platform/LocalSocket.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QByteArray>
#include <QCryptographicHash>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/Error.h"
#include "platform/Paths.h"

namespace papyra {

namespace {

constexpr std::uint32_t kFrameMagic = 0x50595241;  // "ARYP" little-endian: ours
constexpr const char* kLockSuffix = ".lock";
// A longer encoded title is named by "h-" and 40 hex digits of its digest.
constexpr std::size_t kMaxEncodedTitleBytes = 42;
// Ties the longest encoded title to the header's limit: 42 bytes plus the 5 bytes of ".sock" must
// equal 47, so changing one constant without the other fails to compile.
static_assert(kMaxEncodedTitleBytes + std::char_traits<char>::length(kSocketSuffix) ==
              kMaxSocketNameBytes);

// Whether every socket of the suite fits in `folder` (with its trailing "/"):
// a path that does not fit in sockaddr_un could be neither bound nor reached.
bool SocketsFitIn(const std::string& folder) {
    // Strict less-than leaves a byte for the terminating NUL. Where sun_path holds 108 bytes, a
    // folder of 60 bytes fits (60 + 47 = 107) and one of 61 does not.
    return folder.size() + kMaxSocketNameBytes < sizeof(sockaddr_un::sun_path);
}

// Joins the folders with ", " for an error message; an empty vector gives an empty string.
std::string FolderList(const std::vector<std::string>& folders) {
    std::string list;
    for (const std::string& folder : folders) list += (list.empty() ? "" : ", ") + folder;
    return list;
}

// Makes folder with mode 0700, and its missing parents as well.
void MakeFolderWithParents(const std::string& folder) {
    // Returns when mkdir succeeded or failed for any reason but a missing parent, EEXIST included;
    // the caller's lstat then decides whether the result is usable.
    if (::mkdir(folder.c_str(), 0700) == 0 || errno != ENOENT) return;
    const std::size_t slash = folder.rfind('/');
    // Stops at the root ("/x" gives slash 0) or at a name with no slash, so the recursion always
    // ends.
    if (slash == 0 || slash == std::string::npos) return;
    // Makes the parent chain first, then retries this folder; a failure of that retry is left to
    // the caller's check.
    MakeFolderWithParents(folder.substr(0, slash));
    ::mkdir(folder.c_str(), 0700);
}

// Makes folder when missing and checks that it is a private directory of
// ours; tightens its mode when we own it.
bool PreparePrivateFolder(const std::string& folderWithSlash) {
    // Without the slash, so that lstat sees a link itself rather than its target.
    const std::string folder = folderWithSlash.substr(0, folderWithSlash.size() - 1);
    MakeFolderWithParents(folder);
    struct stat info {};
    // Refuses a symbolic link, anything that is not a directory, and a folder owned by another
    // user, such as a /tmp folder made first by someone else, without changing it.
    if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid())
        return false;
    // Clears the group and other bits only when any are set; if chmod fails, the folder is not
    // usable.
    if ((info.st_mode & 077) != 0 && ::chmod(folder.c_str(), 0700) != 0) return false;
    return true;
}

// Lowest byte first: value 0x0102 with bytes 2 writes 02 then 01.
void PutLittle(std::uint8_t* out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// Inverse of PutLittle: bytes 02 01 read back as 0x0102.
std::uint64_t GetLittle(const std::uint8_t* in, int bytes) {
    std::uint64_t value = 0;
    for (int i = 0; i < bytes; ++i) value |= static_cast<std::uint64_t>(in[i]) << (8 * i);
    return value;
}

std::string EncodedTitle(const std::string& title) {
    std::string name;
    for (unsigned char c : title) {
        // '%' is not plain, so it is escaped too, and distinct titles give distinct encodings. A
        // space becomes %20, and each byte of a multibyte UTF-8 character is escaped on its own.
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                           (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '_';
        if (plain) {
            name += static_cast<char>(c);
        } else {
            static const char kHex[] = "0123456789ABCDEF";
            name += '%';
            name += kHex[c >> 4];
            name += kHex[c & 15];
        }
    }
    // Room for the folder and the suffix within a socket address.
    if (name.empty() || name.size() > kMaxEncodedTitleBytes || name[0] == '.') {
        const QByteArray digest =
            QCryptographicHash::hash(QByteArray::fromStdString(title), QCryptographicHash::Sha256)
                .toHex();
        // "h-" plus 40 hex digits is exactly the 42-byte limit; the digest is taken from the raw
        // title, not its encoding.
        name = "h-" + digest.left(40).toStdString();
    }
    return name;
}

}  // namespace

std::vector<std::string> MessageSocketFolders() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::string tooLong;
    // A relative XDG_RUNTIME_DIR is treated as if unset.
    if (runtime && runtime[0] == '/') {
        std::string folder = runtime;
        if (folder.back() != '/') folder += '/';
        folder += "papyra/";
        // A fitting runtime folder is the only one returned, and failing to prepare it throws
        // rather than falling back to /tmp or the state folder.
        if (SocketsFitIn(folder)) {
            if (!PreparePrivateFolder(folder))
                throw PapyraError("No private folder for message sockets: " + folder);
            return {folder};
        }
        // Too long for a socket address: the places used without a runtime
        // folder instead, decided from the environment alone as well.
        tooLong = folder;
    }
    std::vector<std::string> folders;
    std::vector<std::string> unfit;
    for (const std::string& folder :
         {"/tmp/papyra-" + std::to_string(::geteuid()) + "/",
          HomeSubfolder("XDG_STATE_HOME", "/.local/state") + "papyra/run/"}) {
        // A folder that is not absolute is skipped silently.
        if (folder[0] != '/') continue;
        if (!SocketsFitIn(folder)) {
            unfit.push_back(folder);
            continue;
        }
        if (PreparePrivateFolder(folder)) folders.push_back(folder);
    }
    // The runtime folder, when too long, leads the list of unfit folders in the message.
    if (!tooLong.empty()) unfit.insert(unfit.begin(), tooLong);
    if (folders.empty()) {
        std::string why = "No private folder for message sockets in /tmp or the state folder";
        if (!unfit.empty())
            why += "; too long for a socket address (at most " +
                   std::to_string(sizeof(sockaddr_un::sun_path) - 1 - kMaxSocketNameBytes) +
                   " bytes): " + FolderList(unfit);
        throw PapyraError(why);
    }
    return folders;
}

std::string MessageSocketFolder() {
    // front() is safe here: MessageSocketFolders throws instead of returning an empty vector.
    return MessageSocketFolders().front();
}

std::string SocketNameForTitle(const std::string& title) {
    return EncodedTitle(title) + kSocketSuffix;
}

std::string LockNameForTitle(const std::string& title) {
    return EncodedTitle(title) + kLockSuffix;
}

// Layout: magic at 0, kind at 4, message at 8, bytes 12 to 15 left zero as reserved, wParam at 16,
// lParam at 24. Negative parameters travel as their two's-complement bits.
std::array<std::uint8_t, kFrameSize> EncodeFrame(const MessageFrame& frame) {
    std::array<std::uint8_t, kFrameSize> bytes{};
    PutLittle(&bytes[0], kFrameMagic, 4);
    PutLittle(&bytes[4], static_cast<std::uint32_t>(frame.kind), 4);
    PutLittle(&bytes[8], frame.message, 4);
    PutLittle(&bytes[16], static_cast<std::uint64_t>(frame.wParam), 8);
    PutLittle(&bytes[24], static_cast<std::uint64_t>(frame.lParam), 8);
    return bytes;
}

std::optional<MessageFrame> DecodeFrame(const std::uint8_t* bytes) {
    // Nonzero reserved bytes 12 to 15 reject the frame, so they stay free for later use.
    if (GetLittle(&bytes[0], 4) != kFrameMagic || GetLittle(&bytes[12], 4) != 0)
        return std::nullopt;
    const auto kind = static_cast<std::uint32_t>(GetLittle(&bytes[4], 4));
    // Only the two known kinds pass, so the cast to FrameKind below never yields an unnamed value.
    if (kind != static_cast<std::uint32_t>(FrameKind::Send) &&
        kind != static_cast<std::uint32_t>(FrameKind::Post))
        return std::nullopt;
    MessageFrame frame;
    frame.kind = static_cast<FrameKind>(kind);
    frame.message = static_cast<std::uint32_t>(GetLittle(&bytes[8], 4));
    frame.wParam = static_cast<std::int64_t>(GetLittle(&bytes[16], 8));
    frame.lParam = static_cast<std::int64_t>(GetLittle(&bytes[24], 8));
    return frame;
}

PeerState ConnectToPeer(const std::string& path, int& fd) {
    // Reset first, so callers see -1 after every outcome but Connected.
    fd = -1;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The path needs room for its NUL inside sun_path.
    if (path.size() >= sizeof(address.sun_path)) return PeerState::Absent;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int socketFd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (socketFd < 0) return PeerState::Absent;
    // A local connect completes at once or fails with EAGAIN when the
    // listener's backlog is full; blocking, it would wait for the listener.
    int result;
    do {
        result = ::connect(socketFd, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        const int error = errno;
        ::close(socketFd);
        // Only EAGAIN (a full backlog) counts as Busy; any other error, such as a missing file or
        // a refused connection, is Absent.
        return error == EAGAIN ? PeerState::Busy : PeerState::Absent;
    }
    const int flags = ::fcntl(socketFd, F_GETFL);
    // Back to blocking, so WriteAll and ReadAll wait for the peer instead of failing with EAGAIN.
    if (flags < 0 || ::fcntl(socketFd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        ::close(socketFd);
        return PeerState::Absent;
    }
    fd = socketFd;
    return PeerState::Connected;
}

int ConnectToSocket(const std::string& path) {
    int fd = -1;
    // The state is dropped; fd stays -1 unless the peer was Connected.
    ConnectToPeer(path, fd);
    return fd;
}

std::optional<uid_t> PeerUid(int fd) {
    ucred credentials{};
    socklen_t size = sizeof(credentials);
    // SO_PEERCRED gives the credentials the peer had when it connected; the size check guards
    // against a short reply.
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0 ||
        size != sizeof(credentials))
        return std::nullopt;
    return credentials.uid;
}

bool WriteAll(int fd, const void* data, std::size_t size) {
    const auto* p = static_cast<const char*>(data);
    while (size > 0) {
        // MSG_NOSIGNAL turns a closed peer into an EPIPE error instead of a SIGPIPE.
        const ssize_t written = ::send(fd, p, size, MSG_NOSIGNAL);
        if (written < 0 && errno == EINTR) continue;
        // A zero-byte write counts as failure, so the loop cannot spin; a partial write just
        // continues from p.
        if (written <= 0) return false;
        p += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

bool ReadAll(int fd, void* data, std::size_t size) {
    auto* p = static_cast<char*>(data);
    while (size > 0) {
        const ssize_t got = ::recv(fd, p, size, 0);
        if (got < 0 && errno == EINTR) continue;
        // Zero means the peer closed before size bytes came; the buffer is then only partly
        // filled.
        if (got <= 0) return false;
        p += got;
        size -= static_cast<std::size_t>(got);
    }
    return true;
}

}  // namespace papyra
