#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace papyra {

// The desktop environment's own wallpaper setting, chosen from XDG_CURRENT_DESKTOP.
enum class DesktopKind { Unknown, Gnome, Cinnamon, Mate, Xfce, Kde, Lxqt };

// The first entry of the colon-separated list that names a known desktop.
DesktopKind DesktopKindOf(const std::string& xdgCurrentDesktop);
DesktopKind CurrentDesktopKind();

// One program run with its arguments.
struct ToolCall {
    std::string program;
    std::vector<std::string> args;
    bool optional = false;  // a failure is not an error (a key older versions lack)
    friend bool operator==(const ToolCall&, const ToolCall&) = default;
};

// The calls that make `path` (empty: no picture) the desktop's wallpaper with
// `manner` (0 centred, 1 tiled, 2 stretched, 3 zoomed, 4 fitted; others
// centred). For XFCE,
// `xfceProperties` are the xfce4-desktop channel's existing property names.
std::vector<ToolCall> DesktopWallpaperCalls(DesktopKind kind, const std::string& path,
                                            std::uint8_t manner,
                                            const std::vector<std::string>& xfceProperties = {});

// A fresh name beside `path` for handing the same file to the desktop again:
// "<name>-<n><ext>" with n one above the largest existing.
std::string NextSnapshotName(const std::string& path);
// Links (or copies) `path` to a fresh name of that form and returns it. A file
// that exists is never replaced, and nothing is removed.
std::string MakeWallpaperSnapshot(const std::string& path);

// Sets the desktop environment's wallpaper to `path` (empty: no picture) with
// `manner`. Desktops ignore a setting whose value did not change, so a picture
// is handed over as a fresh copy beside it (MakeWallpaperSnapshot); once the
// desktop took it, the copy handed over before is removed, and a copy it
// refused is removed at once. Only copies recorded this way are ever removed,
// and two programs changing at once take turns. All the desktop's tools of one
// change share a deadline of a few seconds; on the application's thread its
// event loop runs while they are awaited. Throws PapyraError for an unknown
// desktop (nothing is run), when a program cannot run, fails or misses the
// deadline, and when a change is asked for while one is under way.
void SetDesktopEnvironmentWallpaper(const std::string& path, std::uint8_t manner);

}  // namespace papyra
