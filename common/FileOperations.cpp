#include "common/FileOperations.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "common/CellTexts.h"
#include "platform/ImageKind.h"

namespace papyra {

namespace {

bool IsFolder(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

bool CopyData(int from, int to) {
    char buffer[1 << 16];
    for (;;) {
        const ssize_t got = ::read(from, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (got == 0) return true;
        if (!WriteAll(to, buffer, static_cast<size_t>(got))) return false;
    }
}

// Gives the finished temporary file its final name without replacing anything:
// link() where the file system has hard links, else renameat2 NOREPLACE.
bool PublishNoReplace(const std::string& temporary, const std::string& target) {
    if (::link(temporary.c_str(), target.c_str()) == 0) return true;
    if (errno == EEXIST) return false;
    return ::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) ==
           0;
}

// Copies the regular file open as `in` (its status `st`) to `target` through
// a temporary file, never replacing an existing one.
bool CopyOpenFile(int in, const struct stat& st, const std::string& target) {
    std::string temporary = std::string(FolderOf(target)) + ".papyra-copy-XXXXXX";
    const int out = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (out < 0) return false;
    const timespec times[2] = {st.st_atim, st.st_mtim};
    bool ok = CopyData(in, out) && ::fchmod(out, st.st_mode & 07777) == 0 &&
              ::futimens(out, times) == 0 && ::fsync(out) == 0;
    ok = (::close(out) == 0) && ok;
    if (ok) ok = PublishNoReplace(temporary, target);
    ::unlink(temporary.c_str());
    return ok;
}

}  // namespace

std::string RenameTarget(const std::string& oldPath, const std::string& answer) {
    return std::string(FolderOf(oldPath)) + answer + std::string(ExtensionOf(oldPath));
}

bool RenameFileNoReplace(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL) return false;
    // A file system without RENAME_NOREPLACE: link() refuses an existing name too.
    if (::link(from.c_str(), to.c_str()) != 0) return false;
    if (::unlink(from.c_str()) != 0) {
        ::unlink(to.c_str());
        return false;
    }
    return true;
}

bool CopyFileNoReplace(const std::string& source, const std::string& target) {
    // Without blocking: opening a FIFO for reading would wait for a writer for
    // ever. The type is checked on the descriptor, before anything is read.
    const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (in < 0) return false;
    struct stat st {};
    const bool ok = ::fstat(in, &st) == 0 && S_ISREG(st.st_mode) && CopyOpenFile(in, st, target);
    ::close(in);
    return ok;
}

bool MoveFileNoReplace(const std::string& source, const std::string& target,
                       const std::function<void()>& onCopied) {
    if (IsFolder(source)) return false;
    if (::renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno == EINVAL) return RenameFileNoReplace(source, target);
    if (errno != EXDEV) return false;
    // Across file systems: copy, then remove the original. The folder stays
    // open, so the name is looked at again in the same folder, and only the
    // very file that was copied (same device and inode) is removed.
    const std::string name(FileNameOf(source));
    const std::string folder(FolderOf(source));
    const int dirFd =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) return false;
    const int in = ::openat(dirFd, name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    struct stat st {};
    bool ok =
        in >= 0 && ::fstat(in, &st) == 0 && S_ISREG(st.st_mode) && CopyOpenFile(in, st, target);
    if (in >= 0) ::close(in);
    if (ok) {
        if (onCopied) onCopied();
        struct stat now {};
        ok = ::fstatat(dirFd, name.c_str(), &now, 0) == 0 && now.st_dev == st.st_dev &&
             now.st_ino == st.st_ino && ::unlinkat(dirFd, name.c_str(), 0) == 0;
        // The original could not be removed: the copy is taken back.
        if (!ok) ::unlink(target.c_str());
    }
    ::close(dirFd);
    return ok;
}

bool DeleteFileFinally(const std::string& path) {
    if (IsFolder(path)) return false;
    return ::unlink(path.c_str()) == 0;
}

bool IsFullFolderPath(const std::string& path) {
    if (path.empty() || path.front() != '/') return false;
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool CreateFolderWithParents(const std::string& path) {
    if (path.empty() || path.front() != '/') return false;
    std::error_code ignored;
    std::filesystem::create_directories(path, ignored);
    return IsFullFolderPath(path);
}

std::string WithTrailingSlash(std::string folder) {
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

}  // namespace papyra
