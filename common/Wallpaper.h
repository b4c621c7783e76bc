#pragma once

#include <QRgb>
#include <optional>
#include <string>
#include <vector>

#include "common/Settings.h"
#include "common/services/WallpaperChannelSet.h"
#include "platform/Bitmap.h"

namespace papyra {

inline constexpr const char* kWallpaperFileName = "wallpaper.bmp";
// DataFolder() + "wallpaper.bmp".
std::string WallpaperFilePath();

// "WallpaperStyle" and "TileWallpaper" of a manner: "0"/"0", "0"/"1", "2"/"0",
// zoomed "10"/"0", fitted "6"/"0"; empty texts for any other manner.
struct WallpaperStyleValues {
    std::string style;
    std::string tile;
    friend bool operator==(const WallpaperStyleValues&, const WallpaperStyleValues&) = default;
};
WallpaperStyleValues WallpaperStyleOf(DisplayManner manner);
// The manner the two values stand for: "0"/"1" tiled, "2"/"0" stretched,
// "10"/"0" zoomed, "6"/"0" fitted, else centred.
DisplayManner MannerOfStyleValues(const std::string& style, const std::string& tile);

// Makes wallpaper.bmp the desktop's wallpaper in three channels, each run
// whatever the earlier ones did: the registry values, the X11 root window, the
// desktop environment's setting. Throws PapyraError afterwards naming every
// channel that failed. Without channels: the real ones. `composed`, when
// given, is the picture just saved as wallpaper.bmp: the root window is
// painted from it, not from the file.
void ApplyWallpaper(WallpaperChannelSet& channels, DisplayManner manner,
                    const Bitmap* composed = nullptr);
void ApplyWallpaper(DisplayManner manner, const Bitmap* composed = nullptr);
// The same with no picture; "WallpaperStyle" and "TileWallpaper" stay.
void ClearWallpaper(WallpaperChannelSet& channels);
void ClearWallpaper();
// Channel 1: "Wallpaper" (and with withStyle "WallpaperStyle" and
// "TileWallpaper") under the desktop key. Throws PapyraError.
void WriteDesktopWallpaperValues(const std::string& path, DisplayManner manner, bool withStyle);
// Channel 3: the desktop environment's setting, then the record of it under
// the Active Desktop key. Throws PapyraError for an unknown desktop (nothing recorded).
void SetActiveDesktopWallpaper(const std::string& path, DisplayManner manner);
// Channel 2: paints the X11 root windows as the registry values say; a
// `composed` picture stands for wallpaper.bmp when the values name that file.
void SendWallpaperChange(const Bitmap* composed = nullptr);
// After the screen's monitors changed: places the wallpaper the registry
// values name again on the new layout (channel 2 alone; nothing is composed
// and no setting is written). Does nothing when the values were never written
// or the root shows another setter's picture. Errors are swallowed, as with a
// change of the wallpaper.
void PlaceWallpaperOnMonitorsAgain() noexcept;

// The desktop colour "R G B" under "Control Panel\Colors" "Background"; black
// when unset or unreadable.
QRgb DesktopBackgroundColor();

// Which registry key the wallpaper properties read.
enum class WallpaperSource { WindowsDesktop, ActiveDesktop };

// Path (with %NAME% variables expanded when it starts with "%") and manner
// from the source's key; missing values read as "", "0", "0".
struct WallpaperSetting {
    std::string path;
    DisplayManner manner = kCentered;
};
WallpaperSetting ReadWallpaperSetting(WallpaperSource source);

// Expands %NAME% from the environment; unknown names stay as written.
std::string ExpandEnvironmentText(const std::string& text);

// The nine lines of the wallpaper properties' clipboard text, or nothing when
// no wallpaper is set or its file cannot be read (message 7).
std::optional<std::vector<std::string>> WallpaperPropertyLines(WallpaperSource source);

}  // namespace papyra
