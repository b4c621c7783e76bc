#pragma once

#include <string>

#include "common/Settings.h"
#include "platform/Bitmap.h"

namespace papyra {

enum class WallpaperChannel { DesktopValues, RootWindow, DesktopEnvironment };

// The three channels that make a file the desktop's wallpaper, in the order
// ApplyWallpaper runs them (common/Wallpaper.h). Each throws on failure.
class WallpaperChannelSet {
  public:
    virtual ~WallpaperChannelSet() = default;

    // Why the channel does not apply in this session (it is then skipped and
    // counts as no failure), or empty when it applies.
    virtual std::string notApplicableReason(WallpaperChannel channel) const = 0;
    // Channel 1: "Wallpaper" (and with withStyle "WallpaperStyle" and
    // "TileWallpaper") under the desktop key of the registry.
    virtual void writeDesktopValues(const std::string& path, DisplayManner manner,
                                    bool withStyle) = 0;
    // Channel 2: paints the X11 root windows with the picture at `path` in the
    // manner (empty path: the plain background); a `composed` picture stands
    // for wallpaper.bmp when the path names that file.
    virtual void paintRootWindow(const std::string& path, DisplayManner manner,
                                 const Bitmap* composed) = 0;
    // Channel 3: the desktop environment's own setting (empty path: no picture).
    virtual void setDesktopEnvironment(const std::string& path, DisplayManner manner) = 0;
};

}  // namespace papyra
