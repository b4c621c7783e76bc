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
    bool optional = false;   // a failure is not an error (a key older versions lack)
    std::string input = {};  // written to the program's standard input
    friend bool operator==(const ToolCall&, const ToolCall&) = default;
};

// The calls that make `path` (empty: no picture) the desktop's wallpaper with
// `manner` (0 centred, 1 tiled, 2 stretched, 3 zoomed, 4 fitted; others
// centred). For XFCE,
// `xfceProperties` are the xfce4-desktop channel's existing property names.
// GNOME, Cinnamon and MATE get the picture before its style; with `viaDconf`
// all keys in one dconf write, which the desktop takes as one change. A
// clear there writes the style "none" before the empty picture (MATE has no
// such style: its empty picture alone shows the colour). Plasma's clear
// switches to its plain-colour wallpaper.
std::vector<ToolCall> DesktopWallpaperCalls(DesktopKind kind, const std::string& path,
                                            std::uint8_t manner,
                                            const std::vector<std::string>& xfceProperties = {},
                                            bool viaDconf = false);
// LXQt's calls for a picture already drawn in its manner at the screen's size
// (see SetDesktopEnvironmentWallpaper): shown whole whatever mode pcmanfm-qt
// has saved.
std::vector<ToolCall> LxqtScreenPictureCalls(const std::string& path);

// A fresh name beside `path` for handing the same file to the desktop again:
// "<name>-<n><ext>" with n one above the largest existing and above the
// number of `shown` (the copy the desktop shows, or was last handed).
std::string NextSnapshotName(const std::string& path, const std::string& shown = {});
// For GNOME and Cinnamon, whose shell keeps every picture file it loaded: the
// lowest "<name>-<n><ext>" that is not `shown` and does not exist, so that
// changes take two names in turn.
std::string AlternateSnapshotName(const std::string& path, const std::string& shown);
// Links (or copies) `path` to `name` (a fresh name of that form, or
// NextSnapshotName when empty) and returns the name it got. A file that
// exists is never replaced, and nothing is removed.
std::string MakeWallpaperSnapshot(const std::string& path, const std::string& name = {});

// Sets the desktop environment's wallpaper to `path` (empty: no picture) with
// `manner`. Desktops ignore a setting whose value did not change, so a picture
// is handed over as a fresh copy beside it (MakeWallpaperSnapshot); once the
// desktop took it, the copy handed over before is removed, and a copy it
// refused is removed at once; a clear removes the last one. Only copies
// recorded this way are ever removed, and two programs changing at once take
// turns. LXQt gets the picture drawn in its manner at the screen's size on
// `background` (0xRRGGBB): pcmanfm-qt 1.2 cannot come back to the mode saved
// in its settings once another was asked for. All the desktop's tools of one
// change share a deadline of a few seconds; on the application's thread its
// event loop runs while they are awaited. Throws PapyraError for an unknown
// desktop (nothing is run), when a program cannot run, fails or misses the
// deadline, and when a change is asked for while one is under way.
void SetDesktopEnvironmentWallpaper(const std::string& path, std::uint8_t manner,
                                    std::uint32_t background = 0);

// Removes the copy of `path` the desktop was handed last, once a clear took
// effect. Throws PapyraError when its record cannot be opened in time.
void RemoveDesktopCopy(const std::string& path);

}  // namespace papyra
