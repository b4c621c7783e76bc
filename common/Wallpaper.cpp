/*
 * Sets, clears and reports the desktop wallpaper. Setting runs three channels in a fixed order:
 * registry values under the desktop key, the painted X11 root window, and the desktop
 * environment's own setting, which is recorded under the Active Desktop key. RunChannels asks
 * WallpaperChannelSet whether each channel applies, runs each one whatever the others did, and
 * records a Done, Failed or NotApplicable outcome. ApplyWallpaper and ClearWallpaper turn failures
 * into one PapyraError. The read side maps the WallpaperStyle/TileWallpaper pair back to a manner,
 * expands %NAME% paths and inspects the image for the properties text.
 */
#include "common/Wallpaper.h"

#include <QColor>
#include <QImage>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>

#include "common/CellTexts.h"
#include "common/services/SystemServices.h"
#include "platform/BitmapImage.h"
#include "platform/DesktopSetting.h"
#include "platform/Error.h"
#include "platform/ImageFile.h"
#include "platform/Paths.h"
#include "platform/Registry.h"
#include "platform/Session.h"
#include "platform/x11/RootWallpaper.h"

namespace papyra {

namespace {

constexpr const char* kColorsKey = "Control Panel\\Colors";

// Runs one channel and keeps its error for later.
template <typename Step>
void RunChannel(std::vector<std::string>& errors, Step step) {
    // Catching here lets the next channel run; RaiseCollected joins the messages later.
    try {
        step();
    } catch (const std::exception& e) {
        errors.emplace_back(e.what());
    }
}

void RaiseCollected(const std::vector<std::string>& errors) {
    if (errors.empty()) return;
    std::string message;
    // Joins the messages one per line, with no leading newline.
    for (const std::string& e : errors) message += (message.empty() ? "" : "\n") + e;
    throw PapyraError(message);
}

}  // namespace

QRgb DesktopBackgroundColor(const RegistryStore& registry) {
    std::optional<std::string> value;
    // A read that throws is treated like a missing value, giving black.
    try {
        value = registry.readString(kColorsKey, "Background");
    } catch (const std::exception&) {
    }
    int r = 0, g = 0, b = 0;
    if (value) {
        std::istringstream in(*value);
        // The value must hold three integers; "12 34" fails and gives black.
        if (!(in >> r >> g >> b)) r = g = b = 0;
    }
    // Each part is cut to its low byte, so 300 becomes 44.
    return qRgb(r & 0xFF, g & 0xFF, b & 0xFF);
}

namespace {

std::string RegistryKeyOf(WallpaperSource source) {
    // Any source other than ActiveDesktop reads the Windows desktop key.
    return source == WallpaperSource::ActiveDesktop ? kActiveDesktopKey : kDesktopKey;
}

}  // namespace

std::string WallpaperFilePath() {
    return DataFolder() + kWallpaperFileName;
}

WallpaperStyleValues WallpaperStyleOf(DisplayManner manner) {
    switch (manner) {
        case kCentered:
            return {"0", "0"};
        case kTiled:
            return {"0", "1"};
        case kStretched:
            return {"2", "0"};
        // The values the Windows desktop itself writes for its "Fill" and "Fit".
        case kZoomed:
            return {"10", "0"};
        case kFitted:
            return {"6", "0"};
        // Unknown manners give empty texts, which MannerOfStyleValues reads back as centred.
        default:
            return {"", ""};
    }
}

DisplayManner MannerOfStyleValues(const std::string& style, const std::string& tile) {
    if (style == "0" && tile == "1") return kTiled;
    if (style == "2" && tile == "0") return kStretched;
    if (style == "10" && tile == "0") return kZoomed;
    if (style == "6" && tile == "0") return kFitted;
    // Any pair not listed is centred, including "0"/"0" and unrecognised values. WallpaperStyleOf
    // followed by this function therefore round-trips each of the five manners in its switch.
    return kCentered;
}

void WriteDesktopWallpaperValues(const std::string& path, DisplayManner manner, bool withStyle) {
    Registry registry;
    // Without style only the path changes, which is how clearing keeps the old style values.
    if (!withStyle) {
        registry.writeString(kDesktopKey, "Wallpaper", path);
        return;
    }
    const WallpaperStyleValues values = WallpaperStyleOf(manner);
    registry.writeStrings(
        kDesktopKey,
        {{"Wallpaper", path}, {"WallpaperStyle", values.style}, {"TileWallpaper", values.tile}});
}

void SendWallpaperChange(const std::string& path, DisplayManner manner, const Bitmap* composed) {
    // loaded and converted live for the whole call because picture only views their pixels until
    // PaintRootWallpaper.
    Bitmap loaded, converted;
    QImage picture;
    if (!path.empty()) {
        // The composed bitmap stands in only when path names wallpaper.bmp; any other path is
        // loaded from disk.
        const Bitmap* source = composed && path == WallpaperFilePath() ? composed : nullptr;
        if (!source) {
            LoadImageAsBitmap(path, loaded);
            if (loaded.empty())
                throw PapyraError("Cannot show " + path +
                                  " as the wallpaper: not a bitmap or JPEG image.");
            source = &loaded;
        }
        // A view of the pixels where Qt reads the format as it stands.
        picture = BitmapAsImage(*source);
        // A null image means Qt cannot read the bitmap's format as it is, so a 24-bit BGR copy is
        // made and viewed instead.
        if (picture.isNull()) {
            converted = source->toBgr24();
            picture = BitmapAsImage(converted);
        }
    }
    // An empty path leaves picture null, which paints the plain background.
    PaintRootWallpaper(picture, manner, DesktopBackgroundColor(SystemRegistryStore()));
}

void PlaceWallpaperOnMonitorsAgain() noexcept {
    try {
        // A Wayland session's desktop places its own picture on its outputs.
        if (IsWaylandSession(CurrentSessionKind())) return;
        const Registry registry;
        const std::optional<std::string> path = registry.readString(kDesktopKey, "Wallpaper");
        // Stops when no path was ever written or the root window shows another setter's picture.
        if (!path || !RootShowsOwnWallpaper()) return;
        SendWallpaperChange(
            *path,
            MannerOfStyleValues(registry.readString(kDesktopKey, "WallpaperStyle").value_or("0"),
                                registry.readString(kDesktopKey, "TileWallpaper").value_or("0")));
    } catch (const std::exception&) {
    }
}

void SetActiveDesktopWallpaper(const std::string& path, DisplayManner manner) {
    // A manner outside those known is shown and recorded as centred.
    const DisplayManner shown = manner < kMannerCount ? manner : kCentered;
    // With an unknown desktop the call is made on its own, so its error reaches the caller
    // directly and no registry record is written.
    if (CurrentDesktopKind() == DesktopKind::Unknown) {
        SetDesktopEnvironmentWallpaper(path, shown);  // raises: no desktop to hand it to
        return;
    }
    std::vector<std::string> errors;
    RunChannel(errors, [&] {
        SetDesktopEnvironmentWallpaper(path, shown,
                                       DesktopBackgroundColor(SystemRegistryStore()) & 0xFFFFFFu);
        // No picture now: the last copy handed to the desktop goes.
        if (path.empty()) RemoveDesktopCopy(WallpaperFilePath());
    });
    // Runs even when the desktop call failed, so the record is written either way.
    RunChannel(errors, [&] {
        Registry registry;
        const WallpaperStyleValues values = WallpaperStyleOf(shown);
        registry.writeStrings(kActiveDesktopKey, {{"Wallpaper", path},
                                                  {"WallpaperStyle", values.style},
                                                  {"TileWallpaper", values.tile}});
    });
    // When both channels failed, one PapyraError carries both messages.
    RaiseCollected(errors);
}

bool WallpaperOutcome::succeeded() const {
    // NotApplicable and Done both count as success, and an empty list succeeds.
    return std::none_of(channels.begin(), channels.end(),
                        [](const ChannelOutcome& c) { return c.state == ChannelState::Failed; });
}

std::string WallpaperOutcome::failureText() const {
    std::string text;
    for (const ChannelOutcome& c : channels)
        if (c.state == ChannelState::Failed) text += (text.empty() ? "" : "\n") + c.detail;
    return text;
}

const char* WallpaperChannelName(WallpaperChannel channel) {
    switch (channel) {
        case WallpaperChannel::DesktopValues:
            return "registry values";
        case WallpaperChannel::RootWindow:
            return "X11 root window";
        case WallpaperChannel::DesktopEnvironment:
            break;
    }
    // Reached for DesktopEnvironment and for any value outside the enum.
    return "desktop setting";
}

const char* ChannelStateName(ChannelState state) {
    switch (state) {
        case ChannelState::Done:
            return "done";
        case ChannelState::Failed:
            return "failed";
        case ChannelState::NotApplicable:
            break;
    }
    return "not applicable";
}

std::string ChannelNotApplicableReason(WallpaperChannel channel, SessionKind session,
                                       const std::string& xdgCurrentDesktop) {
    switch (channel) {
        case WallpaperChannel::DesktopValues:
            return {};
        case WallpaperChannel::RootWindow:
            // XWayland's root window lies under the compositor's own desktop.
            if (IsWaylandSession(session)) return "a Wayland session shows no X11 root window";
            return {};
        case WallpaperChannel::DesktopEnvironment:
            // A named desktop with a setting of its own applies. In a Wayland session the channel
            // applies even when no desktop is named.
            if (DesktopKindOf(xdgCurrentDesktop) != DesktopKind::Unknown ||
                IsWaylandSession(session))
                return {};
            if (xdgCurrentDesktop.empty()) return "no desktop is named (XDG_CURRENT_DESKTOP unset)";
            return "XDG_CURRENT_DESKTOP \"" + xdgCurrentDesktop +
                   "\" names no desktop with a wallpaper setting of its own";
    }
    // A value outside the enum gets an empty reason, so it counts as applicable.
    return {};
}

namespace {

// Runs the channels in their order; each runs whatever the others did.
WallpaperOutcome RunChannels(WallpaperChannelSet& channels,
                             const std::function<void(WallpaperChannel)>& step) {
    WallpaperOutcome outcome;
    for (const WallpaperChannel channel :
         {WallpaperChannel::DesktopValues, WallpaperChannel::RootWindow,
          WallpaperChannel::DesktopEnvironment}) {
        // The reason doubles as the detail: non-empty means skip, and Done leaves it empty.
        ChannelOutcome result{channel, ChannelState::Done, channels.notApplicableReason(channel)};
        if (!result.detail.empty()) {
            result.state = ChannelState::NotApplicable;
        } else {
            try {
                step(channel);
            } catch (const std::exception& e) {
                // A failure replaces the whole result and keeps the exception's text as the
                // detail.
                result = {channel, ChannelState::Failed, e.what()};
            }
        }
        // The outcome always holds three entries, in channel order.
        outcome.channels.push_back(std::move(result));
    }
    return outcome;
}

void RaiseFailures(const WallpaperOutcome& outcome) {
    if (!outcome.succeeded()) throw PapyraError(outcome.failureText());
}

}  // namespace

WallpaperOutcome ApplyWallpaperChannels(WallpaperChannelSet& channels, DisplayManner manner,
                                        const Bitmap* composed) {
    // Every channel is handed wallpaper.bmp's path, never another file's.
    const std::string path = WallpaperFilePath();
    return RunChannels(channels, [&](WallpaperChannel channel) {
        switch (channel) {
            case WallpaperChannel::DesktopValues:
                // true writes WallpaperStyle and TileWallpaper along with the path.
                return channels.writeDesktopValues(path, manner, true);
            case WallpaperChannel::RootWindow:
                return channels.paintRootWindow(path, manner, composed);
            case WallpaperChannel::DesktopEnvironment:
                return channels.setDesktopEnvironment(path, manner);
        }
    });
}

WallpaperOutcome ClearWallpaperChannels(WallpaperChannelSet& channels) {
    return RunChannels(channels, [&](WallpaperChannel channel) {
        switch (channel) {
            case WallpaperChannel::DesktopValues:
                // false keeps the existing style values; only Wallpaper is emptied.
                return channels.writeDesktopValues("", kCentered, false);
            case WallpaperChannel::RootWindow:
                return channels.paintRootWindow("", kCentered, nullptr);
            case WallpaperChannel::DesktopEnvironment:
                return channels.setDesktopEnvironment("", kCentered);
        }
    });
}

void ApplyWallpaper(WallpaperChannelSet& channels, DisplayManner manner, const Bitmap* composed) {
    RaiseFailures(ApplyWallpaperChannels(channels, manner, composed));
}

void ClearWallpaper(WallpaperChannelSet& channels) {
    RaiseFailures(ClearWallpaperChannels(channels));
}

std::string ExpandEnvironmentText(const std::string& text) {
    std::string out;
    std::size_t pos = 0;
    // With HOME=/h, "%HOME%/x" gives "/h/x". For "50%a%b" with a unset, "%a" is copied and the
    // scan restarts at the second "%". No closing "%" follows it, so "%b" is copied as written.
    while (pos < text.size()) {
        const std::size_t open = text.find('%', pos);
        const std::size_t close = open == std::string::npos ? open : text.find('%', open + 1);
        if (close == std::string::npos) {
            out += text.substr(pos);
            break;
        }
        out += text.substr(pos, open - pos);
        const std::string name = text.substr(open + 1, close - open - 1);
        // An empty name, as in "%%", is never looked up.
        const char* value = name.empty() ? nullptr : std::getenv(name.c_str());
        if (value) {
            out += value;
            pos = close + 1;
        } else {
            // Not a variable: keep the first "%" and look again from the second.
            out += text.substr(open, close - open);
            pos = close;
        }
    }
    return out;
}

WallpaperSetting ReadWallpaperSetting(const RegistryStore& registry, WallpaperSource source) {
    const std::string key = RegistryKeyOf(source);
    WallpaperSetting setting;
    setting.path = registry.readString(key, "Wallpaper").value_or("");
    if (!setting.path.empty() && setting.path[0] == '%')
        setting.path = ExpandEnvironmentText(setting.path);
    setting.manner = MannerOfStyleValues(registry.readString(key, "WallpaperStyle").value_or("0"),
                                         registry.readString(key, "TileWallpaper").value_or("0"));
    return setting;
}

std::optional<WallpaperProperties> ReadWallpaperProperties(const RegistryStore& registry,
                                                           WallpaperSource source) {
    WallpaperSetting setting;
    // A failed read leaves the path empty, which gives no properties.
    try {
        setting = ReadWallpaperSetting(registry, source);
    } catch (const std::exception&) {
    }
    if (setting.path.empty()) return std::nullopt;
    ImageInfo info;
    try {
        info = InspectImage(setting.path);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    // The picture box shows bitmaps and JPEG files only.
    if (info.kind == kImageNone) return std::nullopt;
    WallpaperProperties properties;
    properties.source = source;
    properties.format = info.kind == kImageBitmap ? "Bitmap"
                        : info.kind == kImageJpeg ? "JPEG image"
                                                  : "Unknown";
    properties.width = info.width;
    properties.height = info.height;
    properties.colors = info.colors;
    properties.path = setting.path;
    // Integer division by 1000, so 1500 bytes shows "1 KB". An unreadable size keeps "0 KB".
    properties.size = "0 KB";
    std::error_code ec;
    const auto bytes = std::filesystem::file_size(setting.path, ec);
    if (!ec) properties.size = std::to_string(bytes / 1000) + " KB";
    properties.manner = MannerName(setting.manner);
    return properties;
}

const char* WallpaperPropertiesHeading(WallpaperSource source) {
    return source == WallpaperSource::ActiveDesktop ? "IE Active Desktop wallpaper"
                                                    : "Windows desktop wallpaper";
}

std::vector<std::string> WallpaperPropertyLines(const WallpaperProperties& properties) {
    // The order matches kWallpaperPropertyCaptions, which the loop pairs by index.
    const std::string values[] = {properties.format,
                                  std::to_string(properties.width),
                                  std::to_string(properties.height),
                                  properties.colors,
                                  properties.path,
                                  properties.size,
                                  properties.manner};
    // The heading, a 22-dash rule and seven property lines make nine lines.
    std::vector<std::string> lines{WallpaperPropertiesHeading(properties.source),
                                   std::string(22, '-')};
    for (std::size_t i = 0; i < std::size(values); ++i)
        lines.push_back(std::string(kWallpaperPropertyCaptions[i]) + ": " + values[i]);
    return lines;
}

}  // namespace papyra
