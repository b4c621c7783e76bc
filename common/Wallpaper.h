#pragma once

#include <QRgb>
#include <optional>
#include <string>
#include <vector>

#include "common/Settings.h"
#include "common/services/RegistryStore.h"
#include "common/services/WallpaperChannelSet.h"
#include "platform/Bitmap.h"
#include "platform/Session.h"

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

// What became of one channel: done, failed (with the error's text) or not
// applicable in this session (with the reason).
enum class ChannelState { Done, Failed, NotApplicable };
struct ChannelOutcome {
    WallpaperChannel channel = WallpaperChannel::DesktopValues;
    ChannelState state = ChannelState::Done;
    std::string detail;
    friend bool operator==(const ChannelOutcome&, const ChannelOutcome&) = default;
};
struct WallpaperOutcome {
    std::vector<ChannelOutcome> channels;
    // True when every channel that applies succeeded.
    bool succeeded() const;
    // The texts of the failed channels, one a line.
    std::string failureText() const;
};
// "registry values", "X11 root window", "desktop setting".
const char* WallpaperChannelName(WallpaperChannel channel);
const char* ChannelStateName(ChannelState state);

// Why a channel of the real set does not apply in a session (empty: it
// applies). The registry values always apply. A Wayland session shows no X11
// root window. The desktop's own setting does not apply where no desktop with
// a setting of its own is named (a plain window manager), except in a Wayland
// session, where no other channel could show the picture.
std::string ChannelNotApplicableReason(WallpaperChannel channel, SessionKind session,
                                       const std::string& xdgCurrentDesktop);

// Makes wallpaper.bmp the desktop's wallpaper in three channels, each run
// whatever the earlier ones did: the registry values, the X11 root window, the
// desktop environment's setting. A channel that does not apply is skipped.
// `composed`, when given, is the picture
// just saved as wallpaper.bmp: the root window is painted from it, not from
// the file.
[[nodiscard]] WallpaperOutcome ApplyWallpaperChannels(WallpaperChannelSet& channels,
                                                      DisplayManner manner,
                                                      const Bitmap* composed = nullptr);
// The same with no picture; "WallpaperStyle" and "TileWallpaper" stay.
[[nodiscard]] WallpaperOutcome ClearWallpaperChannels(WallpaperChannelSet& channels);
// As above, then throws PapyraError naming every channel that failed.
void ApplyWallpaper(WallpaperChannelSet& channels, DisplayManner manner,
                    const Bitmap* composed = nullptr);
void ClearWallpaper(WallpaperChannelSet& channels);
// Channel 1: "Wallpaper" (and with withStyle "WallpaperStyle" and
// "TileWallpaper") under the desktop key. Throws PapyraError.
void WriteDesktopWallpaperValues(const std::string& path, DisplayManner manner, bool withStyle);
// Channel 3: the desktop environment's setting, then the record of it under
// the Active Desktop key. Throws PapyraError for an unknown desktop (nothing recorded).
void SetActiveDesktopWallpaper(const std::string& path, DisplayManner manner);
// Channel 2: paints the X11 root windows with the picture at `path` in the
// manner (empty path: the plain background); a `composed` picture stands for
// wallpaper.bmp when the path names that file.
void SendWallpaperChange(const std::string& path, DisplayManner manner,
                         const Bitmap* composed = nullptr);
// After the screen's monitors changed: places the wallpaper the registry
// values name again on the new layout (channel 2 alone; nothing is composed
// and no setting is written). Does nothing when the values were never written
// or the root shows another setter's picture. Errors are swallowed, as with a
// change of the wallpaper.
void PlaceWallpaperOnMonitorsAgain() noexcept;

// The desktop colour "R G B" under "Control Panel\Colors" "Background"; black
// when unset or unreadable.
QRgb DesktopBackgroundColor(const RegistryStore& registry);

// Which registry key the wallpaper properties read.
enum class WallpaperSource { WindowsDesktop, ActiveDesktop };

// Path (with %NAME% variables expanded when it starts with "%") and manner
// from the source's key; missing values read as "", "0", "0".
struct WallpaperSetting {
    std::string path;
    DisplayManner manner = kCentered;
};
WallpaperSetting ReadWallpaperSetting(const RegistryStore& registry, WallpaperSource source);

// Expands %NAME% from the environment; unknown names stay as written.
std::string ExpandEnvironmentText(const std::string& text);

// The wallpaper properties of a source, as the dialog and the CLI show them.
struct WallpaperProperties {
    WallpaperSource source = WallpaperSource::WindowsDesktop;
    std::string format;  // "Bitmap", "JPEG image" or "Unknown"
    int width = 0;
    int height = 0;
    std::string colors;
    std::string path;
    std::string size;    // "<bytes / 1000> KB", "0 KB" when unreadable
    std::string manner;  // the display manner's name
    bool operator==(const WallpaperProperties&) const = default;
};

// The properties, or nothing when no wallpaper is set or its file cannot be
// read (message 7).
std::optional<WallpaperProperties> ReadWallpaperProperties(const RegistryStore& registry,
                                                           WallpaperSource source);

// The caption of each property line, in order: "Image format", "Width",
// "Height", "Colors", "File path", "File size", "Display manner".
inline constexpr const char* kWallpaperPropertyCaptions[] = {
    "Image format", "Width", "Height", "Colors", "File path", "File size", "Display manner"};

// The heading of the properties' text: "Windows desktop wallpaper" or
// "IE Active Desktop wallpaper".
const char* WallpaperPropertiesHeading(WallpaperSource source);

// The nine lines of the properties' clipboard text: the heading, a rule of 22
// "-", then "caption: value" for each property.
std::vector<std::string> WallpaperPropertyLines(const WallpaperProperties& properties);

}  // namespace papyra
