#pragma once

#include <string>

namespace papyra {

// Folder of the running executable with a trailing "/". Set once at start
// from /proc/self/exe; SetProgramFolder overrides it (used by tests). Not for
// worker threads (DataFolder and SharedDataFolder neither): a worker gets the
// folders it needs as values from the thread that starts it.
const std::string& ProgramFolder();
void SetProgramFolder(const std::string& folder);

// Folder of the suite's own files (Data.cfg, libfile.wlf, Index.cfg,
// wallpaper.bmp, preview.bmp), with a trailing "/": ProgramFolder of a build
// folder when it is writable, else (and always for an installed copy)
// $XDG_DATA_HOME/papyra/, created when missing. The programs
// seed it with the starter files on its first start (common/StarterFiles.h).
std::string DataFolder();

// Folder of the shipped read-only files (Tips.cfg, help, artwork, sample
// wallpapers), with a trailing "/": beside the executables in a build folder
// (help/ is there), else share/papyra of the install prefix.
std::string SharedDataFolder();

// An XDG base folder with a trailing "/": the variable's value when it is an
// absolute path, else $HOME followed by fallback (for example "/.local/state").
std::string HomeSubfolder(const char* variable, const char* fallback);

// Same file as the file system compares names: byte for byte here. This is
// the one comparison of full paths; FilePathKey gives the key that hashed
// lookups use, so that SameFilePath(a, b) == (FilePathKey(a) == FilePathKey(b)).
bool SameFilePath(const std::string& a, const std::string& b);
std::string FilePathKey(const std::string& path);

// Writes `bytes` to `path` through a temporary file in the same folder and a
// rename, so the old file stays whole until the new one is complete; the
// folder is synced after the rename. A symbolic link stays a link: the file it
// finally names is replaced. A final target that exists and is not a regular
// file (a device, a FIFO, a folder, a socket) is refused: nothing is written.
// The new file keeps the old one's permissions; a new file gets 0666 less the
// umask. Temporary files left by writers that were killed are removed. A write
// past the file-size limit fails (SIGXFSZ is ignored from then on unless the
// program handles it). Throws PapyraError on failure. A Derived file (one the
// suite makes again from others, like wallpaper.bmp) is not waited for on
// disk: after a crash it may be the old one.
enum class Durability { Synced, Derived };
void WriteFileAtomically(const std::string& path, const std::string& bytes,
                         Durability durability = Durability::Synced);

}  // namespace papyra
