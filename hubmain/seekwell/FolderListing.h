#pragma once

#include <dirent.h>
#include <sys/types.h>

#include <string>

namespace papyra {

// What a listed name stands for, as a disk search needs to know it. Symbolic
// links are resolved for files and never for folders.
enum class ListedKind {
    Folder,        // a real folder (not a link)
    LinkToFolder,  // a symbolic link to a folder: never followed
    File,          // anything else: a file, a link to one, a pipe, a broken link
};

struct ListedEntry {
    const char* name = nullptr;  // valid until the next call of next()
    ListedKind kind = ListedKind::File;
};

// One open folder, listed in the order the file system returns its names
// ("." and ".." included). Not copyable.
class FolderListing {
  public:
    explicit FolderListing(const std::string& folder);
    ~FolderListing();
    FolderListing(const FolderListing&) = delete;
    FolderListing& operator=(const FolderListing&) = delete;

    bool isOpen() const { return mDir != nullptr; }
    dev_t device() const { return mDevice; }
    ino_t inode() const { return mInode; }
    // The folder lies on a kernel pseudo file system (proc, sysfs, ...).
    bool onPseudoFileSystem() const;

    // Number of names, "." and ".." included; the listing starts again after.
    int countEntries();
    bool next(ListedEntry& entry);

  private:
    DIR* mDir = nullptr;
    dev_t mDevice = 0;
    ino_t mInode = 0;
};

// Folders a disk search never scans: /proc, /sys and /dev.
bool IsPseudoFileSystemPath(const std::string& folderWithSlash);

}  // namespace papyra
