#pragma once

#include <Qt>
#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "common/gui/DesktopCommands.h"

namespace papyra::hub {

class TFrmMain;

// The main window's commands. Each has one row in HubActionRows(), in this order.
enum class HubAction {
    // File
    SaveLibrary,
    LaunchFlickset,
    Close,
    // Settings
    Options,
    Grouping,
    Display,
    Inscription,
    Hotkeys,
    Miscellaneous,
    ShowSettings,
    // Tools
    SetWallpaper,
    CancelWallpaper,
    HideOrShowIcons,
    RebuildIconCache,
    TransparentIcons,
    WindowsWallpaper,
    ActiveWallpaper,
    DisplayProperties,
    Display640x480,
    Display800x600,
    Display1024x768,
    Display1152x864,
    // Style
    MenuShadow,
    Slide,
    Fade,
    Unfold,
    None,
    // Help
    HelpTopics,
    License,
    ShowTips,
    Homepage,
    Feedback,
    Support,
    About,
    // Add, Del, Sel
    AddFiles,
    AddFromFile,
    Seekwell,
    SeekwellRemove,
    RemoveSelected,
    RemoveUnselected,
    EmptyLibrary,
    SelectAll,
    DeselectAll,
    InvertSelection,
    // Lib
    OpenLibraryFile,
    SaveLibraryFile,
    UpdateLibrary,
    ShowStatistics,
    LibHelp,
    // Sort
    SortFormat,
    SortFilename,
    SortDimensions,
    SortGrouping,
    SortColors,
    SortInscription,
    SortDisplay,
    SortPath,
    SortReverse,
    // Entry and the list's menu
    CustomizeEntry,
    ShellEdit,
    ShellOpen,
    Pixmend,
    RenameFile,
    DeleteFiles,
    CopyFilesTo,
    MoveFilesTo,
    // Locator
    QuickLocate,
};
inline constexpr std::size_t kHubActionCount = static_cast<std::size_t>(HubAction::QuickLocate) + 1;

// When a command is enabled, with n rows of which s are selected.
enum class Enabling { Always, MoreThanOneRow, AnyRow, AnySelected, NotAllSelected, OneSelected };

struct HubActionRow {
    HubAction id;
    const char* name;  // the QAction's object name
    const char* caption;
    const char* hint;
    const char* shortcut;
    const char* icon;  // under :/icons/, without ".svg"
    Enabling enabling;
    void (*run)(TFrmMain&);  // the command, bound to its argument
    bool checkable = false;
    // The shared desktop command the row runs (its look comes from there too).
    std::optional<DesktopCommand> desktop{};
};

std::span<const HubActionRow> HubActionRows();
const HubActionRow& RowOf(HubAction id);

bool Holds(Enabling enabling, std::size_t n, std::size_t s);
bool ActionEnabled(HubAction id, std::size_t n, std::size_t s);

// The command a key pressed in the library list runs. Where the list names a
// shift state it must match exactly, so Ctrl+Shift+A runs nothing; the keypad
// flag does not count as a shift state.
std::optional<HubAction> ListKeyAction(int key, Qt::KeyboardModifiers modifiers);

// A menu's items in order; an empty item is a separator.
using HubMenu = std::vector<std::optional<HubAction>>;

struct HubMenuSpec {
    const char* caption;
    const char* hint;
    HubMenu items;
};

const std::vector<HubMenuSpec>& MainMenus();      // the menu bar's menus
const HubMenu& WallpaperPropertiesMenu();         // in Tools
const HubMenu& DisplaySettingsMenu();             // in Tools
const std::vector<HubMenuSpec>& DropDownMenus();  // the six drop-down buttons
const HubMenu& ListMenu();                        // the list's context menu
const std::vector<HubAction>& MenuAnimationActions();

}  // namespace papyra::hub
