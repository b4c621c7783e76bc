#pragma once

#include <string>

namespace papyra {

// Sends a file (never a folder) to the freedesktop.org trash, the way desktop
// file managers do, so that they can restore it: the home trash
// ($XDG_DATA_HOME/Trash) for files on its file system, else the trash folder
// at the top of the file's own file system (.Trash/UID when the administrator
// made one, else .Trash-UID). The file goes to files/NAME beside an
// info/NAME.trashinfo that records its original path and the deletion time;
// NAME is made unique, and shortened when NAME.trashinfo would pass the
// 255-byte limit of a file name (the info file keeps the full path). False
// when no trash could take the file; the file then stays where it was.
bool MoveToTrash(const std::string& path);

// The Path value of a .trashinfo file: bytes outside the unreserved set and
// "/" are written as %XX.
std::string TrashInfoPathEncode(const std::string& path);

}  // namespace papyra
