#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "common/BusyHooks.h"
#include "common/LibraryEntry.h"
#include "common/LibraryRows.h"
#include "common/Settings.h"

namespace papyra {

inline constexpr const char* kLibraryFileName = "libfile.wlf";
inline constexpr const char* kLibraryExtension = ".wlf";

// What one library file may cost: larger files and texts with more lines are
// refused whole (no real library comes near; a row costs a few hundred bytes
// in memory however short its line).
inline constexpr std::size_t kMaxLibraryFileBytes = std::size_t{64} << 20;
inline constexpr std::size_t kMaxLibraryLines = 250000;
// Full paths are shorter than PATH_MAX, names at most NAME_MAX bytes long.
inline constexpr std::size_t kMaxLibraryPathBytes = 4096;
inline constexpr std::size_t kMaxLibraryNameBytes = 255;

// The text between the first and the second occurrence of marker in line,
// matched with case; empty when the marker occurs fewer than two times.
std::string ExtractMarkedField(std::string_view marker, std::string_view line);

// One library line without its line end: "#FN#" full path "#FN#" "#DM#"
// Dimensions "#DM#" "#CL#" Colors "#CL#" "#IN#" Inscription "#IN#" "#DP#"
// Display "#DP#". Values are written as they stand.
std::string LibraryLine(const LibraryEntry& entry);

// The entry one line stands for. Grouping is computed from Dimensions with
// the given rules; the icon comes from the extension ("0*0": unreadable). The
// image file is not opened. A field whose marker pair is missing is empty.
LibraryEntry EntryFromLibraryLine(std::string_view line, const TDisplayRules& rules);

// Lines end at CR, LF or CR LF; a last line without an end still counts, and
// text that ends with a line end has no empty line after it. Empty lines in
// between are lines (each gives an entry with empty cells when merged).
std::vector<std::string_view> SplitLibraryLines(std::string_view text);

// Merges the lines of a library file into rows: a line whose full path is the
// full path of a row present before the merge (compared as file paths, see
// SameFilePath) replaces that row; any other line appends a row, so a text
// naming one path twice yields two rows. Runs in time linear in the text and
// the rows. Calls showProgress, processEvents and advance of hooks. Throws
// PapyraError before touching any row when the text holds a NUL byte (a binary
// or UTF-16 file is no library), more than kMaxLibraryLines lines, or a full
// path of kMaxLibraryPathBytes or more or with a name longer than
// kMaxLibraryNameBytes (no file can have it).
void MergeLibraryText(std::string_view text, const TDisplayRules& rules, LibraryRows& rows,
                      const BusyHooks& hooks = {});

// Reads the file whole, then merges it as above between hooks.begin and
// hooks.end. Throws PapyraError when the file cannot be read, is no regular
// file (a FIFO or device is refused at once), is larger than
// kMaxLibraryFileBytes or is refused by the merge; the rows are then
// unchanged. A load never removes rows.
void LoadLibraryFile(const std::string& fileName, const TDisplayRules& rules, LibraryRows& rows,
                     const BusyHooks& hooks = {});

// Throws PapyraError, naming the file, when a file name cannot be stored in a
// library line (see LibraryText); adding such a file is refused.
void CheckLibraryFileName(const std::string& fullPath);

// Every row in order as one line ended by CR LF; an empty list is an empty text.
// Throws PapyraError when a value would corrupt the file: a line break or NUL
// byte (it would split the line or make the file binary) or a field marker (it
// would move the fields when read back) in the full path or a stored cell.
std::string LibraryText(const LibraryRows& rows);
// Replaces the file atomically with LibraryText. Throws PapyraError on failure.
void SaveLibraryFile(const std::string& fileName, const LibraryRows& rows);

}  // namespace papyra
