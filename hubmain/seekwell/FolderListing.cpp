/*
 * Wraps one open folder handle: the constructor opens it and records its device and inode, next()
 * walks and classifies the names, and countEntries() counts them and rewinds. A failed open leaves
 * the listing closed, and every method then reports nothing.
 */
#include "hubmain/seekwell/FolderListing.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <climits>

namespace papyra {

namespace {

ListedKind KindOfStat(const struct stat& st) {
    return S_ISDIR(st.st_mode) ? ListedKind::Folder : ListedKind::File;
}

}  // namespace

FolderListing::FolderListing(const std::string& folder) {
    // O_DIRECTORY makes a path that is not a folder fail here, leaving the listing closed with
    // device and inode at 0.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    struct stat st {};
    // Once fdopendir succeeds the DIR owns fd and the destructor's closedir closes it; before
    // that, fd must be closed here.
    if (::fstat(fd, &st) != 0 || !(mDir = ::fdopendir(fd))) {
        ::close(fd);
        return;
    }
    mDevice = st.st_dev;
    mInode = st.st_ino;
}

FolderListing::~FolderListing() {
    if (mDir) ::closedir(mDir);
}

bool FolderListing::onPseudoFileSystem() const {
    struct statfs fs {};
    if (!mDir || ::fstatfs(::dirfd(mDir), &fs) != 0) return false;
    switch (static_cast<unsigned long>(fs.f_type)) {
        case PROC_SUPER_MAGIC:
        case SYSFS_MAGIC:
        case DEVPTS_SUPER_MAGIC:
        case CGROUP_SUPER_MAGIC:
        case CGROUP2_SUPER_MAGIC:
        case DEBUGFS_MAGIC:
        case TRACEFS_MAGIC:
        case SECURITYFS_MAGIC:
        case BPF_FS_MAGIC:
        case PSTOREFS_MAGIC:
            return true;
        default:
            return false;
    }
}

// Stops at INT_MAX so the count cannot overflow, and rewinds so the following next() starts again
// from the first name.
int FolderListing::countEntries() {
    if (!mDir) return 0;
    int count = 0;
    while (::readdir(mDir) && count < INT_MAX) ++count;
    ::rewinddir(mDir);
    return count;
}

bool FolderListing::next(ListedEntry& entry) {
    if (!mDir) return false;
    const dirent* d = ::readdir(mDir);
    if (!d) return false;
    entry.name = d->d_name;
    switch (d->d_type) {
        case DT_DIR:
            entry.kind = ListedKind::Folder;
            return true;
        case DT_REG:
            entry.kind = ListedKind::File;
            return true;
        // Links, and file systems that give no type, need a stat; every other known type, such as
        // a pipe or socket, counts as a file.
        case DT_LNK:
        case DT_UNKNOWN:
            break;
        default:
            entry.kind = ListedKind::File;
            return true;
    }
    struct stat st {};
    if (::fstatat(::dirfd(mDir), d->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
        entry.kind = ListedKind::File;
        return true;
    }
    if (!S_ISLNK(st.st_mode)) {
        entry.kind = KindOfStat(st);
        return true;
    }
    // Only now is the link followed: a link to a folder becomes LinkToFolder, a link to anything
    // else File.
    if (::fstatat(::dirfd(mDir), d->d_name, &st, 0) != 0) {
        entry.kind = ListedKind::File;  // a broken link
        return true;
    }
    entry.kind = S_ISDIR(st.st_mode) ? ListedKind::LinkToFolder : KindOfStat(st);
    return true;
}

// Exact text only: "/proc" without its slash or "/proc/self/" does not match.
bool IsPseudoFileSystemPath(const std::string& folderWithSlash) {
    return folderWithSlash == "/proc/" || folderWithSlash == "/sys/" || folderWithSlash == "/dev/";
}

}  // namespace papyra
