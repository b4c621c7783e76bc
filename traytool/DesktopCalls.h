#pragma once

#include "common/Settings.h"
#include "traytool/ChangeOrder.h"

namespace papyra {

// The wallpaper core's operations as the agent calls them.

// Composes wallpaper.bmp from the entry's choice and applies it. Throws on failure.
void ComposeAndApplyWallpaper(const WallpaperChoice& choice,
                              const TInscriptionSettings& inscription);
// Leaves the desktop without a picture. Throws on failure.
void CancelWallpaper();

}  // namespace papyra
