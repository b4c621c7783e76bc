#include "platform/Paths.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string_view>

#include "platform/Error.h"

namespace papyra {

namespace fs = std::filesystem;

namespace {

std::string WithSlash(std::string folder) {
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

std::string& ProgramFolderStorage() {
    static std::string folder = [] {
        std::error_code ec;
        const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
        return ec ? std::string("./") : WithSlash(exe.parent_path().string());
    }();
    return folder;
}

// The process's umask, read without umask(), which would change it under
// other threads for a moment.
mode_t CurrentUmask() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("Umask:", 0) == 0)
            return static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8) & 0777);
    return 022;
}

// Follows symbolic links from `path` to the file they finally name, so that a
// replacement keeps the links (a dot-file manager's) in place.
std::string FinalTarget(const std::string& path) {
    fs::path current(path);
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(current, ec))) return current.string();
        const fs::path next = fs::read_symlink(current, ec);
        if (ec) throw PapyraError("Cannot write " + path + ": " + ec.message());
        current = next.is_absolute() ? next : current.parent_path() / next;
    }
    throw PapyraError("Cannot write " + path + ": " + std::strerror(ELOOP));
}

// Temporary files are named ".NAME.PID.XXXXXX" after the writing process.
std::string TemporaryPrefix(const fs::path& target) {
    std::string prefix = ".";
    prefix += target.filename().string();
    prefix += '.';
    return prefix;
}

// Removes temporary files of `target` whose writer has ended (killed during a
// write); those of running writers stay.
void RemoveStaleTemporaries(const fs::path& folder, const std::string& prefix) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    const int dirFd = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name(entry->d_name);
        if (!name.starts_with(prefix)) continue;
        const std::string_view rest = name.substr(prefix.size());
        const auto dot = rest.find('.');
        if (dot == 0 || dot == std::string_view::npos || rest.size() - dot - 1 != 6) continue;
        long pid = 0;
        const auto [end, error] = std::from_chars(rest.data(), rest.data() + dot, pid);
        if (error != std::errc() || end != rest.data() + dot || pid <= 0) continue;
        if (pid == ::getpid() || ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH)
            continue;
        struct stat st {};
        if (::fstatat(dirFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
            st.st_uid == ::getuid())
            ::unlinkat(dirFd, entry->d_name, 0);
    }
    ::closedir(dir);
}

// A write past the process's file-size limit must fail with EFBIG and be
// reported, not end the program by SIGXFSZ. A handler the program set stays.
void IgnoreFileSizeSignal() {
    struct sigaction current {};
    if (::sigaction(SIGXFSZ, nullptr, &current) != 0 || current.sa_handler != SIG_DFL) return;
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGXFSZ, &ignore, nullptr);
}

// Makes a finished rename durable: the folder's entry is on disk, too.
void SyncFolder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

std::string HomeSubfolder(const char* variable, const char* fallback) {
    const char* value = std::getenv(variable);
    if (value && *value == '/') return WithSlash(value);
    const char* home = std::getenv("HOME");
    return WithSlash(std::string(home ? home : "") + fallback);
}

const std::string& ProgramFolder() {
    return ProgramFolderStorage();
}

void SetProgramFolder(const std::string& folder) {
    ProgramFolderStorage() = WithSlash(folder);
}

namespace {

// share/papyra of the install prefix that holds ProgramFolder(): the relative
// path from the programs' folder is fixed when the suite is configured.
fs::path InstalledSharedFolder() {
    return (fs::path(ProgramFolder()) / PAPYRA_SHARED_FROM_PROGRAMS).lexically_normal();
}

// A build folder keeps the shipped files beside the executables; an installed
// copy keeps them under the prefix's share folder.
bool IsInstalledCopy() {
    std::error_code ec;
    if (fs::exists(fs::path(ProgramFolder()) / "help", ec)) return false;
    return fs::is_directory(InstalledSharedFolder(), ec);
}

}  // namespace

std::string DataFolder() {
    // An installed program folder belongs to the package even where it is
    // writable (root, a private prefix): the user's files go to XDG.
    if (!IsInstalledCopy() && ::access(ProgramFolder().c_str(), W_OK) == 0) return ProgramFolder();
    const std::string folder = HomeSubfolder("XDG_DATA_HOME", "/.local/share") + "papyra/";
    std::error_code ec;
    fs::create_directories(folder, ec);
    return folder;
}

std::string SharedDataFolder() {
    if (IsInstalledCopy()) return WithSlash(InstalledSharedFolder().string());
    return ProgramFolder();
}

std::string FilePathKey(const std::string& path) {
    return path;
}

bool SameFilePath(const std::string& a, const std::string& b) {
    return FilePathKey(a) == FilePathKey(b);
}

void WriteFileAtomically(const std::string& path, const std::string& bytes, Durability durability) {
    IgnoreFileSizeSignal();
    const fs::path target(FinalTarget(path));
    // Only a regular file is ever replaced: renaming over a device or a FIFO
    // (or writing through it) would destroy a node the user never meant as
    // this file, and may not be ours to touch.
    struct stat existing {};
    if (::lstat(target.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode))
        throw PapyraError("Cannot write " + path + ": " + target.string() +
                          " exists and is not a regular file");
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    const std::string prefix = TemporaryPrefix(target);
    RemoveStaleTemporaries(folder, prefix);
    // Built piecewise: GCC 12 at -O3 warns falsely (-Wrestrict) on "." + string.
    std::string name = prefix;
    name += std::to_string(::getpid());
    name += ".XXXXXX";
    std::string temporary = (folder / name).string();
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) throw PapyraError("Cannot create " + path + ": " + std::strerror(errno));
    int error = 0;
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0 && error == 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = n < 0 ? errno : EIO;
            break;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    // The temporary file starts as 0600: give it the mode of the file it
    // replaces, or the mode a new file gets under the user's umask.
    struct stat old {};
    const mode_t mode =
        ::stat(target.c_str(), &old) == 0 ? (old.st_mode & 07777) : (0666 & ~CurrentUmask());
    if (error == 0 && ::fchmod(fd, mode) != 0) error = errno;
    const bool synced = durability == Durability::Synced;
    if (error == 0 && synced && ::fsync(fd) != 0) error = errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error == 0 && ::rename(temporary.c_str(), target.c_str()) != 0) error = errno;
    if (error != 0) {
        ::unlink(temporary.c_str());
        throw PapyraError("Cannot write " + path + ": " + std::strerror(error));
    }
    if (synced) SyncFolder(folder);
}

}  // namespace papyra
