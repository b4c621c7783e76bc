#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/LibraryEntry.h"
#include "common/LibraryRows.h"
#include "common/Settings.h"

namespace papyra {

inline constexpr const char* kLibraryFileName = "libfile.wlf";
inline constexpr const char* kLibraryExtension = ".wlf";

// Busy mode of a long command over a list, as callbacks so that the core knows
// no widgets. Every hook is optional.
struct BusyHooks {
    std::function<void()> begin;                          // disable the window that owns the list
    std::function<void(std::size_t steps)> showProgress;  // progress maximum, busy cursor
    std::function<void()> processEvents;  // let pending events run, before each step
    std::function<void()> advance;        // one step done
    std::function<void()> end;            // always, also after an error: enable the owner,
                                          // hide and reset the progress, normal cursor
};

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
// the rows. Calls showProgress, processEvents and advance of hooks.
void MergeLibraryText(std::string_view text, const TDisplayRules& rules, LibraryRows& rows,
                      const BusyHooks& hooks = {});

// Reads the file whole, then merges it as above between hooks.begin and
// hooks.end. Throws PapyraError when the file cannot be read; the rows are
// then unchanged. A load never removes rows.
void LoadLibraryFile(const std::string& fileName, const TDisplayRules& rules, LibraryRows& rows,
                     const BusyHooks& hooks = {});

// Every row in order as one line ended by CR LF; an empty list is an empty text.
std::string LibraryText(const LibraryRows& rows);
// Replaces the file atomically with LibraryText. Throws PapyraError on failure.
void SaveLibraryFile(const std::string& fileName, const LibraryRows& rows);

}  // namespace papyra
