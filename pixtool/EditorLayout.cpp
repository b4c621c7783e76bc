/*
 * Computes where the main window's image area and first status panel go for a given client size,
 * and holds the filter pop-up menu's captions, which FilterMenuItems returns as a view of a fixed
 * array.
 */
#include "pixtool/EditorLayout.h"

#include <algorithm>
#include <array>

namespace papyra::editor {

namespace {

constexpr int kImageLeft = 8;
constexpr int kImageTop = 37;
constexpr int kImageWidth = 500;
constexpr int kImageHeight = 348;
constexpr int kFilePanelWidth = 400;

// One line per group of the menu.
// clang-format off
constexpr std::array<std::string_view, 25> kFilterMenu = {
    "Gaussian blur", "Split blur", "Add color noise", "Add mono noise", "-",
    "Contrast", "Lightness", "Darkness", "Saturation", "-",
    "Solorize", "Posterize", "Gray scale", "Invert", "-",
    kFilterSubMenu, "Anti alias", "Fish eye", "Emboss", "Mosaic",
    "Twist", "Trace", "Tile", "Splitlight", "Spotlight"};
// clang-format on

}  // namespace

// For example, a 600 x 450 client area gives extras of 81 and 39, an image area from 8,37 to
// 589,424 and a panel 481 wide; any smaller size gives the design layout.
EditorLayout EditorLayoutOf(int clientWidth, int clientHeight) {
    // Never smaller than the design size: that is the window's minimum.
    const int extraWidth = std::max(clientWidth, kEditorClientWidth) - kEditorClientWidth;
    const int extraHeight = std::max(clientHeight, kEditorClientHeight) - kEditorClientHeight;
    EditorLayout layout;
    layout.imageArea = {kImageLeft, kImageTop, kImageLeft + kImageWidth + extraWidth,
                        kImageTop + kImageHeight + extraHeight};
    layout.statusPanel0Width = kFilePanelWidth + extraWidth;
    return layout;
}

std::span<const std::string_view> FilterMenuItems() {
    return kFilterMenu;
}

}  // namespace papyra::editor
