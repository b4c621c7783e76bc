/*
 * Forwards the agent's wallpaper calls to the core: compose then apply, or clear.
 */
#include "traytool/DesktopCalls.h"

#include "common/Compose.h"
#include "common/Wallpaper.h"

namespace papyra {

void ComposeAndApplyWallpaper(const WallpaperChoice& choice,
                              const TInscriptionSettings& inscription) {
    ComposeWallpaper(choice.fullPath, inscription, choice.manner, choice.inscription.isAuto,
                     choice.inscription.append, choice.inscription.text);
    // Reached only when composing returned without throwing.
    ApplyWallpaper(choice.manner);
}

void CancelWallpaper() {
    ClearWallpaper();
}

}  // namespace papyra
