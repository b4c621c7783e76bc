#pragma once

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace papyra {

// While it lives, no file in `folder` can be created, renamed or deleted by
// this thread, root or not. Without root the folder's write permission is
// taken away. Root passes over permissions, so then the folder is
// bind-mounted read-only in a private mount namespace of the calling thread
// (the other threads and processes keep seeing it writable). locked() tells
// whether it worked; reason() says why not.
class ReadOnlyFolder {
  public:
    explicit ReadOnlyFolder(std::string folder) : mFolder(std::move(folder)) {
        if (::geteuid() != 0) {
            mChmodded = ::chmod(mFolder.c_str(), 0555) == 0;
        } else if (::unshare(CLONE_NEWNS) != 0 ||
                   ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
            mReason = "root here cannot make a private mount namespace";
            return;
        } else if (::mount(mFolder.c_str(), mFolder.c_str(), nullptr, MS_BIND, nullptr) == 0) {
            mMounted = true;
            ::mount(nullptr, mFolder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr);
        }
        // Whatever was done, only a refused change shows that it holds.
        const std::string probe = mFolder + "/.probe";
        const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::close(fd);
            ::unlink(probe.c_str());
            mReason = "the folder stays writable for this user here";
        }
    }
    ~ReadOnlyFolder() {
        if (mMounted) ::umount2(mFolder.c_str(), MNT_DETACH);
        if (mChmodded) ::chmod(mFolder.c_str(), 0755);
    }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    bool locked() const { return mReason.empty(); }
    const std::string& reason() const { return mReason; }

  private:
    std::string mFolder;
    std::string mReason;
    bool mChmodded = false;
    bool mMounted = false;
};

}  // namespace papyra
