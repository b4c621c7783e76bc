#pragma once

#include <functional>
#include <string>

#include "platform/x11/DisplayMode.h"

namespace papyra {

// Hides the desktop's icon window when it is shown, shows it when it is hidden;
// nothing when there is none. In a Wayland session no window of another
// program can be hidden: GNOME's desktop-icons extension (when installed) is
// switched off or on instead, through gnome-extensions; elsewhere nothing.
void ToggleDesktopIcons();

// Why ToggleDesktopIcons cannot act in this session, for the command's hint
// (empty when it can): a Wayland session whose desktop offers no setting to
// hide its icons that the suite can reach.
std::string DesktopIconsUnavailableReason();
// The uuid of GNOME's desktop-icons extension and whether it is installed
// for the user or the system ($XDG_DATA_HOME, $XDG_DATA_DIRS).
inline constexpr const char* kGnomeDesktopIconsExtension = "ding@rastersoft.com";
bool GnomeDesktopIconsInstalled();

// Finds the desktop's icon window. None of the known desktop programs offers a
// label-background setting reachable from outside, so this has no effect,
// like the case of a missing window.
void MakeIconLabelsTransparent();

// Writes "Shell Icon Size" = "31" then "32" under the window-metrics key,
// broadcasting the change after each write. Throws PapyraError
// "Failed to set data for 'Shell Icon Size'" when the second write fails.
void RebuildIconCache();

// How RebuildIconCache tells every window of the suite that settings changed:
// by default WM_WININICHANGE to every running window of the suite, each
// synchronously. Tests put their own observer here; an empty one restores the default.
using SettingChangeBroadcaster = std::function<void()>;
void SetSettingChangeBroadcaster(SettingChangeBroadcaster broadcaster);

// Switches the display to width x height (RandR). The caller shows message 31
// for Refused; NoDisplay is silent. In a Wayland session no client may switch
// the display's mode: the desktop's display settings are opened instead
// (Changed), or, where none is installed, Refused.
[[nodiscard]] DisplayModeResult TryChangeDisplayMode(int width, int height);

// Starts the desktop's display-settings program, the first found of a known
// list (the running desktop's own first), without waiting. Returns false when
// none is installed.
bool OpenDisplaySettings();

}  // namespace papyra
