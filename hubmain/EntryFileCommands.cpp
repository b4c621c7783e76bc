/*
 * Carries out the file commands on the selected library rows. Each command asks the manager for
 * the selected row or rows and acts on the file at the entry's full path. It then reports back
 * through entryFileMoved or entryFileRemoved, so the rows follow the files. The delete and
 * transfer loops run inside a BusyScope built from the stored hooks, with beforeStep and afterStep
 * around each file. A failing file shows a message box naming the entry's caption, and the loop
 * goes on.
 */
#include "hubmain/EntryFileCommands.h"

#include "common/CellTexts.h"
#include "common/FileOperations.h"
#include "common/MessageCodes.h"
#include "common/Trash.h"
#include "hubmain/LibraryManager.h"
#include "platform/ImageEditor.h"
#include "platform/Paths.h"

namespace papyra::hub {

EntryFileCommands::EntryFileCommands(LibraryManager& manager, PlatformServices& services,
                                     EntryFileDialogs& dialogs, BusyHooks hooks)
    : mManager(manager), mServices(services), mDialogs(dialogs), mBusy(std::move(hooks)) {}

void EntryFileCommands::renameFile() {
    // Nothing happens unless the manager reports a single selected row.
    const std::optional<std::size_t> row = mManager.singleSelectedRow();
    if (!row) return;
    const LibraryEntry entry = mManager.model().rowAt(*row);
    const std::string oldPath = entry.fullPath();
    const std::string answer = mDialogs.askNewName(FileTitleOf(oldPath));
    // A target equal to the old path ends the command quietly, with no message and no change to
    // the row.
    const std::string newPath = RenameTarget(oldPath, answer);
    if (SameFilePath(newPath, oldPath)) return;
    // A "/" in the answer would leave the entry's folder: not a name.
    if (answer.find('/') != std::string::npos || !RenameFileNoReplace(oldPath, newPath)) {
        mServices.messages->showMessage(kMessageRenameFailed, entry.caption);
        return;
    }
    // The row takes the new folder and file name split from the new path. The caption it was shown
    // with is not passed.
    mManager.entryFileMoved(*row, std::string(FolderOf(newPath)), std::string(FileNameOf(newPath)));
}

void EntryFileCommands::deleteFiles() {
    const bool recycle = mManager.settings().RecycleOnDelete;
    const std::size_t count = mManager.selectedCount();
    if (count == 0) return;
    const int confirm = recycle ? kMessageConfirmRecycleFiles : kMessageConfirmDeleteFiles;
    // Any answer other than Yes cancels the whole command before any file is touched.
    if (mServices.messages->showMessage(confirm, std::to_string(count)) != kIdYes) return;
    const BusyScope busy(mBusy, count);
    const LibraryModel& model = mManager.model();
    const QItemSelectionModel& selection = mManager.selection();
    // The index moves on only past rows that stay. A removed row shifts the next row into index i,
    // and the loop bound model.count() is read again on each pass.
    for (std::size_t i = 0; i < model.count();) {
        busy.beforeStep();
        if (!selection.isRowSelected(static_cast<int>(i), {})) {
            ++i;
            continue;
        }
        const LibraryEntry entry = model.rowAt(i);
        const bool done =
            recycle ? MoveToTrash(entry.fullPath()) : DeleteFileFinally(entry.fullPath());
        busy.afterStep();
        if (done) {
            mManager.entryFileRemoved(i);
        } else {
            mServices.messages->showMessage(recycle ? kMessageRecycleFailed : kMessageDeleteFailed,
                                            entry.caption);
            ++i;
        }
    }
}

void EntryFileCommands::copyFilesTo() {
    transferFilesTo(false);
}

void EntryFileCommands::moveFilesTo() {
    transferFilesTo(true);
}

void EntryFileCommands::transferFilesTo(bool move) {
    const std::optional<std::string> chosen = mDialogs.chooseDestinationFolder();
    if (!chosen) return;
    const std::string folder = WithTrailingSlash(*chosen);
    // The selected rows are read once, before the loop, and the loop works through that fixed list
    // in row order.
    const std::vector<std::size_t> rows = mManager.selectedRows();
    const BusyScope busy(mBusy, rows.size());
    for (const std::size_t row : rows) {
        busy.beforeStep();
        const LibraryEntry entry = mManager.model().rowAt(row);
        // The entry's caption serves as the file name in the destination folder.
        const std::string target = folder + entry.caption;
        const bool done = move ? MoveFileNoReplace(entry.fullPath(), target)
                               : CopyFileNoReplace(entry.fullPath(), target);
        if (done) {
            // After a copy, just as after a move, the row is pointed at the file in the
            // destination folder.
            mManager.entryFileMoved(row, folder, entry.caption);
        } else {
            mServices.messages->showMessage(move ? kMessageMoveFailed : kMessageCopyFailed,
                                            entry.caption);
        }
        busy.afterStep();
    }
}

void EntryFileCommands::shellOpen() {
    const std::optional<std::size_t> row = mManager.singleSelectedRow();
    if (!row) return;
    (void)mServices.programs->startProgram("xdg-open", {mManager.model().rowAt(*row).fullPath()});
}

void EntryFileCommands::shellEdit() {
    const std::optional<std::size_t> row = mManager.singleSelectedRow();
    if (!row) return;
    // When no editor is found for the file, nothing is started and no message is shown.
    if (const std::optional<ProgramCall> editor =
            FindImageEditor(mManager.model().rowAt(*row).fullPath()))
        (void)mServices.programs->startProgram(editor->program, editor->arguments);
}

}  // namespace papyra::hub
