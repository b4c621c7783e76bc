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

void ComposeWallpaper(const std::string& imagePath, const TInscriptionSettings& settings,
                      DisplayManner manner, bool isAuto, bool append, const std::string& ownText,
                      const std::string& outPath, const QDate& date) {
    Bitmap bitmap = LoadComposable(imagePath);
    if (!(settings.NoInscriptionWhenTiled && manner == kTiled)) {
        const auto lines =
            BuildInscriptionLines(settings, imagePath, isAuto, append, ownText, date);
        DrawInscription(bitmap, lines, settings);
    }
    SavePictureAsBitmap(bitmap, outPath.empty() ? WallpaperFilePath() : outPath);
}

std::string PreviewFilePath() {
    return DataFolder() + kPreviewFileName;
}

void MakePreviewBitmap(const std::string& imagePath) {
    SavePictureAsBitmap(LoadComposable(imagePath), PreviewFilePath());
}

}  // namespace papyra
