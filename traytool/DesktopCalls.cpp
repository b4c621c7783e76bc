#include "traytool/DesktopCalls.h"

#include "platform/Error.h"

namespace papyra {

void ComposeAndApplyWallpaper(const WallpaperChoice&, const TInscriptionSettings&) {
    throw PapyraError("Composing wallpapers is not in this build yet");
}

void CancelWallpaper() {
    throw PapyraError("Clearing the wallpaper is not in this build yet");
}

}  // namespace papyra
