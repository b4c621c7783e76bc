#include "common/WallpaperChoice.h"

#include "common/Compose.h"
#include "common/Wallpaper.h"

namespace papyra {

WallpaperChoice ChoiceOfEntry(const LibraryEntry& entry, const TDisplayRules& rules) {
    WallpaperChoice choice;
    const Dimensions size = ParseDimensions(entry.cells[kCellDimensions]);
    const DisplayCell display = ParseDisplayManner(entry.cells[kCellDisplay]);
    choice.manner =
        display.isAuto ? ChooseDisplayManner(rules, size.width, size.height) : display.manner;
    choice.inscription = ParseInscription(entry.cells[kCellInscription]);
    choice.fullPath = entry.fullPath();
    return choice;
}

void ComposeAndApplyWallpaper(const WallpaperChoice& choice,
                              const TInscriptionSettings& inscription) {
    const Bitmap composed =
        ComposeWallpaper(choice.fullPath, inscription, choice.manner, choice.inscription.isAuto,
                         choice.inscription.append, choice.inscription.text);
    ApplyWallpaper(choice.manner, &composed);
}

void CancelWallpaper() {
    ClearWallpaper();
}

}  // namespace papyra
