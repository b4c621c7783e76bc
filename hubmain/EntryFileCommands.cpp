#include "hubmain/EntryFileCommands.h"

#include <QCoreApplication>

#include "common/CellTexts.h"
#include "common/FileOperations.h"
#include "common/MessageCodes.h"
#include "common/Trash.h"
#include "hubmain/LibraryManager.h"
#include "platform/ImageEditor.h"
#include "platform/Paths.h"

namespace papyra {

namespace {

void Call(const std::function<void()>& hook) {
    if (hook) hook();
}

}  // namespace

EntryFileCommands::EntryFileCommands(LibraryManager& manager, LibraryManagerHost& host,
                                     EntryFileDialogs& dialogs, BusyHooks hooks)
    : mManager(manager), mHost(host), mDialogs(dialogs), mBusy(std::move(hooks)) {}

void EntryFileCommands::renameFile() {
    const std::optional<std::size_t> row = mManager.singleSelectedRow();
    if (!row) return;
    LibraryEntry entry = mManager.model().rowAt(*row);
    const std::string oldPath = entry.fullPath();
    const std::string answer = mDialogs.askNewName(FileTitleOf(oldPath));
    const std::string newPath = RenameTarget(oldPath, answer);
    if (SameFilePath(newPath, oldPath)) return;
    // A "/" in the answer would leave the entry's folder: not a name.
    if (answer.find('/') != std::string::npos || !RenameFileNoReplace(oldPath, newPath)) {
        mHost.showMessage(kMessageRenameFailed, entry.caption);
        return;
    }
    entry.caption = std::string(FileNameOf(newPath));
    entry.cells[kCellPath] = std::string(FolderOf(newPath));
    mManager.model().replaceAt(*row, entry);
}

void EntryFileCommands::deleteFiles() {
    const bool recycle = mManager.settings().RecycleOnDelete;
    const std::size_t count = mManager.selectedCount();
    if (count == 0) return;
    const int confirm = recycle ? kMessageConfirmRecycleFiles : kMessageConfirmDeleteFiles;
    if (mHost.showMessage(confirm, std::to_string(count)) != kIdYes) return;
    Call(mBusy.begin);
    if (mBusy.showProgress) mBusy.showProgress(count);
    LibraryModel& model = mManager.model();
    QItemSelectionModel& selection = mManager.selection();
    for (std::size_t i = 0; i < model.count();) {
        Call(mBusy.processEvents);
        if (!selection.isRowSelected(static_cast<int>(i), {})) {
            ++i;
            continue;
        }
        const LibraryEntry entry = model.rowAt(i);
        const bool done =
            recycle ? MoveToTrash(entry.fullPath()) : DeleteFileFinally(entry.fullPath());
        Call(mBusy.advance);
        if (done) {
            model.removeRowSet({i});
        } else {
            mHost.showMessage(recycle ? kMessageRecycleFailed : kMessageDeleteFailed,
                              entry.caption);
            ++i;
        }
    }
    Call(mBusy.end);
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
    const std::vector<std::size_t> rows = mManager.selectedRows();
    Call(mBusy.begin);
    if (mBusy.showProgress) mBusy.showProgress(rows.size());
    LibraryModel& model = mManager.model();
    for (const std::size_t row : rows) {
        Call(mBusy.processEvents);
        LibraryEntry entry = model.rowAt(row);
        const std::string target = folder + entry.caption;
        const bool done = move ? MoveFileNoReplace(entry.fullPath(), target)
                               : CopyFileNoReplace(entry.fullPath(), target);
        if (done) {
            entry.cells[kCellPath] = folder;
            model.replaceAt(row, entry);
        } else {
            mHost.showMessage(move ? kMessageMoveFailed : kMessageCopyFailed, entry.caption);
        }
        Call(mBusy.advance);
    }
    Call(mBusy.end);
}

void EntryFileCommands::shellOpen() {
    const std::optional<std::size_t> row = mManager.singleSelectedRow();
    if (!row) return;
    (void)mManager.services().programs->startProgram("xdg-open",
                                                     {mManager.model().rowAt(*row).fullPath()});
}

void EntryFileCommands::shellEdit() {
    const std::optional<std::size_t> row = mManager.singleSelectedRow();
    if (!row) return;
    if (const std::optional<ProgramCall> editor =
            FindImageEditor(mManager.model().rowAt(*row).fullPath()))
        (void)mManager.services().programs->startProgram(editor->program, editor->arguments);
}

}  // namespace papyra
