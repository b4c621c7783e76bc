#pragma once

#include <QIcon>
#include <QItemSelectionModel>
#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/LibraryFile.h"
#include "common/Settings.h"
#include "common/services/PlatformServices.h"
#include "hubmain/LibraryManagerHost.h"
#include "hubmain/LibraryModel.h"

namespace papyra::hub {

// The library manager without its window: the rows with their selection, the
// one settings record, and what start-up, the library commands and shutdown do
// with them. Long commands report through the busy hooks the window installs.
class LibraryManager {
  public:
    struct Folders {
        std::string data;     // Data.cfg, libfile.wlf (with a trailing "/")
        std::string program;  // traytool, pixtool (with a trailing "/")
    };

    // The tray agent and the sibling programs are reached through `services`.
    LibraryManager(LibraryManagerHost& host, PlatformServices& services, Folders folders);

    // Read-only views: the rows, their selection and the settings record
    // change only through the commands below.
    const LibraryModel& model() const { return mModel; }
    const QItemSelectionModel& selection() const { return mSelection; }
    const TSettingsData& settings() const { return mSettings; }
    const Folders& folders() const { return mFolders; }
    void setBusyHooks(BusyHooks hooks) { mBusy = std::move(hooks); }

    // What the window hands on to the widgets that change rows or selection
    // themselves: the list view shows the rows and changes the selection as the
    // user clicks; Seekwell's add and remove passes change the rows as a batch.
    QAbstractItemModel& viewModel() { return mModel; }
    QItemSelectionModel& viewSelection() { return mSelection; }
    LibraryRows& searchRows() { return mModel; }
    // Icons of the three image kinds (unreadable, bitmap, JPEG) in the list.
    void setRowIcons(const std::array<QIcon, 3>& icons) { mModel.setRowIcons(icons); }

    std::string libraryFilePath() const { return mFolders.data + kLibraryFileName; }
    std::string settingsFilePath() const { return mFolders.data + kSettingsFileName; }

    // Start-up: Data.cfg into the record (defaults and box 8 on failure), then
    // libfile.wlf into the rows (box 6 with its path on failure).
    void loadSettingsAtStart();
    void loadLibraryAtStart();
    // Shutdown after the window kept its state (keepWindowState): Data.cfg
    // (box 9 on failure), the tray agent's autostart entry, libfile.wlf. A
    // shutdown before the start-up read libfile.wlf leaves that file alone, so
    // a termination during a start-up box cannot empty the user's library.
    // A Data.cfg or libfile.wlf that is there but was refused at start (too
    // large, binary, a FIFO...) is never overwritten here: the record or the
    // rows go beside it, to Data.cfg.new or libfile.wlf.new (box 9 or 5 with
    // that name on failure), until the user saves explicitly (the settings
    // dialog's Save, "Save wallpaper library"), which writes the file itself.
    void finish();
    // Where finish() writes the settings record and the rows.
    std::string settingsSavePath() const;
    std::string librarySavePath() const;

    // Rows and selection.
    std::size_t rowCount() const { return mModel.count(); }
    std::vector<std::size_t> selectedRows() const;
    std::size_t selectedCount() const { return selectedRows().size(); }
    // The selected row when exactly one is selected.
    std::optional<std::size_t> singleSelectedRow() const;
    void selectAll();
    void deselectAll();
    void invertSelection();

    // Library commands.
    // Adds the chosen image files: a file already in the library (same full
    // path) refreshes its row in place, keeping its inscription and display;
    // any other goes to the end, in the order chosen.
    void addFiles();
    // Reads every entry's file again; no row is removed.
    void updateLibrary();
    void saveWallpaperLibrary();
    void saveLibraryFile();
    // Mode 0 merges the chosen file into the rows, 1 replaces them.
    void loadLibraryFile(int mode);
    void removeSelected();
    // The unselected rows go; the rows that stay are left unselected.
    void removeUnselected();
    // After the confirmation box; No keeps every row.
    void emptyLibrary();

    // Reordering by drag and drop: a drop is accepted on an unselected row;
    // the selected rows then follow it in their order, still selected.
    bool canDropOn(std::optional<std::size_t> row) const;
    void dropOn(std::size_t row);

    void sort(int key);
    // Selects only the first row whose file name starts with the text (blanks
    // and control characters around it stripped, case ignored), and makes it
    // the current row; returns it. When none does, nothing changes.
    std::optional<std::size_t> locate(const std::string& text);

    // The row takes the inscription and display the customize dialog left in
    // `edited`, a copy of it; an unchanged copy changes nothing.
    void customizeEntry(std::size_t row, const LibraryEntry& edited);
    // The file of the row is now `folder` + `name` (renamed, moved or copied
    // there): the row follows it.
    void entryFileMoved(std::size_t row, const std::string& folder, const std::string& name);
    // The file of the row is gone: so is the row.
    void entryFileRemoved(std::size_t row);

    // The settings dialog's Save: the record takes the edited one, then
    // Data.cfg, the tray agent told, every row regrouped by the new rules. A
    // failing step ends it silently; the record keeps the new values.
    void applySettings(const TSettingsData& edited);
    // What the window keeps of itself for the next start, saved at shutdown.
    struct WindowState {
        bool allowPreview = false;
        bool stretchPreview = false;
        bool keepPreviewAspect = false;
        bool menuShadow = false;
        int menuAnimation = 0;
    };
    void keepWindowState(const WindowState& state);
    // Where the tips dialog stopped and whether it shows at the next start.
    void keepTipState(int tipIndex, bool showOnStartup);

    // The selected entry as the desktop wallpaper; every failure is silent.
    // Asked for while a change waits for the desktop (its events still run),
    // the newest request follows the change under way instead of nesting in
    // it, where the desktop's own setting would refuse it.
    void setWallpaper();
    void cancelWallpaper();
    void launchFlickset();
    void startPixmend();

  private:
    friend struct LibraryManagerTestAccess;  // tests put rows and settings in place

    // Merges the library file into the rows; box 6 with its path on failure.
    // True when it loaded.
    bool loadInto(const std::string& path);
    void selectRuns(const std::vector<bool>& selected);
    void selectOnly(std::size_t row);
    void changeWallpaper(std::function<void()> change);

    LibraryManagerHost& mHost;
    PlatformServices& mServices;
    Folders mFolders;
    LibraryModel mModel;
    QItemSelectionModel mSelection;
    TSettingsData mSettings{};
    BusyHooks mBusy;
    bool mLibraryRead = false;
    bool mSettingsRefused = false;
    bool mLibraryRefused = false;
    bool mChangingWallpaper = false;
    std::function<void()> mNextWallpaperChange;
};

}  // namespace papyra::hub
