#pragma once

#include <functional>
#include <string>

namespace papyra {

// File primitives behind the library's entry commands. None of them ever
// replaces an existing file: the checks and the change are one system call
// (renameat2 with RENAME_NOREPLACE, link, O_EXCL), so no other program can
// slip a file in between. All return false on any failure and then leave
// every file as it was.

// The path "&Rename" aims at: the old folder, the answer as typed, the old
// extension ("/p/Sunset.jpg" with "Dusk.png" gives "/p/Dusk.png.jpg").
std::string RenameTarget(const std::string& oldPath, const std::string& answer);

// Renames `from` to `to`; fails when `to` exists.
bool RenameFileNoReplace(const std::string& from, const std::string& to);

// Copies the regular file `source` to `target` with its permissions and
// modification time. The data goes to a hidden temporary file in the target's
// folder first, so `target` appears only once it is complete. The source is
// opened without blocking and its type checked on the open file: a FIFO, a
// device or a folder is refused before anything is read.
bool CopyFileNoReplace(const std::string& source, const std::string& target);

// Moves `source` to `target`. Across file systems: a complete copy first
// (refused as above for what is no regular file), then onCopied, if given,
// and the original is removed only when its name still holds the file that
// was copied (same device and inode); otherwise, or if it cannot be removed,
// the copy is taken back and the move fails.
bool MoveFileNoReplace(const std::string& source, const std::string& target,
                       const std::function<void()>& onCopied = {});

// Final deletion of a file (never a folder).
bool DeleteFileFinally(const std::string& path);

// True for an absolute path that names an existing folder.
bool IsFullFolderPath(const std::string& path);

// Creates the folder with all its missing parents. True when it exists
// afterwards; a relative path is never created.
bool CreateFolderWithParents(const std::string& path);

// `folder` with a trailing "/".
std::string WithTrailingSlash(std::string folder);

}  // namespace papyra
