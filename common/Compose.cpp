#include "common/Compose.h"

#include "common/Inscription.h"
#include "common/Wallpaper.h"
#include "platform/Bitmap.h"
#include "platform/Error.h"
#include "platform/ImageFile.h"
#include "platform/Paths.h"

namespace papyra {

namespace {

Bitmap LoadComposable(const std::string& imagePath) {
    Bitmap bitmap;
    LoadImageAsBitmap(imagePath, bitmap);
    // A file of no supported kind leaves the bitmap empty: never save that.
    if (bitmap.empty()) throw PapyraError("Not a bitmap or JPEG image: " + imagePath);
    return bitmap;
}

}  // namespace

std::vector<std::string> WallpaperInscriptionLines(const TInscriptionSettings& settings,
                                                   const std::string& imagePath,
                                                   DisplayManner manner, bool isAuto, bool append,
                                                   const std::string& ownText, const QDate& date) {
    if (settings.NoInscriptionWhenTiled && manner == kTiled) return {};
    return BuildInscriptionLines(settings, imagePath, isAuto, append, ownText, date);
}

Bitmap ComposeWallpaper(const std::string& imagePath, const TInscriptionSettings& settings,
                        DisplayManner manner, bool isAuto, bool append, const std::string& ownText,
                        const std::string& outPath, const QDate& date) {
    Bitmap bitmap = LoadComposable(imagePath);
    DrawInscription(
        bitmap,
        WallpaperInscriptionLines(settings, imagePath, manner, isAuto, append, ownText, date),
        settings);
    // wallpaper.bmp is made again by every change: no wait for the disk.
    const std::string target = outPath.empty() ? WallpaperFilePath() : outPath;
    SavePictureAsBitmap(bitmap, target,
                        target == WallpaperFilePath() ? Durability::Derived : Durability::Synced);
    return bitmap;
}

std::string PreviewFilePath() {
    return DataFolder() + kPreviewFileName;
}

void MakePreviewBitmap(const std::string& imagePath) {
    SavePictureAsBitmap(LoadComposable(imagePath), PreviewFilePath(), Durability::Derived);
}

}  // namespace papyra
