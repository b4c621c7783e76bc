#pragma once

#include <string>
#include <vector>

#include "common/LibraryEntry.h"
#include "common/Settings.h"

namespace papyra {

// Folder of the sample wallpapers within the shared folder.
inline constexpr const char* kSampleWallpaperFolder = "wallpapers/";
// Empty file that marks a data folder as started before.
inline constexpr const char* kSeededMarkerName = ".seeded";

// Library entries of the image files in folder (with its trailing "/"), by
// file name: real size and colours, Inscription and Display "Auto". Files that
// cannot be read are left out; a missing folder gives no entries.
std::vector<LibraryEntry> SampleWallpaperEntries(const std::string& folder,
                                                 const TDisplayRules& rules);

// Does what an installer would on the first start of a data folder: when the
// shared folder ships sample wallpapers and dataFolder has no seeded marker,
// writes the marker and, if dataFolder has neither Data.cfg nor libfile.wlf,
// a default Data.cfg and a libfile.wlf listing the samples by full path.
// A folder seeded before is never seeded again, so files deleted later stay
// missing. Existing files are never replaced. Returns whether it wrote the
// starter files; throws PapyraError when a file cannot be written.
bool SeedStarterFiles(const std::string& dataFolder, const std::string& sharedFolder);

// SeedStarterFiles(DataFolder(), SharedDataFolder()) at a program's start. A
// failure is reported on standard error only: the program then starts as with
// any missing file.
void SeedStarterFilesAtStart();

}  // namespace papyra
