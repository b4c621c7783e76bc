/*
 * Holds the library model, its row selection and the settings record, and carries out the window's
 * library commands on them: loading, adding, refreshing, removing, reordering, sorting, locating
 * and saving. loadLibraryAtStart builds entries with mSettings.Display, so the settings are loaded
 * first. A settings or library file that fails to load but still exists is marked refused. While
 * it is refused, saves go to the same path plus ".new", and a successful load or save to the real
 * path clears the mark. The host supplies file choosers, notices and the wallpaper itself, and the
 * services supply messages, registry, peer notification and program starting.
 */
#include "hubmain/LibraryManager.h"

#include <sys/stat.h>

#include <QString>
#include <cerrno>
#include <exception>
#include <filesystem>
#include <unordered_map>
#include <utility>

#include "common/CellTexts.h"
#include "common/EntrySort.h"
#include "common/LoadWithFallback.h"
#include "common/MessageCodes.h"
#include "common/RefreshEntry.h"
#include "common/TrayAgentLink.h"
#include "platform/Error.h"
#include "platform/MessageNumbers.h"
#include "platform/Paths.h"
#include "platform/Registry.h"

namespace papyra::hub {

namespace {

constexpr const char* kRunValueName = "Papyra";
constexpr const char* kTrayProgram = "traytool";
constexpr const char* kEditorProgram = "pixtool";

// Trims every byte up to and including space, so tabs and newlines go too, while bytes of 0x80 and
// above stay and UTF-8 sequences remain whole.
bool IsBlankOrControl(char c) {
    return static_cast<unsigned char>(c) <= ' ';
}

// A file that failed to load but is there (anything but "no such file") was
// refused: it is the user's, to mend or to keep, and is not overwritten.
bool RefusedFileIsThere(const std::string& path) {
    struct stat st {};
    // A failed stat counts as present unless errno is ENOENT, so a permission error still marks
    // the file refused. Only a plainly missing file lets the next save write the real path.
    return ::stat(path.c_str(), &st) == 0 || errno != ENOENT;
}

constexpr const char* kBesideSuffix = ".new";

}  // namespace

LibraryManager::LibraryManager(LibraryManagerHost& host, PlatformServices& services,
                               Folders folders)
    : mHost(host), mServices(services), mFolders(std::move(folders)), mSelection(&mModel) {}

void LibraryManager::loadSettingsAtStart() {
    // Kept until it has loaded: a shutdown during box 8 must find it refused already.
    mSettingsRefused = RefusedFileIsThere(settingsFilePath());
    // After a failed load the defaults fill a zero-filled record.
    mSettings = TSettingsData{};
    // A true result clears the mark, so later saves write the real settings path.
    if (LoadSettingsWithFallback(mSettings, settingsFilePath(), *mServices.messages))
        mSettingsRefused = false;
}

void LibraryManager::loadLibraryAtStart() {
    // Set before loading so that finish saves the library even after a failed load. If this never
    // runs, finish leaves the library file alone instead of writing an empty model over it.
    mLibraryRead = true;
    // Kept until it has loaded: a shutdown during box 6 (a termination
    // signal) must find it refused already.
    mLibraryRefused = RefusedFileIsThere(libraryFilePath());
    if (loadInto(libraryFilePath())) mLibraryRefused = false;
}

bool LibraryManager::loadInto(const std::string& path) {
    return LoadLibraryWithFallback(path, mSettings.Display, mModel, *mServices.messages, mBusy);
}

std::string LibraryManager::settingsSavePath() const {
    return settingsFilePath() + (mSettingsRefused ? kBesideSuffix : "");
}

std::string LibraryManager::librarySavePath() const {
    return libraryFilePath() + (mLibraryRefused ? kBesideSuffix : "");
}

void LibraryManager::finish() {
    try {
        // Each step has its own try, so a failed settings save still lets the registry and library
        // steps run.
        SaveSettings(mSettings, settingsSavePath());
    } catch (const std::exception&) {
        (void)mServices.messages->showMessage(kMessageSettingsSaveFailed, {});
    }
    try {
        RegistryStore& registry = *mServices.registry;
        if (mSettings.LaunchTrayAgentOnStartup) {
            // The Run value names the tray program in the program folder; with the option off, the
            // value is removed.
            registry.writeString(kRunKey, kRunValueName, mFolders.program + kTrayProgram);
        } else {
            (void)registry.deleteValue(kRunKey, kRunValueName);
        }
    } catch (const std::exception&) {
        // Registry errors at exit are ignored.
    }
    if (!mLibraryRead) return;
    if (!mLibraryRefused) {
        // The normal save also clears the refused mark and tells the tray agent to reload.
        saveWallpaperLibrary();
        return;
    }
    // The refused file stays as it was; the agent still reads it, so it is not told.
    const std::string path = librarySavePath();
    try {
        SaveLibraryFile(path, mModel);
    } catch (const std::exception&) {
        (void)mServices.messages->showMessage(kMessageLibrarySaveFailed, path);
    }
}

std::vector<std::size_t> LibraryManager::selectedRows() const {
    const std::size_t count = mModel.count();
    std::vector<bool> marked(count, false);
    for (const QItemSelectionRange& range : mSelection.selection()) {
        const int top = std::max(range.top(), 0);
        const int bottom = std::min(range.bottom(), static_cast<int>(count) - 1);
        for (int row = top; row <= bottom; ++row) marked[static_cast<std::size_t>(row)] = true;
    }
    std::vector<std::size_t> rows;
    for (std::size_t i = 0; i < count; ++i) {
        if (marked[i]) rows.push_back(i);
    }
    return rows;
}

std::optional<std::size_t> LibraryManager::singleSelectedRow() const {
    const std::vector<std::size_t> rows = selectedRows();
    if (rows.size() != 1) return std::nullopt;
    return rows.front();
}

// Turns one flag per row into one full-width range for each run of consecutive flagged rows, then
// replaces the whole selection with them. For example, flags 1,1,0,1 give ranges 0..1 and 3..3.
void LibraryManager::selectRuns(const std::vector<bool>& selected) {
    QItemSelection selection;
    const int lastColumn = LibraryModel::kColumnCount - 1;
    for (std::size_t i = 0; i < selected.size();) {
        if (!selected[i]) {
            ++i;
            continue;
        }
        std::size_t j = i;
        while (j + 1 < selected.size() && selected[j + 1]) ++j;
        selection.append(QItemSelectionRange(mModel.index(static_cast<int>(i), 0),
                                             mModel.index(static_cast<int>(j), lastColumn)));
        i = j + 1;
    }
    mSelection.select(selection, QItemSelectionModel::ClearAndSelect);
}

void LibraryManager::selectAll() {
    selectRuns(std::vector<bool>(mModel.count(), true));
}

void LibraryManager::deselectAll() {
    mSelection.clearSelection();
}

void LibraryManager::invertSelection() {
    // With 5 rows and rows 1 and 3 selected, the result is 0, 2 and 4.
    std::vector<bool> selected(mModel.count(), true);
    for (const std::size_t row : selectedRows()) selected[row] = false;
    selectRuns(selected);
}

void LibraryManager::selectOnly(std::size_t row) {
    if (row >= mModel.count()) return;
    const QModelIndex index = mModel.index(static_cast<int>(row), 0);
    // Cleared first, so the row is newly selected even when it already was
    // among others, and the window previews it.
    mSelection.clearSelection();
    mSelection.setCurrentIndex(index,
                               QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void LibraryManager::addFiles() {
    const std::vector<std::string> files = mHost.chooseImageFiles();
    if (files.empty()) return;
    // Rows present before the loop never move during it, so their positions hold.
    std::unordered_map<std::string, std::size_t> snapshot;
    const std::size_t count = mModel.count();
    snapshot.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        // Keyed by FilePathKey, so a chosen file already in the library is refreshed in place
        // instead of being added again. If two rows share a key, emplace keeps the first.
        snapshot.emplace(FilePathKey(mModel.rowAt(i).fullPath()), i);
    }
    std::string refused;
    {
        // Both scopes end with this block, so the busy state and the row batch are over before the
        // notice is shown.
        const BusyScope busy(mBusy, files.size());
        const RowBatch batch(mModel);
        for (const std::string& file : files) {
            busy.beforeStep();
            try {
                // A name the library file cannot hold would make every later save fail.
                CheckLibraryFileName(file);
            } catch (const PapyraError& error) {
                // Refusals are joined one per line, so two refused files give two lines in a
                // single notice.
                refused += std::string(refused.empty() ? "" : "\n") + error.what();
                // Called for refused files too, so each chosen file counts as one step.
                busy.afterStep();
                continue;
            }
            const auto found = snapshot.find(FilePathKey(file));
            if (found != snapshot.end()) {
                LibraryEntry entry = mModel.rowAt(found->second);
                (void)RefreshEntryFromFile(file, entry, mSettings.Display);
                mModel.replaceAt(found->second, entry);
            } else {
                mModel.append(NewEntryFromFile(file, mSettings.Display));
            }
            busy.afterStep();
        }
    }
    if (!refused.empty()) mHost.showNotice(refused);
}

void LibraryManager::updateLibrary() {
    const std::size_t count = mModel.count();
    const BusyScope busy(mBusy, count);
    const RowBatch batch(mModel);
    // Stops at the smaller of the starting and current row counts, so rowAt is never asked for a
    // row past the end.
    for (std::size_t i = 0; i < count && i < mModel.count(); ++i) {
        busy.beforeStep();
        LibraryEntry entry = mModel.rowAt(i);
        (void)RefreshEntryFromFile(entry.fullPath(), entry, mSettings.Display);
        mModel.replaceAt(i, entry);
        busy.afterStep();
    }
}

void LibraryManager::saveWallpaperLibrary() {
    const std::string path = libraryFilePath();
    try {
        SaveLibraryFile(path, mModel);
    } catch (const std::exception&) {
        (void)mServices.messages->showMessage(kMessageLibrarySaveFailed, path);
        return;
    }
    mLibraryRefused = false;
    // The agent is told only after the file was written.
    NotifyTrayAgent(*mServices.peers, SuiteMessage::WM_RELOADLIBRARY);
}

void LibraryManager::saveLibraryFile() {
    // A library saved under a chosen name leaves the refused mark alone and does not notify the
    // agent.
    const std::string path = mHost.chooseLibraryFile(true);
    if (path.empty()) return;
    try {
        SaveLibraryFile(path, mModel);
    } catch (const std::exception&) {
        (void)mServices.messages->showMessage(kMessageLibrarySaveFailed, path);
    }
}

void LibraryManager::loadLibraryFile(int mode) {
    const std::string path = mHost.chooseLibraryFile(false);
    if (path.empty()) return;
    // Only mode 1 empties the model before loading.
    if (mode == 1) mModel.clear();
    (void)loadInto(path);
}

void LibraryManager::removeSelected() {
    // selectedRows hands over ascending, unique row numbers.
    mModel.removeRowSet(selectedRows());
}

void LibraryManager::removeUnselected() {
    // The formerly unselected rows become the selection, and removeSelected then deletes them.
    invertSelection();
    removeSelected();
}

void LibraryManager::emptyLibrary() {
    if (mServices.messages->showMessage(kMessageConfirmClearLibrary, {}) == kIdYes) mModel.clear();
}

bool LibraryManager::canDropOn(std::optional<std::size_t> row) const {
    // No row under the pointer, a row out of range or a selected row refuses the drop.
    if (!row || *row >= mModel.count()) return false;
    const QModelIndex index = mModel.index(static_cast<int>(*row), 0);
    return !mSelection.isRowSelected(index.row(), {});
}

// Selected rows land right after the target. For example, with 6 rows, rows 1 and 4 selected and
// target 2, the order becomes 0, 2, 1, 4, 3, 5. canDropOn guarantees that target is a valid,
// unselected row.
void LibraryManager::dropOn(std::size_t target) {
    if (!canDropOn(target)) return;
    const std::size_t count = mModel.count();
    std::vector<bool> selected(count, false);
    const std::vector<std::size_t> moving = selectedRows();
    for (const std::size_t row : moving) selected[row] = true;
    // Unselected rows up to the target, the selected ones in their order, the rest.
    std::vector<std::size_t> order;
    order.reserve(count);
    for (std::size_t i = 0; i <= target; ++i) {
        if (!selected[i]) order.push_back(i);
    }
    order.insert(order.end(), moving.begin(), moving.end());
    for (std::size_t i = target + 1; i < count; ++i) {
        if (!selected[i]) order.push_back(i);
    }
    mModel.reorder(order);
}

void LibraryManager::sort(int key) {
    SortRows(mModel, key);
}

// Selects the first row whose caption starts with the trimmed text, ignoring case. Text that is
// empty after trimming matches the first row, if there is one.
std::optional<std::size_t> LibraryManager::locate(const std::string& text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && IsBlankOrControl(text[begin])) ++begin;
    while (end > begin && IsBlankOrControl(text[end - 1])) --end;
    const QString wanted =
        QString::fromUtf8(text.data() + begin, static_cast<qsizetype>(end - begin));
    for (std::size_t i = 0; i < mModel.count(); ++i) {
        if (QString::fromStdString(mModel.rowAt(i).caption)
                .startsWith(wanted, Qt::CaseInsensitive)) {
            selectOnly(i);
            return i;
        }
    }
    return std::nullopt;
}

void LibraryManager::customizeEntry(std::size_t row, const LibraryEntry& edited) {
    // An unchanged edit does not replace the row.
    if (row >= mModel.count() || edited == mModel.rowAt(row)) return;
    mModel.replaceAt(row, edited);
}

void LibraryManager::entryFileMoved(std::size_t row, const std::string& folder,
                                    const std::string& name) {
    if (row >= mModel.count()) return;
    LibraryEntry entry = mModel.rowAt(row);
    // The moved file's new name becomes the caption and its folder the path cell.
    entry.caption = name;
    entry.cells[kCellPath] = folder;
    mModel.replaceAt(row, entry);
}

void LibraryManager::entryFileRemoved(std::size_t row) {
    if (row < mModel.count()) mModel.removeRowSet({row});
}

void LibraryManager::keepWindowState(const WindowState& state) {
    // Only kept in the record here; finish writes it to disk.
    mSettings.AllowPreview = state.allowPreview;
    mSettings.StretchPreview = state.stretchPreview;
    mSettings.KeepPreviewAspect = state.keepPreviewAspect;
    mSettings.MenuShadow = state.menuShadow;
    mSettings.MenuAnimation = state.menuAnimation;
}

void LibraryManager::keepTipState(int tipIndex, bool showOnStartup) {
    mSettings.TipIndex = tipIndex;
    mSettings.ShowTipsOnStartup = showOnStartup;
}

// Saves to the real settings path even while it is refused, and success clears the mark. Grouping
// cells are then recomputed from each row's dimension cell, and only rows whose text changes are
// replaced.
void LibraryManager::applySettings(const TSettingsData& edited) {
    mSettings = edited;
    try {
        SaveSettings(mSettings, settingsFilePath());
        mSettingsRefused = false;
        NotifyTrayAgent(*mServices.peers, SuiteMessage::WM_RELOADSETTINGS);
        const RowBatch batch(mModel);
        for (std::size_t i = 0; i < mModel.count(); ++i) {
            LibraryEntry entry = mModel.rowAt(i);
            const Dimensions size = ParseDimensions(entry.cells[kCellDimensions]);
            std::string grouping = GroupingText(mSettings.Display, size.width, size.height);
            if (grouping == entry.cells[kCellGrouping]) continue;
            entry.cells[kCellGrouping] = std::move(grouping);
            mModel.replaceAt(i, entry);
        }
    } catch (const std::exception&) {
        // The record keeps the new values; shutdown saves it again.
    }
}

void LibraryManager::setWallpaper() {
    const std::optional<std::size_t> row = singleSelectedRow();
    if (!row) return;
    changeWallpaper(
        [this, choice = ChoiceOfEntry(mModel.rowAt(*row), mSettings.Display),
         inscription = mSettings.Inscription] { mHost.setWallpaper(choice, inscription); });
}

void LibraryManager::cancelWallpaper() {
    changeWallpaper([this] { mHost.clearWallpaper(); });
}

// If a change is asked for while one is running, it is kept and run after the current one. Only
// the latest such request survives: of three requests made during one change, only the third runs.
void LibraryManager::changeWallpaper(std::function<void()> change) {
    if (mChangingWallpaper) {
        mNextWallpaperChange = std::move(change);
        return;
    }
    mChangingWallpaper = true;
    while (change) {
        try {
            change();
        } catch (const std::exception&) {
            // A missing or broken image changes nothing and shows nothing.
        }
        change = std::exchange(mNextWallpaperChange, nullptr);
    }
    mChangingWallpaper = false;
}

void LibraryManager::launchFlickset() {
    // Does nothing while the tray agent is already running, so it never starts a second one.
    if (TrayAgentRunning(*mServices.peers)) return;
    (void)mServices.programs->startProgram(mFolders.program + kTrayProgram, {});
}

void LibraryManager::startPixmend() {
    const std::string editor = mFolders.program + kEditorProgram;
    std::error_code error;
    if (!std::filesystem::is_regular_file(editor, error)) {
        mHost.showNotice("Pixmend is not installed: " + editor + " does not exist.");
        return;
    }
    const std::optional<std::size_t> row = singleSelectedRow();
    (void)mServices.programs->startProgram(editor,
                                           {row ? mModel.rowAt(*row).fullPath() : std::string()});
}

}  // namespace papyra::hub
