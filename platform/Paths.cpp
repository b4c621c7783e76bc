#include "platform/Paths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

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

std::string DataFolder() {
    if (::access(ProgramFolder().c_str(), W_OK) == 0) return ProgramFolder();
    const std::string folder = HomeSubfolder("XDG_DATA_HOME", "/.local/share") + "papyra/";
    std::error_code ec;
    fs::create_directories(folder, ec);
    return folder;
}

std::string SharedDataFolder() {
    const fs::path beside = fs::path(ProgramFolder()) / "Tips.cfg";
    std::error_code ec;
    if (fs::exists(beside, ec)) return ProgramFolder();
    // bin/../share/papyra of an install prefix.
    const fs::path installed =
        fs::path(ProgramFolder()).parent_path().parent_path() / "share/papyra";
    if (fs::is_directory(installed, ec)) return WithSlash(installed.string());
    return ProgramFolder();
}

std::string FilePathKey(const std::string& path) {
    return path;
}

bool SameFilePath(const std::string& a, const std::string& b) {
    return FilePathKey(a) == FilePathKey(b);
}

void WriteFileAtomically(const std::string& path, const std::string& bytes) {
    const fs::path target(path);
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    // Built piecewise: GCC 12 at -O3 warns falsely (-Wrestrict) on "." + string.
    std::string name = ".";
    name += target.filename().string();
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
        ::stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : (0666 & ~CurrentUmask());
    if (error == 0 && ::fchmod(fd, mode) != 0) error = errno;
    if (error == 0 && ::fsync(fd) != 0) error = errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error == 0 && ::rename(temporary.c_str(), path.c_str()) != 0) error = errno;
    if (error != 0) {
        ::unlink(temporary.c_str());
        throw PapyraError("Cannot write " + path + ": " + std::strerror(error));
    }
}

}  // namespace papyra
