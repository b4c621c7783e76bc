/*
 * Claims a window title for this process by taking an exclusive, non-blocking flock on a lock file
 * named for the title in each message socket folder. Claim gives up as soon as any folder's lock
 * is held by another process. It passes over folders where no lock can be taken at all, and throws
 * only when none was taken. The object owns the open descriptors, and closing them on destruction
 * or move-assignment ends the locks.
 */
#include "platform/SingleInstance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/Error.h"
#include "platform/LocalSocket.h"

namespace papyra {

namespace {

enum class LockResult { Taken, HeldByOther, Failed };

// O_NOFOLLOW refuses a symlink at the lock path, and mode 0600 applies only when the file is
// created. Interrupted flock calls are retried. EWOULDBLOCK means another holder; any other error
// is a failure. Unless the lock is taken, fd ends closed and set to -1.
LockResult TakeLock(const std::string& path, int& fd, std::string& failure) {
    fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        failure = "Cannot open " + path + ": " + std::strerror(errno);
        return LockResult::Failed;
    }
    int result;
    do {
        result = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result == 0) return LockResult::Taken;
    // errno is saved before close, which may overwrite it.
    const int error = errno;
    ::close(fd);
    fd = -1;
    if (error == EWOULDBLOCK) return LockResult::HeldByOther;
    failure = "Cannot lock " + path + ": " + std::strerror(error);
    return LockResult::Failed;
}

}  // namespace

std::optional<SingleInstance> SingleInstance::Claim(const std::string& title) {
    std::vector<int> fds;
    std::vector<std::string> folders;
    std::string failure;
    // Closes the locks taken in earlier folders, so a lost claim leaves none of them held.
    const auto releaseAll = [&fds] {
        for (int fd : fds) ::close(fd);
    };
    for (const std::string& folder : MessageSocketFolders()) {
        int fd = -1;
        switch (TakeLock(folder + LockNameForTitle(title), fd, failure)) {
            case LockResult::Taken:
                fds.push_back(fd);
                folders.push_back(folder);
                break;
            case LockResult::HeldByOther:
                releaseAll();
                return std::nullopt;
            case LockResult::Failed:
                // The other folders still tell whether someone else runs.
                break;
        }
    }
    // failure holds the message of the last folder that failed, and stays empty when there are no
    // folders at all.
    if (fds.empty()) throw PapyraError(failure);
    return SingleInstance(std::move(fds), title, std::move(folders));
}

SingleInstance::SingleInstance(std::vector<int> fds, std::string title,
                               std::vector<std::string> folders)
    : mFds(std::move(fds)), mTitle(std::move(title)), mFolders(std::move(folders)) {}

// The exchange leaves the moved-from object with no descriptors, so its destructor closes nothing
// the new owner holds.
SingleInstance::SingleInstance(SingleInstance&& other) noexcept
    : mFds(std::exchange(other.mFds, {})),
      mTitle(std::move(other.mTitle)),
      mFolders(std::move(other.mFolders)) {}

SingleInstance& SingleInstance::operator=(SingleInstance&& other) noexcept {
    if (this != &other) {
        // This object's own locks end before it takes over the other's.
        release();
        mFds = std::exchange(other.mFds, {});
        mTitle = std::move(other.mTitle);
        mFolders = std::move(other.mFolders);
    }
    return *this;
}

// The lock files stay: removing one would let a third process lock a new file
// while a second still waits on the old one.
SingleInstance::~SingleInstance() {
    release();
}

void SingleInstance::release() {
    for (int fd : mFds) ::close(fd);
    mFds.clear();
}

}  // namespace papyra
