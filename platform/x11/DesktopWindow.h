#pragma once

#include <string>

namespace papyra {

// The window of type _NET_WM_WINDOW_TYPE_DESKTOP that draws the desktop's
// icons (a file manager's desktop), looked up among the root's children and
// their children.
enum class DesktopWindowToggle { NotFound, Hidden, Shown };

// Unmaps the desktop window when it is mapped, maps it when it is not. No X11
// display or no such window: NotFound, nothing changes.
DesktopWindowToggle ToggleX11DesktopWindow();

// WM_CLASS class name of the desktop window, or empty when there is none.
std::string X11DesktopWindowClass();

}  // namespace papyra
