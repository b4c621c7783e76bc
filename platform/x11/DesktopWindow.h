#pragma once

#include <string>

namespace papyra {

// The windows of type _NET_WM_WINDOW_TYPE_DESKTOP draw the desktop's icons (a
// file manager's desktop, one per monitor for some); they are looked up in the
// window manager's client list and a few frames deep below each root.
enum class DesktopWindowToggle { NotFound, Hidden, Shown };

// Unmaps every desktop window when any is mapped, maps them all when none is.
// No X11 display or no such window: NotFound, nothing changes.
DesktopWindowToggle ToggleX11DesktopWindow();

// WM_CLASS class name of the first desktop window, or empty when there is none.
std::string X11DesktopWindowClass();

}  // namespace papyra
