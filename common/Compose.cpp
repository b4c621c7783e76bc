/*
 * Builds the wallpaper bitmap and the preview bitmap from an image file. ComposeWallpaper loads
 * the image, places it on the screen for the zoomed and fitted manners, draws the inscription
 * lines and saves the result. It uses Derived durability only when the target is the wallpaper
 * file. PrimaryScreenFrame supplies the frame from the running GUI and the registry's background
 * colour; without a usable screen the frame has no size and PlaceOnScreen passes the picture
 * through. The preview loads the image with neither placement nor inscription.
 */
#include "common/Compose.h"

#include <QGuiApplication>
#include <QImage>
#include <QScreen>

#include "common/Inscription.h"
#include "common/Wallpaper.h"
#include "platform/Bitmap.h"
#include "platform/BitmapImage.h"
#include "platform/Error.h"
#include "platform/ImageFile.h"
#include "platform/Paths.h"
#include "platform/ScreenPlacement.h"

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
    // A tiled image under NoInscriptionWhenTiled gets an empty list, so DrawInscription draws
    // nothing.
    if (settings.NoInscriptionWhenTiled && manner == kTiled) return {};
    return BuildInscriptionLines(settings, imagePath, isAuto, append, ownText, date);
}

ScreenFrame PrimaryScreenFrame(const RegistryStore& registry) {
    ScreenFrame frame;
    frame.background = DesktopBackgroundColor(registry);
    // The cast gives null without an application or with only a core one, so a run without a GUI
    // gets no size.
    const auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!app) return frame;
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"))
        return frame;
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        frame.size = (QSizeF(screen->size()) * screen->devicePixelRatio()).toSize();
    return frame;
}

Bitmap PlaceOnScreen(const Bitmap& picture, DisplayManner manner, const ScreenFrame& frame) {
    if ((manner != kZoomed && manner != kFitted) || frame.size.isEmpty() || picture.empty())
        return picture;
    Bitmap converted;
    QImage source = BitmapAsImage(picture);
    // A null image means the bitmap's format could not be wrapped; a 24-bit BGR copy is made, and
    // it lives in this scope because the image paints from its rows.
    if (source.isNull()) {
        converted = picture.toBgr24();
        source = BitmapAsImage(converted);
    }
    // Painted straight into the bitmap's rows.
    Bitmap placed(frame.size.width(), frame.size.height(), PixelFormat::Bpp24);
    QImage screen = BitmapAsImage(placed);
    // True asks for fitting, false for zooming; uncovered areas take the frame's background.
    PaintScaledPicture(screen, source, manner == kFitted, frame.background);
    return placed;
}

Bitmap ComposeWallpaper(const std::string& imagePath, const TInscriptionSettings& settings,
                        DisplayManner manner, bool isAuto, bool append, const std::string& ownText,
                        const std::string& outPath, const QDate& date, const ScreenFrame& frame) {
    // Placement comes before drawing so the inscription keeps to the screen's edges.
    Bitmap bitmap = PlaceOnScreen(LoadComposable(imagePath), manner, frame);
    DrawInscription(
        bitmap,
        WallpaperInscriptionLines(settings, imagePath, manner, isAuto, append, ownText, date),
        settings);
    // wallpaper.bmp is made again by every change: no wait for the disk.
    const std::string target = outPath.empty() ? WallpaperFilePath() : outPath;
    // Any target other than the wallpaper file, the default one, is written Synced.
    SavePictureAsBitmap(bitmap, target,
                        target == WallpaperFilePath() ? Durability::Derived : Durability::Synced);
    return bitmap;
}

std::string PreviewFilePath() {
    return DataFolder() + kPreviewFileName;
}

// No placement and no inscription, unlike ComposeWallpaper.
Bitmap PreviewBitmap(const std::string& imagePath) {
    return LoadComposable(imagePath);
}

void MakePreviewBitmap(const std::string& imagePath) {
    SavePictureAsBitmap(PreviewBitmap(imagePath), PreviewFilePath(), Durability::Derived);
}

}  // namespace papyra
