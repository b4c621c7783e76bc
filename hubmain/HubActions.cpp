/*
 * Holds the static table of the hub window's actions, one row per HubAction. Each row carries an
 * object name, caption, hint, shortcut text, icon name, an enabling rule, and a command run
 * against TFrmMain. RowOf indexes the table by the enum's numeric value, so the rows must stay in
 * the enum's order and number exactly kHubActionCount. The same file builds the menu layouts as
 * lists of actions and separators, evaluates a row's rule against the row and selection counts,
 * and maps keys pressed in the list to actions.
 */
#include "hubmain/HubActions.h"

#include <array>

#include "common/EntrySort.h"
#include "common/gui/ShowMessageOf.h"
#include "hubmain/TFrmMain.h"

namespace papyra::hub {

// The table of rows; a friend of the window so that each row runs its command.
struct HubActionTable {
    // The table is a function-local static, built on the first call and shared by every later
    // call.
    static const std::array<HubActionRow, kHubActionCount>& rows();
    // The row of a shared desktop command: its look, always enabled.
    template <DesktopCommand C>
    static HubActionRow desktop(HubAction id) {
        const DesktopCommandRow& row = RowOf(C);
        return {
            .id = id,
            .name = row.name,
            .caption = row.caption,
            .hint = row.hint,
            .shortcut = row.shortcut,
            .icon = row.icon,
            .enabling = Enabling::Always,
            .run = [](TFrmMain& f) { f.runDesktopCommand(C); },
            .desktop = C,
        };
    }
};

const std::array<HubActionRow, kHubActionCount>& HubActionTable::rows() {
    using A = HubAction;
    using E = Enabling;
    using F = TFrmMain;
    using D = DesktopCommand;
    // The rows are grouped as the menus are, but their position is what RowOf relies on. Add from
    // library file and Open library file differ only in the argument to loadLibraryFile, 0 or 1.
    // The six Settings rows pass page numbers 0 to 5 in menu order. The sort rows pass -1 for
    // format, 0 to 6 for the other keys in menu order, and then kSortKeyReverse. The four
    // animation rows call chooseAnimation with their own id.
    static const std::array<HubActionRow, kHubActionCount> table{{
        // File
        {A::SaveLibrary, "Action_SaveLibrary", "&Save wallpaper library",
         "Save the library for the next start", "", "", E::Always,
         [](F& f) { f.mManager.saveWallpaperLibrary(); }},
        {A::LaunchFlickset, "Action_LaunchFlickset", "&Launch Flickset",
         "Start the tray agent Flickset", "", "flickset", E::Always,
         [](F& f) { f.mManager.launchFlickset(); }},
        {A::Close, "Action_Close", "&Close", "Save everything and close Hubwise", "Ctrl+X", "exit",
         E::Always, [](F& f) { f.close(); }},
        // Settings: the six menu items choose the page; the big button keeps the last one.
        {A::Options, "Action_Options", "&Options", "Settings: options", "", "", E::Always,
         [](F& f) { f.showSettingsPage(0); }},
        {A::Grouping, "Action_Grouping", "&Grouping",
         "Settings: grouping of large and small images", "", "", E::Always,
         [](F& f) { f.showSettingsPage(1); }},
        {A::Display, "Action_Display", "&Display", "Settings: display manners", "", "", E::Always,
         [](F& f) { f.showSettingsPage(2); }},
        {A::Inscription, "Action_Inscription", "&Inscription",
         "Settings: the inscription on the wallpaper", "", "", E::Always,
         [](F& f) { f.showSettingsPage(3); }},
        {A::Hotkeys, "Action_Hotkeys", "&Hotkeys", "Settings: hotkeys of Flickset", "", "",
         E::Always, [](F& f) { f.showSettingsPage(4); }},
        {A::Miscellaneous, "Action_Miscellaneous", "&Miscellaneous", "Settings: miscellaneous", "",
         "", E::Always, [](F& f) { f.showSettingsPage(5); }},
        {A::ShowSettings, "Action_ShowSettings", "Settings", "Options, preferences and more", "",
         "settings", E::Always, [](F& f) { f.Action_ShowSettingsExecute(); }},
        // Tools
        {A::SetWallpaper, "Action_SetWallpaper", "Set as &wallpaper",
         "Make the selected entry the wallpaper", "Ctrl+W", "change-wallpaper", E::OneSelected,
         [](F& f) { f.Action_SetWallpaperExecute(); }},
        desktop<D::CancelWallpaper>(A::CancelWallpaper),
        desktop<D::HideOrShowIcons>(A::HideOrShowIcons),
        desktop<D::RebuildIconCache>(A::RebuildIconCache),
        desktop<D::TransparentIcons>(A::TransparentIcons),
        {A::WindowsWallpaper, "Action_WindowsWallpaper", "&Windows desktop",
         "Properties of the desktop wallpaper", "", "", E::Always,
         [](F& f) { f.showWallpaperProperties(WallpaperSource::WindowsDesktop); }},
        {A::ActiveWallpaper, "Action_ActiveWallpaper", "IE &Active Desktop",
         "Properties of the desktop environment's wallpaper", "", "", E::Always,
         [](F& f) { f.showWallpaperProperties(WallpaperSource::ActiveDesktop); }},
        desktop<D::DisplayProperties>(A::DisplayProperties),
        desktop<D::Display640x480>(A::Display640x480),
        desktop<D::Display800x600>(A::Display800x600),
        desktop<D::Display1024x768>(A::Display1024x768),
        desktop<D::Display1152x864>(A::Display1152x864),
        // Style
        {A::MenuShadow, "Action_MenuShadow", "Menu &shadow", "Menus cast a shadow", "", "",
         E::Always, [](F& f) { f.mMenuStyle->toggleShadow(); }, true},
        {A::Slide, "Action_Slide", "&Slide", "Menus slide open", "", "", E::Always,
         [](F& f) { f.mMenuStyle->chooseAnimation(HubAction::Slide); }, true},
        {A::Fade, "Action_Fade", "&Fade", "Menus fade in", "", "", E::Always,
         [](F& f) { f.mMenuStyle->chooseAnimation(HubAction::Fade); }, true},
        {A::Unfold, "Action_Unfold", "&Unfold", "Menus unfold", "", "", E::Always,
         [](F& f) { f.mMenuStyle->chooseAnimation(HubAction::Unfold); }, true},
        {A::None, "Action_None", "&None", "Menus open at once", "", "", E::Always,
         [](F& f) { f.mMenuStyle->chooseAnimation(HubAction::None); }, true},
        // Help
        desktop<D::HelpTopics>(A::HelpTopics),
        {A::License, "Action_License", "&License", "The license agreement", "", "", E::Always,
         [](F&) { ShowHelpTopic(kHelpLicense); }},
        {A::ShowTips, "Action_ShowTips", "&Tips", "Tips on using Papyra", "Ctrl+T", "", E::Always,
         [](F& f) { f.Action_ShowTipsExecute(); }},
        desktop<D::Homepage>(A::Homepage),
        desktop<D::Feedback>(A::Feedback),
        desktop<D::Support>(A::Support),
        {A::About, "Action_About", "&About", "About Papyra", "", "hubwise", E::Always,
         [](F& f) { f.Action_AboutExecute(); }},
        // Add, Del, Sel
        {A::AddFiles, "Action_AddFiles", "Add files from &disk", "Add image files to the library",
         "", "", E::Always, [](F& f) { f.mManager.addFiles(); }},
        {A::AddFromFile, "Action_AddFromFile", "Add from library &file",
         "Merge a library file into the library", "", "", E::Always,
         [](F& f) { f.mManager.loadLibraryFile(0); }},
        {A::Seekwell, "Action_Seekwell", "Using &Seekwell", "An advanced image searcher", "",
         "seekwell", E::Always, [](F& f) { f.Action_SeekwellExecute(); }},
        {A::SeekwellRemove, "Action_SeekwellRemove", "Using Seek&well",
         "An advanced image searcher", "", "seekwell", E::Always,
         [](F& f) { f.Action_SeekwellExecute(); }},
        {A::RemoveSelected, "Action_RemoveSelected", "Delete &selected entries",
         "Remove the selected entries", "", "", E::AnySelected,
         [](F& f) { f.mManager.removeSelected(); }},
        {A::RemoveUnselected, "Action_RemoveUnselected", "Delete &unselected entries",
         "Remove the entries that are not selected", "", "", E::NotAllSelected,
         [](F& f) { f.mManager.removeUnselected(); }},
        {A::EmptyLibrary, "Action_EmptyLibrary", "Delete &all entries", "Remove every entry", "",
         "", E::AnyRow, [](F& f) { f.mManager.emptyLibrary(); }},
        {A::SelectAll, "Action_SelectAll", "&Select all", "Select every entry", "", "",
         E::NotAllSelected, [](F& f) { f.mManager.selectAll(); }},
        {A::DeselectAll, "Action_DeselectAll", "&Deselect all", "Clear the selection", "", "",
         E::AnySelected, [](F& f) { f.mManager.deselectAll(); }},
        {A::InvertSelection, "Action_InvertSelection", "&Invert selection",
         "Select exactly the unselected entries", "", "", E::AnyRow,
         [](F& f) { f.mManager.invertSelection(); }},
        // Lib
        {A::OpenLibraryFile, "Action_OpenLibraryFile", "&Open library file",
         "Replace the library by a library file", "", "", E::Always,
         [](F& f) { f.mManager.loadLibraryFile(1); }},
        {A::SaveLibraryFile, "Action_SaveLibraryFile", "&Save library file",
         "Write the library to a library file", "", "", E::AnyRow,
         [](F& f) { f.mManager.saveLibraryFile(); }},
        {A::UpdateLibrary, "Action_UpdateLibrary", "&Update library",
         "Read every entry's image file again", "", "", E::AnyRow,
         [](F& f) { f.mManager.updateLibrary(); }},
        {A::ShowStatistics, "Action_ShowStatistics", "&Library statistics",
         "Statistics of the library", "", "", E::AnyRow,
         [](F& f) { f.Action_ShowStatisticsExecute(); }},
        {A::LibHelp, "Action_LibHelp", "Library &help", "Help on the library", "", "help",
         E::Always, [](F&) { ShowHelpTopic(kHelpLibrary); }},
        // Sort, each by its key
        {A::SortFormat, "Action_SortFormat", "Sort by image &format",
         "Unreadable, bitmaps, JPEG images", "", "", E::MoreThanOneRow,
         [](F& f) { f.mManager.sort(-1); }},
        {A::SortFilename, "Action_SortFilename", "Sort by file&name", "Sort by file name", "", "",
         E::MoreThanOneRow, [](F& f) { f.mManager.sort(0); }},
        {A::SortDimensions, "Action_SortDimensions", "Sort by &dimensions",
         "Sort by width, then height", "", "", E::MoreThanOneRow, [](F& f) { f.mManager.sort(1); }},
        {A::SortGrouping, "Action_SortGrouping", "Sort by &grouping", "N/A, Small, Large", "", "",
         E::MoreThanOneRow, [](F& f) { f.mManager.sort(2); }},
        {A::SortColors, "Action_SortColors", "Sort by &colors", "Unknown first, Truecolor last", "",
         "", E::MoreThanOneRow, [](F& f) { f.mManager.sort(3); }},
        {A::SortInscription, "Action_SortInscription", "Sort by &inscription",
         "Sort by inscription", "", "", E::MoreThanOneRow, [](F& f) { f.mManager.sort(4); }},
        {A::SortDisplay, "Action_SortDisplay", "Sort by disp&lay", "Sort by display manner", "", "",
         E::MoreThanOneRow, [](F& f) { f.mManager.sort(5); }},
        {A::SortPath, "Action_SortPath", "Sort by &path", "Sort by folder", "", "",
         E::MoreThanOneRow, [](F& f) { f.mManager.sort(6); }},
        {A::SortReverse, "Action_SortReverse", "&Reverse order", "Reverse the present order", "",
         "", E::MoreThanOneRow, [](F& f) { f.mManager.sort(kSortKeyReverse); }},
        // Entry and the list's menu
        {A::CustomizeEntry, "Action_CustomizeEntry", "&Customize entry",
         "Inscription and display of the entry", "", "", E::OneSelected,
         [](F& f) { f.Action_CustomizeEntryExecute(); }},
        {A::ShellEdit, "Action_ShellEdit", "Shell &edit",
         "Edit the image with the desktop's editor", "", "", E::OneSelected,
         [](F& f) { f.mFileCommands->shellEdit(); }},
        {A::ShellOpen, "Action_ShellOpen", "Shell &open",
         "Open the image with the desktop's viewer", "", "", E::OneSelected,
         [](F& f) { f.mFileCommands->shellOpen(); }},
        {A::Pixmend, "Action_Pixmend", "Pixmend", "An easy-to-use image editor", "", "pixmend",
         E::Always, [](F& f) { f.mManager.startPixmend(); }},
        {A::RenameFile, "Action_RenameFile", "&Rename", "Rename the image file", "", "",
         E::OneSelected, [](F& f) { f.mFileCommands->renameFile(); }},
        {A::DeleteFiles, "Action_DeleteFiles", "&Delete file(s)", "Delete the image files", "", "",
         E::AnySelected, [](F& f) { f.mFileCommands->deleteFiles(); }},
        {A::CopyFilesTo, "Action_CopyFilesTo", "&Copy to ..", "Copy the image files to a folder",
         "", "", E::AnySelected, [](F& f) { f.mFileCommands->copyFilesTo(); }},
        {A::MoveFilesTo, "Action_MoveFilesTo", "&Move to ..", "Move the image files to a folder",
         "", "", E::AnySelected, [](F& f) { f.mFileCommands->moveFilesTo(); }},
        // Locator
        {A::QuickLocate, "Action_QuickLocate", "Go !", "Go !", "", "locator-go", E::Always,
         [](F& f) { f.Action_QuickLocateExecute(); }},
    }};
    // The reference stays valid for the rest of the program, since it refers to the function-local
    // static.
    return table;
}

// The span views the static table, so the rows come in the same order RowOf indexes them.
std::span<const HubActionRow> HubActionRows() {
    return HubActionTable::rows();
}

const HubActionRow& RowOf(HubAction id) {
    // at() throws std::out_of_range for a value past the table, instead of reading beyond it.
    return HubActionTable::rows().at(static_cast<std::size_t>(id));
}

// Worked cases: AnySelected with s = 0 gives false. OneSelected with s = 2 gives false, which is
// why the Entry menu says N.A. for more than one. A value outside the switch gives true, as Always
// does.
bool Holds(Enabling enabling, std::size_t n, std::size_t s) {
    switch (enabling) {
        case Enabling::Always:
            return true;
        case Enabling::MoreThanOneRow:
            return n > 1;
        case Enabling::AnyRow:
            return n > 0;
        case Enabling::AnySelected:
            return s > 0;
        case Enabling::NotAllSelected:
            return s < n;
        case Enabling::OneSelected:
            return s == 1;
    }
    return true;
}

// The window passes its current row count n and selected count s.
bool ActionEnabled(HubAction id, std::size_t n, std::size_t s) {
    return Holds(RowOf(id).enabling, n, s);
}

std::optional<HubAction> ListKeyAction(int key, Qt::KeyboardModifiers modifiers) {
    // Only these four modifiers count. The keypad flag is dropped, so the keypad's Delete key
    // counts as a plain Delete.
    const Qt::KeyboardModifiers shift =
        modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Return and Enter, and F2 further down, give their action whatever modifiers are
            // held.
            return HubAction::CustomizeEntry;
        case Qt::Key_A:
            // Only Control alone qualifies, so Ctrl+Shift+A gives nothing.
            if (shift == Qt::ControlModifier) return HubAction::SelectAll;
            return std::nullopt;
        case Qt::Key_Delete:
            // Plain Delete removes the entries from the library, while Shift+Delete deletes their
            // files. Ctrl+Delete gives nothing.
            if (shift == Qt::NoModifier) return HubAction::RemoveSelected;
            if (shift == Qt::ShiftModifier) return HubAction::DeleteFiles;
            return std::nullopt;
        case Qt::Key_F2:
            return HubAction::RenameFile;
        default:
            return std::nullopt;
    }
}

namespace {
// A nullopt item in a menu list stands for a separator line.
constexpr std::nullopt_t kSeparator = std::nullopt;
}  // namespace

// Each spec gives a title, a hint (empty for the main menus) and the items in order. The Settings
// menu lists the six page actions, and ShowSettings has no place in any of these menus.
const std::vector<HubMenuSpec>& MainMenus() {
    using A = HubAction;
    static const std::vector<HubMenuSpec> menus{
        {"&File", "", {A::SaveLibrary, A::LaunchFlickset, kSeparator, A::Close}},
        {"&Settings",
         "",
         {A::Options, A::Grouping, A::Display, A::Inscription, A::Hotkeys, A::Miscellaneous}},
        {"&Tools",
         "",
         {A::SetWallpaper, A::CancelWallpaper, kSeparator, A::HideOrShowIcons, A::RebuildIconCache,
          A::TransparentIcons, kSeparator}},
        {"St&yle", "", {A::MenuShadow, kSeparator, A::Slide, A::Fade, A::Unfold, A::None}},
        {"&Help",
         "",
         {A::HelpTopics, A::License, A::ShowTips, kSeparator, A::Homepage, A::Feedback, A::Support,
          kSeparator, A::About}},
    };
    return menus;
}

// The two actions that open the wallpaper properties for the desktop and for the environment's
// wallpaper.
const HubMenu& WallpaperPropertiesMenu() {
    static const HubMenu menu{HubAction::WindowsWallpaper, HubAction::ActiveWallpaper};
    return menu;
}

// The display properties come first, then a separator, then the four fixed screen sizes.
const HubMenu& DisplaySettingsMenu() {
    using A = HubAction;
    static const HubMenu menu{A::DisplayProperties, kSeparator,         A::Display640x480,
                              A::Display800x600,    A::Display1024x768, A::Display1152x864};
    return menu;
}

// The second field of each spec is the hint shown for the drop-down button.
const std::vector<HubMenuSpec>& DropDownMenus() {
    using A = HubAction;
    static const std::vector<HubMenuSpec> menus{
        {"Add",
         "Add wallpapers to library",
         {A::AddFiles, A::AddFromFile, kSeparator, A::Seekwell}},
        {"Del",
         "Remove wallpapers from library",
         {A::RemoveSelected, A::RemoveUnselected, A::EmptyLibrary, kSeparator, A::SeekwellRemove}},
        {"Sel", "Select or deselect entries", {A::SelectAll, A::DeselectAll, A::InvertSelection}},
        {"Lib",
         "Wallpaper library",
         {A::OpenLibraryFile, A::SaveLibraryFile, kSeparator, A::UpdateLibrary, A::ShowStatistics,
          kSeparator, A::LibHelp}},
        {"Sort",
         "Sort library entries",
         {A::SortFormat, A::SortFilename, A::SortDimensions, A::SortGrouping, A::SortColors,
          A::SortInscription, A::SortDisplay, A::SortPath, kSeparator, A::SortReverse}},
        {"Entry",
         "The selected entry (N.A. if more than one)",
         {A::CustomizeEntry, A::SetWallpaper, kSeparator, A::ShellEdit, A::ShellOpen, kSeparator,
          A::Pixmend}},
    };
    return menus;
}

// The list's own menu holds only the file commands, with a separator between rename and delete and
// the copy and move pair.
const HubMenu& ListMenu() {
    using A = HubAction;
    static const HubMenu menu{A::RenameFile, A::DeleteFiles, kSeparator, A::CopyFilesTo,
                              A::MoveFilesTo};
    return menu;
}

// Exactly the four actions whose rows call chooseAnimation, in menu order.
const std::vector<HubAction>& MenuAnimationActions() {
    static const std::vector<HubAction> actions{HubAction::Slide, HubAction::Fade,
                                                HubAction::Unfold, HubAction::None};
    return actions;
}

}  // namespace papyra::hub
