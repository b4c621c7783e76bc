#pragma once

#include <QDate>
#include <QRgb>
#include <QSize>
#include <string>
#include <vector>

#include "common/Settings.h"
#include "common/services/RegistryStore.h"
#include "platform/Bitmap.h"

namespace papyra {

// The lines ComposeWallpaper draws on the image: none for a tiled image when
// the settings say so, else BuildInscriptionLines.
std::vector<std::string> WallpaperInscriptionLines(const TInscriptionSettings& settings,
                                                   const std::string& imagePath,
                                                   DisplayManner manner, bool isAuto, bool append,
                                                   const std::string& ownText,
                                                   const QDate& date = QDate::currentDate());

// The screen a zoomed or fitted wallpaper is composed for and the colour of
// its bars. Without a size the picture keeps its own and the desktop scales it.
struct ScreenFrame {
    QSize size;
    QRgb background = 0xFF000000;
};
// The primary screen of the running QGuiApplication, in device pixels, with
// the desktop's background colour from the registry; no size without one, or
// on a platform without a real screen (offscreen, minimal).
ScreenFrame PrimaryScreenFrame(const RegistryStore& registry);
// The picture a screen of `frame.size` shows for a zoomed or fitted manner: 24
// bits, the screen's size, bars in the frame's background. Any other manner,
// or no size, gives the picture unchanged.
Bitmap PlaceOnScreen(const Bitmap& picture, DisplayManner manner, const ScreenFrame& frame);

// Loads the image, draws its inscription (WallpaperInscriptionLines) and saves
// it as a BMP in the image's own pixel format to `outPath` (default: the data
// folder's wallpaper.bmp, written without waiting for the disk: every change
// makes it again); returns the picture saved. A zoomed or fitted picture is
// first placed on a screen of `frame`'s size (PlaceOnScreen), so its
// inscription keeps to the screen's edges and the desktop shows it unscaled.
// Throws PapyraError when the image cannot be loaded or the file cannot be
// written; the old file then stays. Needs a QGuiApplication when there are
// lines to draw.
Bitmap ComposeWallpaper(const std::string& imagePath, const TInscriptionSettings& settings,
                        DisplayManner manner, bool isAuto, bool append, const std::string& ownText,
                        const std::string& outPath = {}, const QDate& date = QDate::currentDate(),
                        const ScreenFrame& frame = {});

inline constexpr const char* kPreviewFileName = "preview.bmp";
// DataFolder() + "preview.bmp".
std::string PreviewFilePath();
// The image as the preview shows it: decoded as a bitmap, in memory. Throws
// PapyraError (also for a file of no supported kind).
Bitmap PreviewBitmap(const std::string& imagePath);
// Writes PreviewBitmap(imagePath) to preview.bmp. Throws PapyraError.
void MakePreviewBitmap(const std::string& imagePath);

}  // namespace papyra
