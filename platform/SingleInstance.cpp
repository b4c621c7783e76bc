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

std::optional<SingleInstance> SingleInstance::Claim(const std::string& title) {
    const std::string folder = MessageSocketFolder();
    const std::string path = folder + LockNameForTitle(title);
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) throw PapyraError("Cannot open " + path + ": " + std::strerror(errno));
    int result;
    do {
        result = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK) return std::nullopt;
        throw PapyraError("Cannot lock " + path + ": " + std::strerror(error));
    }
    return SingleInstance(fd, title, folder);
}

SingleInstance::SingleInstance(int fd, std::string title, std::string folder)
    : mFd(fd), mTitle(std::move(title)), mFolder(std::move(folder)) {}

SingleInstance::SingleInstance(SingleInstance&& other) noexcept
    : mFd(std::exchange(other.mFd, -1)),
      mTitle(std::move(other.mTitle)),
      mFolder(std::move(other.mFolder)) {}

SingleInstance& SingleInstance::operator=(SingleInstance&& other) noexcept {
    if (this != &other) {
        if (mFd >= 0) ::close(mFd);
        mFd = std::exchange(other.mFd, -1);
        mTitle = std::move(other.mTitle);
        mFolder = std::move(other.mFolder);
    }
    return *this;
}

// The lock file stays: removing it would let a third process lock a new file
// while a second still waits on the old one.
SingleInstance::~SingleInstance() {
    if (mFd >= 0) ::close(mFd);
}

}  // namespace papyra
