/*
 * Moves one file into a freedesktop.org trash. MoveToTrash resolves the file's folder and asks
 * ChooseTrash for a trash on the same file system: the home trash first, then the mount top's
 * .Trash/UID, then .Trash-UID. It then tries numbered names from CandidateName. Each attempt first
 * claims info/NAME.trashinfo with an exclusive create, then renames the file into files/NAME. A
 * failed rename deletes that info file again.
 */
#include "common/Trash.h"

#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>

#include "common/CellTexts.h"
#include "platform/ImageKind.h"
#include "platform/Paths.h"

namespace papyra {

namespace {

struct TrashPlace {
    std::string folder;    // with a trailing "/", holds files/ and info/
    std::string pathBase;  // what the Path value is relative to: "" for absolute
};

// Creates the folder with owner-only access or accepts an existing one. The folder must then be a
// real directory owned by the calling user; lstat is used, so a symlink fails.
bool MakePrivateFolder(const std::string& path) {
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid();
}

bool PrepareTrash(const std::string& folder) {
    // folder ends in "/". The slash is dropped to check the folder itself, then files and info are
    // checked; the first failure stops the chain.
    return MakePrivateFolder(folder.substr(0, folder.size() - 1)) &&
           MakePrivateFolder(folder + "files") && MakePrivateFolder(folder + "info");
}

std::string ParentOf(const std::string& folder) {
    const auto slash = folder.find_last_of('/');
    // "/a" gives "/", and "/a/b" gives "/a".
    return slash == 0 || slash == std::string::npos ? "/" : folder.substr(0, slash);
}

// The top folder of the file system that holds `folder` (an absolute, resolved path).
std::string MountTopOf(std::string folder, dev_t device) {
    // Climbs while the parent is on the same device. For "/media/usb/pics" on a disk mounted at
    // /media/usb, /media has another st_dev, so the result is "/media/usb".
    while (folder != "/") {
        const std::string parent = ParentOf(folder);
        struct stat st {};
        if (::stat(parent.c_str(), &st) != 0 || st.st_dev != device) break;
        folder = parent;
    }
    return folder;
}

bool ChooseTrash(const std::string& folder, dev_t device, TrashPlace& place) {
    std::string home = HomeSubfolder("XDG_DATA_HOME", "/.local/share");
    ::mkdir(home.c_str(), 0700);
    const std::string homeTrash = home + "Trash/";
    struct stat st {};
    // The home trash is used only when it is on the file's own device, because the rename cannot
    // cross file systems.
    if (PrepareTrash(homeTrash) && ::stat(homeTrash.c_str(), &st) == 0 && st.st_dev == device) {
        place = {homeTrash, ""};
        return true;
    }
    const std::string top = MountTopOf(folder, device);
    const std::string topSlash = top == "/" ? "/" : top + "/";
    const std::string uid = std::to_string(::getuid());
    const std::string shared = topSlash + ".Trash";
    // The shared .Trash counts only as a real directory (not a symlink) with the sticky bit. The
    // per-user folder under it is then created and checked.
    if (::lstat(shared.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & S_ISVTX) &&
        PrepareTrash(shared + "/" + uid + "/")) {
        place = {shared + "/" + uid + "/", topSlash};
        return true;
    }
    const std::string own = topSlash + ".Trash-" + uid + "/";
    if (PrepareTrash(own)) {
        place = {own, topSlash};
        return true;
    }
    return false;
}

std::string InfoText(const std::string& originalPath, const std::string& pathBase) {
    const std::string recorded =
        pathBase.empty() ? originalPath : originalPath.substr(pathBase.size());
    char date[32] = {};
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    std::strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%S", &local);
    return "[Trash Info]\nPath=" + TrashInfoPathEncode(recorded) + "\nDeletionDate=" + date + "\n";
}

// info/NAME.trashinfo must be a valid name too: NAME is at most this long.
constexpr std::size_t kMaxTrashNameBytes = NAME_MAX - (sizeof ".trashinfo" - 1);
// An extension longer than this is no extension worth keeping in a shortened name.
constexpr std::size_t kMaxKeptExtensionBytes = 32;

// The name in the trash for the attempt-th try: the file's own name, numbered
// from the second try on ("a.2.jpg"), and cut (at a UTF-8 character
// boundary, keeping the extension) to kMaxTrashNameBytes. The full original
// path is in the info file, so a shortened name loses nothing.
std::string CandidateName(const std::string& name, int attempt) {
    std::string extension(ExtensionOf(name));
    // An over-long extension is treated as part of the stem, so it can be cut.
    if (extension.size() > kMaxKeptExtensionBytes) extension.clear();
    std::string stem = name.substr(0, name.size() - extension.size());
    // Example: "a.jpg" on attempt 3 gives stem "a" and extension ".3.jpg", so the result is
    // "a.3.jpg".
    if (attempt > 1) extension.insert(0, "." + std::to_string(attempt));
    if (stem.size() + extension.size() > kMaxTrashNameBytes) {
        std::size_t end = kMaxTrashNameBytes - extension.size();
        while (end > 0 && (static_cast<unsigned char>(stem[end]) & 0xC0) == 0x80) --end;
        stem.resize(end);
    }
    return stem + extension;
}

bool WriteInfo(int fd, const std::string& text) {
    // A short write counts as failure. fsync puts the info on disk before the file is moved.
    return ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) &&
           ::fsync(fd) == 0;
}

}  // namespace

std::string TrashInfoPathEncode(const std::string& path) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    // Each byte outside letters, digits, "-._~" and "/" becomes %XX in upper-case hex: "a b" gives
    // "a%20b".
    for (const unsigned char c : path) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                           (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~' ||
                           c == '/';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

bool MoveToTrash(const std::string& path) {
    struct stat st {};
    // lstat is used, so a symlink is trashed itself rather than its target. Folders are refused.
    if (::lstat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
    const std::string name(FileNameOf(path));
    std::string folder(FolderOf(path));
    if (name.empty() || folder.empty()) return false;
    char resolved[PATH_MAX];
    // Only the folder is resolved, so the file's own name stays as given. A root folder gives
    // "/name", not "//name".
    if (!::realpath(folder.c_str(), resolved)) return false;
    folder = resolved;
    const std::string original = (folder == "/" ? "" : folder) + "/" + name;

    TrashPlace place;
    if (!ChooseTrash(folder, st.st_dev, place)) return false;
    const std::string text = InfoText(original, place.pathBase);
    for (int attempt = 1; attempt <= 10000; ++attempt) {
        const std::string trashName = CandidateName(name, attempt);
        const std::string info = place.folder + "info/" + trashName + ".trashinfo";
        // Creating the info file reserves the name.
        const int fd = ::open(info.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            // An existing info file means the name is taken, so the next number is tried.
            if (errno == EEXIST) continue;
            return false;
        }
        const bool written = WriteInfo(fd, text);
        ::close(fd);
        if (written &&
            ::renameat2(AT_FDCWD, original.c_str(), AT_FDCWD,
                        (place.folder + "files/" + trashName).c_str(), RENAME_NOREPLACE) == 0)
            return true;
        // errno is saved before unlink, which may overwrite it. RENAME_NOREPLACE fails with EEXIST
        // when files/NAME already exists; only that case leads to another name.
        const int error = errno;
        ::unlink(info.c_str());
        if (!written || error != EEXIST) return false;
    }
    return false;
}

}  // namespace papyra
