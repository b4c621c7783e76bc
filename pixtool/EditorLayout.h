#pragma once

#include <span>
#include <string_view>

#include "effects/TProEffectImage.h"

namespace papyra::editor {

// The main window's design (and minimum) client area, and where its pop-up
// menus open, relative to the client area's top-left corner.
inline constexpr int kEditorClientWidth = 519;
inline constexpr int kEditorClientHeight = 411;
inline constexpr int kSaveAsMenuX = 51;
inline constexpr int kSaveAsMenuY = 25;
inline constexpr int kFilterMenuX = 318;
inline constexpr int kFilterMenuY = 25;

// The resize rule: the image area (and its bevel) stays at 8,37 and grows
// with the window; status panel 0 takes the extra width too (panel 1 keeps
// 100).
struct EditorLayout {
    EffectRect imageArea;
    int statusPanel0Width = 0;
};
EditorLayout EditorLayoutOf(int clientWidth, int clientHeight);

// The filter pop-up menu, top to bottom: effect captions, "-" for a separator,
// and kFilterSubMenu, after which the remaining items belong to the sub-menu.
inline constexpr std::string_view kFilterSubMenu = "More ...";
std::span<const std::string_view> FilterMenuItems();

}  // namespace papyra::editor
