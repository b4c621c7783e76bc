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
// `manner` (0 centred, 1 tiled, 2 stretched; others centred). For XFCE,
// `xfceProperties` are the xfce4-desktop channel's existing property names.
std::vector<ToolCall> DesktopWallpaperCalls(DesktopKind kind, const std::string& path,
                                            std::uint8_t manner,
                                            const std::vector<std::string>& xfceProperties = {});

// A fresh name beside `path` for handing the same file to the desktop again:
// "<name>-<n><ext>" with n one above the largest existing.
std::string NextSnapshotName(const std::string& path);
// Links (or copies) `path` to a fresh name and removes older snapshots; returns the new name.
std::string MakeWallpaperSnapshot(const std::string& path);

// Sets the desktop environment's wallpaper. Throws PapyraError for an unknown
// desktop (nothing is run) and when a program cannot run or fails.
void SetDesktopEnvironmentWallpaper(const std::string& path, std::uint8_t manner);

}  // namespace papyra
