#pragma once

#include <string>

#include "common/CellTexts.h"
#include "common/LibraryEntry.h"
#include "common/Settings.h"
#include "common/Wallpaper.h"
#include "common/services/RegistryStore.h"
#include "common/services/WallpaperChannelSet.h"
#include "platform/Bitmap.h"

namespace papyra {

// The road from a library entry to the desktop, shared by every program that
// sets an entry as the wallpaper.

// What one entry asks of the wallpaper: the image, its display manner ("Auto"
// resolved from the entry's dimensions with the rules) and its inscription.
struct WallpaperChoice {
    std::string fullPath;
    DisplayManner manner = kCentered;
    InscriptionCell inscription;
    friend bool operator==(const WallpaperChoice&, const WallpaperChoice&) = default;
};
// Reads the Dimensions, Display and Inscription cells; the file is not opened.
WallpaperChoice ChoiceOfEntry(const LibraryEntry& entry, const TDisplayRules& rules);

// Composes wallpaper.bmp from the choice (zoomed and fitted pictures for the
// primary screen, their bars in the registry's desktop colour) and runs the
// channels with it and its manner. Throws when the composition fails, which
// applies nothing; the outcome tells which channels failed.
[[nodiscard]] WallpaperOutcome ComposeAndRunChannels(const WallpaperChoice& choice,
                                                     const TInscriptionSettings& inscription,
                                                     const RegistryStore& registry,
                                                     WallpaperChannelSet& channels);
// The same, throwing PapyraError as well when a channel failed.
void ComposeAndApplyWallpaper(const WallpaperChoice& choice,
                              const TInscriptionSettings& inscription,
                              const RegistryStore& registry, WallpaperChannelSet& channels);

// "Set as wallpaper" of one library entry: its choice under the settings'
// display rules, composed with the settings' inscription and applied. Errors
// end it silently, as the command shows no message; returns whether every
// step succeeded. Needs a QGuiApplication when there are lines to draw.
bool SetEntryAsWallpaper(const LibraryEntry& entry, const TSettingsData& settings,
                         const RegistryStore& registry, WallpaperChannelSet& channels);

}  // namespace papyra
