/*
 * Tests the commands that act on the files behind library rows: rename, delete or recycle, copy,
 * move, open and edit. Every row points at a real file in a temporary folder whose contents name
 * the file, so each check can tell which file ended up where. The fixture builds a LibraryManager
 * over a fake host and fake services, plus an EntryFileCommands over that manager with scripted
 * dialogs and busy hooks that log into a string. Tests append rows through the test access, select
 * them through the manager's view selection, run a command, and then compare captions, the path
 * cell, messages shown and files on disk. The trash and the desktop-entry lookup are redirected
 * into the temporary folder through XDG variables.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

#include "common/MessageCodes.h"
#include "hubmain/EntryFileCommands.h"
#include "hubmain/LibraryManager.h"
#include "tests/TestFiles.h"
#include "tests/gui/FakeLibraryHost.h"
#include "tests/gui/LibraryManagerAccess.h"
#include "tests/gui/ReadOnlyFolder.h"

namespace papyra::hub {
namespace {

namespace fs = std::filesystem;

// The temporary stream is destroyed at the end of the statement, so the bytes are on disk before
// the next line reads them. An existing file is truncated.
void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

class FakeDialogs : public EntryFileDialogs {
  public:
    // Each offered default is recorded so a test can check what the rename proposed. With no
    // scripted answer the default comes back unchanged, and the rename then leaves the row and
    // file alone.
    std::string askNewName(const std::string& defaultAnswer) override {
        offered.push_back(defaultAnswer);
        return nameAnswer.value_or(defaultAnswer);
    }
    // An empty optional makes the destination chooser read as cancelled.
    std::optional<std::string> chooseDestinationFolder() override { return folder; }

    std::optional<std::string> nameAnswer;  // nothing: Cancel
    std::optional<std::string> folder;
    std::vector<std::string> offered;
};

// Real files in a temporary folder, one library row for each.
class EntryFileCommandsTest : public ::testing::Test {
  protected:
    // Members are built in declaration order: mTemp, mFolder, host, fakes, dialogs, busyLog,
    // manager, commands. The manager needs host and fakes, and the commands need manager and
    // dialogs, so moving a member above what it uses would pass an unbuilt object. Both manager
    // folders are the temporary root.
    EntryFileCommandsTest()
        : mFolder(mTemp.path().toStdString() + "/pics/"),
          manager(host, fakes.services,
                  {mTemp.path().toStdString() + "/", mTemp.path().toStdString() + "/"}),
          commands(manager, fakes.services, dialogs, hooks()) {
        // The picture folder can only be created here, after mFolder has been built from the
        // temporary path.
        fs::create_directories(mFolder);
    }

    // Each hook call is logged as a word. Deleting three selected files logs "begin max3 step step
    // step end", one step per file even when a file stays.
    BusyHooks hooks() {
        BusyHooks h;
        h.begin = [this] { busyLog += "begin "; };
        h.showProgress = [this](std::size_t n) { busyLog += "max" + std::to_string(n) + " "; };
        h.advance = [this] { busyLog += "step "; };
        h.end = [this] { busyLog += "end"; };
        return h;
    }

    // Each row gets the file name as caption and mFolder as its path cell. The file's bytes read
    // "data of <name>", so a later read shows which original file now sits at a path.
    void addRows(const std::vector<std::string>& names) {
        for (const std::string& name : names) {
            WriteFile(mFolder + name, "data of " + name);
            LibraryEntry entry;
            entry.caption = name;
            entry.cells = {"800*600", "Large", "Truecolor", "Auto", "Auto", mFolder};
            entry.icon = 2;
            LibraryManagerTestAccess::rows(manager).append(entry);
        }
    }
    void select(const std::vector<std::size_t>& rows) {
        // The selection is cleared first, so afterwards exactly the listed rows are selected, each
        // as a whole row.
        manager.deselectAll();
        for (const std::size_t row : rows)
            manager.viewSelection().select(manager.model().index(static_cast<int>(row), 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    std::vector<std::string> captions() const {
        std::vector<std::string> names;
        for (std::size_t i = 0; i < manager.model().count(); ++i)
            names.push_back(manager.model().rowAt(i).caption);
        return names;
    }
    std::string pathCell(std::size_t row) const {
        return manager.model().rowAt(row).cells[kCellPath];
    }

    QTemporaryDir mTemp;
    std::string mFolder;
    FakeLibraryHost host;
    FakeServices fakes = MakeFakeServices();
    FakeDialogs dialogs;
    std::string busyLog;
    LibraryManager manager;
    EntryFileCommands commands;
};

// The rename dialog is offered the name without its extension. An answer keeps the old extension
// appended, so "Dusk.png" becomes "Dusk.png.jpg". A name taken by another file is refused with the
// rename-failed message naming the current file, and the other file is untouched. A name reaching
// outside the folder is refused with a second message.
TEST_F(EntryFileCommandsTest, RenameKeepsTheExtensionAndNeverReplaces) {
    addRows({"Sunset.jpg", "Taken.jpg"});
    select({0});

    dialogs.nameAnswer = "Dusk.png";
    commands.renameFile();
    EXPECT_EQ(dialogs.offered.back(), "Sunset");
    EXPECT_EQ(captions(), (std::vector<std::string>{"Dusk.png.jpg", "Taken.jpg"}));
    EXPECT_EQ(pathCell(0), mFolder);
    EXPECT_EQ(ReadBytes(mFolder + "Dusk.png.jpg"), "data of Sunset.jpg");

    dialogs.nameAnswer = "Taken";
    commands.renameFile();
    ASSERT_EQ(fakes.messages->shown.size(), 1u);
    EXPECT_EQ(fakes.messages->shown[0], Shown(kMessageRenameFailed, std::string("Dusk.png.jpg")));
    EXPECT_EQ(ReadBytes(mFolder + "Taken.jpg"), "data of Taken.jpg");
    EXPECT_EQ(captions()[0], "Dusk.png.jpg");

    // A name leaving the folder is refused.
    dialogs.nameAnswer = "../Out";
    commands.renameFile();
    EXPECT_EQ(fakes.messages->shown.size(), 2u);
    EXPECT_TRUE(fs::exists(mFolder + "Dusk.png.jpg"));
}

// With no answer the dialog returns "Sunset", the current stem, and nothing happens and no box
// appears. A change of case alone still renames the file on disk and in the row.
TEST_F(EntryFileCommandsTest, RenameCancelDoesNothingAndCaseChangeRenames) {
    addRows({"Sunset.jpg"});
    select({0});
    dialogs.nameAnswer.reset();
    commands.renameFile();
    EXPECT_EQ(captions(), std::vector<std::string>{"Sunset.jpg"});
    EXPECT_TRUE(fakes.messages->shown.empty());

    dialogs.nameAnswer = "sunset";
    commands.renameFile();
    EXPECT_EQ(captions(), std::vector<std::string>{"sunset.jpg"});
    EXPECT_TRUE(fs::exists(mFolder + "sunset.jpg"));
    EXPECT_FALSE(fs::exists(mFolder + "Sunset.jpg"));
}

// The No answer leaves all four files and rows. The confirmation's argument is the selected count,
// "3". After Yes, a and c go. The row of the folder b stays and remains selected; now at row 0, it
// is the only row still selected. The failure message names b.jpg.
TEST_F(EntryFileCommandsTest, DeleteKeepsTheRowOfAFileThatCannotGo) {
    addRows({"a.jpg", "b.jpg", "c.jpg", "d.jpg"});
    LibraryManagerTestAccess::settings(manager).RecycleOnDelete = false;
    fs::remove(mFolder + "b.jpg");
    fs::create_directory(mFolder + "b.jpg");  // a folder is never deleted
    select({0, 1, 2});

    fakes.messages->answers = {kIdNo};
    commands.deleteFiles();
    EXPECT_EQ(fakes.messages->shown.back(), Shown(kMessageConfirmDeleteFiles, std::string("3")));
    EXPECT_EQ(captions().size(), 4u);
    EXPECT_TRUE(fs::exists(mFolder + "a.jpg"));

    fakes.messages->answers = {kIdYes};
    commands.deleteFiles();
    EXPECT_EQ(fakes.messages->shown.back(), Shown(kMessageDeleteFailed, std::string("b.jpg")));
    EXPECT_EQ(captions(), (std::vector<std::string>{"b.jpg", "d.jpg"}));
    EXPECT_TRUE(manager.selection().isRowSelected(0, {}));
    EXPECT_FALSE(manager.selection().isRowSelected(1, {}));
    EXPECT_FALSE(fs::exists(mFolder + "a.jpg"));
    EXPECT_FALSE(fs::exists(mFolder + "c.jpg"));
    EXPECT_TRUE(fs::exists(mFolder + "d.jpg"));
    EXPECT_EQ(busyLog, "begin max3 step step step end");
}

// Runs the same scene with plain deletion and with recycling. In each, b.jpg lies in a folder made
// read-only, so only a and c can go. Two messages appear: the confirmation and the failure for
// b.jpg, whose code depends on the mode.
TEST_F(EntryFileCommandsTest, AFileInAReadOnlyFolderStaysAndTheOthersGo) {
    const std::string trash = mTemp.path().toStdString() + "/data/Trash/files";
    // With XDG_DATA_HOME pointing inside the temporary folder, recycled files land in
    // data/Trash/files there, not in the user's trash.
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString(mTemp.path().toStdString() + "/data"));
    for (const bool recycle : {false, true}) {
        SCOPED_TRACE(recycle ? "recycle" : "delete");
        LibraryManagerTestAccess::rows(manager).clear();
        fakes.messages->shown.clear();
        const std::string locked = mFolder + "locked/";
        fs::create_directories(locked);
        addRows({"a.jpg"});
        WriteFile(locked + "b.jpg", "data of b.jpg");
        // The new row copies row 0's cells and changes only the caption and path cell, so it
        // points at the file in the locked folder.
        LibraryEntry middle = manager.model().rowAt(0);
        middle.caption = "b.jpg";
        middle.cells[kCellPath] = locked;
        LibraryManagerTestAccess::rows(manager).append(middle);
        addRows({"c.jpg", "d.jpg"});
        select({0, 1, 2});
        LibraryManagerTestAccess::settings(manager).RecycleOnDelete = recycle;
        fakes.messages->answers = {kIdYes};
        {
            const ReadOnlyFolder readOnly(locked);
            // The test is skipped when the helper reports that the folder could not be locked,
            // since the scene would then prove nothing.
            if (!readOnly.locked()) GTEST_SKIP() << readOnly.reason();
            commands.deleteFiles();
        }
        // The read-only scope has already ended here, so the folder is writable again and
        // remove_all at the end of the iteration can clear it.
        ASSERT_EQ(fakes.messages->shown.size(), 2u);
        EXPECT_EQ(
            fakes.messages->shown[1],
            Shown(recycle ? kMessageRecycleFailed : kMessageDeleteFailed, std::string("b.jpg")));
        EXPECT_EQ(captions(), (std::vector<std::string>{"b.jpg", "d.jpg"}));
        EXPECT_TRUE(manager.selection().isRowSelected(0, {}));
        EXPECT_EQ(ReadBytes(locked + "b.jpg"), "data of b.jpg");
        EXPECT_FALSE(fs::exists(mFolder + "a.jpg"));
        EXPECT_FALSE(fs::exists(mFolder + "c.jpg"));
        // Only the two files that went are in the trash: no copy of the one that stayed.
        EXPECT_EQ(fs::exists(trash + "/a.jpg") && fs::exists(trash + "/c.jpg"), recycle);
        EXPECT_FALSE(fs::exists(trash + "/b.jpg"));
        fs::remove_all(locked);
    }
    qunsetenv("XDG_DATA_HOME");
}

TEST_F(EntryFileCommandsTest, RecycleSendsTheFileToTheTrash) {
    const std::string data = mTemp.path().toStdString() + "/data";
    // The variable is unset right after the command, so a failing expectation below does not leave
    // the redirection in place for later tests.
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString(data));
    addRows({"a.jpg"});
    LibraryManagerTestAccess::settings(manager).RecycleOnDelete = true;
    select({0});
    fakes.messages->answers = {kIdYes};
    commands.deleteFiles();
    qunsetenv("XDG_DATA_HOME");
    EXPECT_EQ(fakes.messages->shown.front(), Shown(kMessageConfirmRecycleFiles, std::string("1")));
    EXPECT_TRUE(captions().empty());
    EXPECT_EQ(ReadBytes(data + "/Trash/files/a.jpg"), "data of a.jpg");
    // Recycling also writes an info file for the trashed file, which this checks together with the
    // moved bytes.
    EXPECT_TRUE(fs::exists(data + "/Trash/info/a.jpg.trashinfo"));
}

// The destination already holds a b.jpg reading "theirs", which must survive. Only a.jpg is copied
// or moved, and its path cell gains a trailing "/" although the chooser returned the folder
// without one. The row of the refused file keeps its old path.
TEST_F(EntryFileCommandsTest, CopyAndMoveNeverReplaceAndThePathFollows) {
    for (const bool move : {false, true}) {
        SCOPED_TRACE(move ? "move" : "copy");
        QTemporaryDir target;
        const std::string dest = target.path().toStdString();
        LibraryManagerTestAccess::rows(manager).clear();
        fakes.messages->shown.clear();
        addRows({"a.jpg", "b.jpg"});
        WriteFile(dest + "/b.jpg", "theirs");
        select({0, 1});
        dialogs.folder = dest;  // typed without a trailing "/"
        move ? commands.moveFilesTo() : commands.copyFilesTo();

        ASSERT_EQ(fakes.messages->shown.size(), 1u);
        EXPECT_EQ(fakes.messages->shown[0],
                  Shown(move ? kMessageMoveFailed : kMessageCopyFailed, std::string("b.jpg")));
        EXPECT_EQ(pathCell(0), dest + "/");
        EXPECT_EQ(pathCell(1), mFolder);
        EXPECT_EQ(ReadBytes(dest + "/a.jpg"), "data of a.jpg");
        EXPECT_EQ(ReadBytes(dest + "/b.jpg"), "theirs");
        EXPECT_EQ(ReadBytes(mFolder + "b.jpg"), "data of b.jpg");
        EXPECT_EQ(fs::exists(mFolder + "a.jpg"), !move);
    }
}

// A FIFO stands in place of the file. Copying must refuse it with the copy-failed message, leave
// the row and its path as they were, put nothing in the target, and leave the FIFO itself in
// place.
TEST_F(EntryFileCommandsTest, AFifoEntryUnderCopyIsRefusedAndTheRowStays) {
    addRows({"a.jpg"});
    fs::remove(mFolder + "a.jpg");
    const std::string fifo = mFolder + "a.jpg";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    QTemporaryDir target;
    select({0});
    dialogs.folder = target.path().toStdString();

    // A command stuck opening the FIFO is set free by a writer after a while
    // and the test fails, instead of stalling the run.
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    bool stuck = false;
    std::thread watchdog([&] {
        std::unique_lock lock(mutex);
        // The predicate form keeps the wait correct when notify_one comes before the wait starts,
        // or on a spurious wakeup. It returns true once done is set under the mutex.
        if (finished.wait_for(lock, std::chrono::seconds(30), [&] { return done; })) return;
        stuck = true;
        // Non-blocking write mode keeps the watchdog from hanging itself. If no reader has the
        // FIFO open the call fails, and nothing needs closing.
        const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) ::close(fd);
    });
    commands.copyFilesTo();
    {
        const std::lock_guard lock(mutex);
        // done is set under the mutex so the watchdog's predicate cannot miss it between its check
        // and its wait.
        done = true;
    }
    finished.notify_one();
    watchdog.join();

    EXPECT_FALSE(stuck) << "the copy waited on the FIFO";
    EXPECT_EQ(fakes.messages->shown,
              (std::vector<Shown>{Shown(kMessageCopyFailed, std::string("a.jpg"))}));
    EXPECT_EQ(captions(), std::vector<std::string>{"a.jpg"});
    EXPECT_EQ(pathCell(0), mFolder);
    EXPECT_TRUE(fs::is_empty(target.path().toStdString()));
    struct stat st {};
    EXPECT_TRUE(::lstat(fifo.c_str(), &st) == 0 && S_ISFIFO(st.st_mode));
}

// A cancelled chooser ends the command before busy mode: the path is unchanged and the busy log is
// empty. Opening starts xdg-open with the row's full path as its only argument.
TEST_F(EntryFileCommandsTest, CancelledChooserAndShellOpen) {
    addRows({"a.jpg"});
    select({0});
    dialogs.folder.reset();
    commands.copyFilesTo();
    EXPECT_EQ(pathCell(0), mFolder);
    EXPECT_TRUE(busyLog.empty());

    commands.shellOpen();
    ASSERT_EQ(fakes.programs->started.size(), 1u);
    EXPECT_EQ(fakes.programs->started[0].program, "xdg-open");
    EXPECT_EQ(fakes.programs->started[0].arguments, std::vector<std::string>{mFolder + "a.jpg"});
}

// With no desktop entry for JPEG files, editing starts nothing and shows no box or notice. After
// an entry for image/jpeg is written, the editor named in its Exec line starts, with "%f" replaced
// by the selected row's full path.
TEST_F(EntryFileCommandsTest, ShellEditStartsTheRegisteredEditorOnly) {
    // Desktop entries of our own only; an editor the test makes itself.
    const std::string xdg = mTemp.path().toStdString() + "/xdg";
    fs::create_directories(xdg + "/data/applications");
    // The system data and configuration lists point at a folder that does not exist, so only
    // entries written by this test can be found.
    for (const char* name : {"XDG_DATA_DIRS", "XDG_CONFIG_DIRS"})
        qputenv(name, QByteArray::fromStdString(xdg + "/none"));
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString(xdg + "/data"));
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(xdg + "/config"));
    addRows({"a.jpg", "b.jpg"});
    select({1});

    commands.shellEdit();
    EXPECT_TRUE(fakes.programs->started.empty());

    const std::string editor = xdg + "/paint";
    WriteFile(editor, "#!/bin/sh\n");
    // The editor script is given the owner's read, write and execute permissions.
    fs::permissions(editor, fs::perms::owner_all);
    WriteFile(xdg + "/data/applications/paint.desktop",
              "[Desktop Entry]\nType=Application\nName=Paint\nExec=" + editor +
                  " --edit %f\nMimeType=image/jpeg;\nCategories=Graphics;RasterGraphics;\n");
    commands.shellEdit();
    // The variables are unset before the assertions, since a failing ASSERT returns at once and
    // would leave them set.
    for (const char* name :
         {"XDG_DATA_DIRS", "XDG_CONFIG_DIRS", "XDG_DATA_HOME", "XDG_CONFIG_HOME"})
        qunsetenv(name);
    ASSERT_EQ(fakes.programs->started.size(), 1u);
    EXPECT_EQ(fakes.programs->started[0].program, editor);
    EXPECT_EQ(fakes.programs->started[0].arguments,
              (std::vector<std::string>{"--edit", mFolder + "b.jpg"}));
    EXPECT_TRUE(fakes.messages->shown.empty());
    EXPECT_TRUE(host.notices.empty());
}

}  // namespace
}  // namespace papyra::hub

// A core application is enough here; these tests build no widgets.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
