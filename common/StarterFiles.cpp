#include "common/StarterFiles.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>

#include "common/LibraryFile.h"
#include "common/LibraryRows.h"
#include "common/RefreshEntry.h"
#include "platform/Error.h"
#include "platform/ImageKind.h"
#include "platform/Paths.h"

namespace papyra {

namespace fs = std::filesystem;

std::vector<LibraryEntry> SampleWallpaperEntries(const std::string& folder,
                                                 const TDisplayRules& rules) {
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (ImageKindOf(name) != kImageNone && it->is_regular_file(ec)) names.push_back(name);
    }
    std::sort(names.begin(), names.end());

    std::vector<LibraryEntry> entries;
    for (const std::string& name : names) {
        bool readable = false;
        LibraryEntry entry = NewEntryFromFile(folder + name, rules, &readable);
        if (readable) entries.push_back(std::move(entry));
    }
    return entries;
}

// A marker file, not the creation of the data folder, tells a first start: a
// build tree or portable copy uses the existing program folder, and the
// command-line tool may create ~/.local/share/papyra/ before any program runs.
bool SeedStarterFiles(const std::string& dataFolder, const std::string& sharedFolder) {
    const std::string samples = sharedFolder + kSampleWallpaperFolder;
    std::error_code ec;
    // A program copied alone ships nothing: its folder is left as it is.
    if (!fs::is_directory(samples, ec)) return false;
    const std::string marker = dataFolder + kSeededMarkerName;
    if (fs::exists(marker, ec)) return false;

    const std::string settingsFile = dataFolder + kSettingsFileName;
    const std::string libraryFile = dataFolder + kLibraryFileName;
    const bool fresh = !fs::exists(settingsFile, ec) && !fs::exists(libraryFile, ec);
    if (fresh) {
        TSettingsData settings;
        DefaultSettings(settings);
        std::vector<LibraryEntry> entries = SampleWallpaperEntries(samples, settings.Display);
        SaveLibraryFile(libraryFile, VectorLibraryRows(entries));
        SaveSettings(settings, settingsFile);
    }
    // Written last, so that a seeding that failed is tried again next time.
    WriteFileAtomically(marker, {});
    return fresh;
}

void SeedStarterFilesAtStart() {
    try {
        SeedStarterFiles(DataFolder(), SharedDataFolder());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "Starter files not written: %s\n", error.what());
    }
}

}  // namespace papyra
