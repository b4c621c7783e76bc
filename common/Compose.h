#pragma once

#include <QDate>
#include <string>
#include <vector>

#include "common/Settings.h"
#include "platform/Bitmap.h"

namespace papyra {

// The lines ComposeWallpaper draws on the image: none for a tiled image when
// the settings say so, else BuildInscriptionLines.
std::vector<std::string> WallpaperInscriptionLines(const TInscriptionSettings& settings,
                                                   const std::string& imagePath,
                                                   DisplayManner manner, bool isAuto, bool append,
                                                   const std::string& ownText,
                                                   const QDate& date = QDate::currentDate());

// Loads the image, draws its inscription (WallpaperInscriptionLines) and saves
// it as a BMP in the image's own pixel format to `outPath` (default: the data
// folder's wallpaper.bmp, written without waiting for the disk: every change
// makes it again); returns the picture saved. Throws PapyraError when the
// image cannot be loaded or the file cannot be written; the old file then
// stays. Needs a QGuiApplication when there are lines to draw.
Bitmap ComposeWallpaper(const std::string& imagePath, const TInscriptionSettings& settings,
                        DisplayManner manner, bool isAuto, bool append, const std::string& ownText,
                        const std::string& outPath = {}, const QDate& date = QDate::currentDate());

inline constexpr const char* kPreviewFileName = "preview.bmp";
// DataFolder() + "preview.bmp".
std::string PreviewFilePath();
// Writes the image, converted to a bitmap, to preview.bmp. Throws PapyraError.
void MakePreviewBitmap(const std::string& imagePath);

}  // namespace papyra
