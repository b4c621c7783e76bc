/*
 * Turns a library entry into a wallpaper choice and applies it. ChoiceOfEntry reads the manner,
 * inscription and path from the entry. ComposeAndRunChannels renders the picture and runs the
 * three wallpaper channels with it. The wrappers turn failures into an exception or a false
 * result.
 */
#include "common/WallpaperChoice.h"

#include <exception>

#include "common/Compose.h"
#include "common/Wallpaper.h"
#include "platform/Error.h"

namespace papyra {

WallpaperChoice ChoiceOfEntry(const LibraryEntry& entry, const TDisplayRules& rules) {
    WallpaperChoice choice;
    const Dimensions size = ParseDimensions(entry.cells[kCellDimensions]);
    const DisplayCell display = ParseDisplayManner(entry.cells[kCellDisplay]);
    // An automatic display cell lets the rules pick the manner from the image's width and height.
    choice.manner =
        display.isAuto ? ChooseDisplayManner(rules, size.width, size.height) : display.manner;
    choice.inscription = ParseInscription(entry.cells[kCellInscription]);
    choice.fullPath = entry.fullPath();
    return choice;
}

WallpaperOutcome ComposeAndRunChannels(const WallpaperChoice& choice,
                                       const TInscriptionSettings& inscription,
                                       const RegistryStore& registry,
                                       WallpaperChannelSet& channels) {
    const Bitmap composed =
        ComposeWallpaper(choice.fullPath, inscription, choice.manner, choice.inscription.isAuto,
                         choice.inscription.append, choice.inscription.text, {},
                         QDate::currentDate(), PrimaryScreenFrame(registry));
    // composed is passed so that the root window is painted from this bitmap, which lives until
    // the channels return.
    return ApplyWallpaperChannels(channels, choice.manner, &composed);
}

void ComposeAndApplyWallpaper(const WallpaperChoice& choice,
                              const TInscriptionSettings& inscription,
                              const RegistryStore& registry, WallpaperChannelSet& channels) {
    const WallpaperOutcome outcome = ComposeAndRunChannels(choice, inscription, registry, channels);
    // Every failed channel's text goes into this one exception.
    if (!outcome.succeeded()) throw PapyraError(outcome.failureText());
}

bool SetEntryAsWallpaper(const LibraryEntry& entry, const TSettingsData& settings,
                         const RegistryStore& registry, WallpaperChannelSet& channels) {
    // Any exception, from composing or from any channel, becomes false.
    try {
        ComposeAndApplyWallpaper(ChoiceOfEntry(entry, settings.Display), settings.Inscription,
                                 registry, channels);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace papyra
