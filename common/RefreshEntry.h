#pragma once

#include <string>

#include "common/LibraryEntry.h"
#include "common/Settings.h"
#include "platform/ImageFile.h"

namespace papyra {

// Makes `row` describe the image file at fullPath: caption the file name,
// Dimensions, Grouping (by the rules) and Colors from InspectImage, Path the
// folder with its trailing "/", icon the image kind. The row's Inscription
// and Display cells stay as they are. A file that cannot be inspected gives
// "0*0", "N/A", "Unknown" and icon 0. Returns whether inspection succeeded.
// Reentrant: a worker thread may call it (the rules are read, not kept).
bool RefreshEntryFromFile(const std::string& fullPath, LibraryEntry& row,
                          const TDisplayRules& rules, int screenDepth = kDefaultScreenDepth);

// A new row for the file: RefreshEntryFromFile on a row whose Inscription and
// Display are "Auto". `readable` (when given) receives whether inspection succeeded.
LibraryEntry NewEntryFromFile(const std::string& fullPath, const TDisplayRules& rules,
                              bool* readable = nullptr, int screenDepth = kDefaultScreenDepth);

}  // namespace papyra
