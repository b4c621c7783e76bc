#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/Error.h"
#include "platform/Paths.h"
#include "tests/TestFiles.h"

using namespace papyra;
namespace fs = std::filesystem;

namespace {

// A fresh empty folder under the test's temporary folder.
fs::path Folder(const std::string& name) {
    const fs::path folder = fs::path(testing::TempDir()) / ("paths-" + name);
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

}  // namespace

TEST(Paths, AtomicWriteReplacesKeepsModeAndLeavesNoTemporary) {
    const fs::path folder = Folder("atomic");
    const fs::path file = folder / "Data.cfg";
    const mode_t oldUmask = ::umask(022);
    WriteFileAtomically(file.string(), "first");
    EXPECT_EQ(ReadBytes(file), "first");
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                  fs::perms::others_read);
    // A new file follows the user's umask, like any file a program creates.
    ::umask(077);
    WriteFileAtomically((folder / "private.wlf").string(), "p");
    ::umask(oldUmask);
    EXPECT_EQ(fs::status(folder / "private.wlf").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    fs::remove(folder / "private.wlf");

    ::chmod(file.c_str(), 0600);
    WriteFileAtomically(file.string(), std::string("second\0x", 8));
    EXPECT_EQ(ReadBytes(file), std::string("second\0x", 8));
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);

    EXPECT_THROW(WriteFileAtomically((folder / "missing/x").string(), "x"), PapyraError);
    // Renaming over a folder fails: the temporary file is removed again.
    fs::create_directory(folder / "sub");
    WriteBytes(folder / "sub" / "keep", "k");
    EXPECT_THROW(WriteFileAtomically((folder / "sub").string(), "x"), PapyraError);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 2);
}

namespace {

// The id of a process that has ended and been reaped.
pid_t EndedProcessId() {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

}  // namespace

TEST(Paths, AtomicWriteThroughSymbolicLinksReplacesTheFileTheyName) {
    const fs::path folder = Folder("links");
    fs::create_directories(folder / "dotfiles" / "papyra");
    fs::create_directories(folder / "config");
    WriteBytes(folder / "dotfiles" / "papyra" / "registry.ini", "old");
    // A relative link to a link, as dot-file managers make them.
    fs::create_symlink("../dotfiles/papyra/registry.ini", folder / "config" / "stage.ini");
    fs::create_symlink("stage.ini", folder / "config" / "registry.ini");
    ::chmod((folder / "dotfiles" / "papyra" / "registry.ini").c_str(), 0640);

    WriteFileAtomically((folder / "config" / "registry.ini").string(), "new");
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(folder / "config" / "registry.ini")));
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(folder / "config" / "stage.ini")));
    EXPECT_EQ(ReadBytes(folder / "dotfiles" / "papyra" / "registry.ini"), "new");
    EXPECT_EQ(
        fs::status(folder / "dotfiles" / "papyra" / "registry.ini").permissions() & fs::perms::all,
        fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder / "dotfiles" / "papyra"),
                            fs::directory_iterator()),
              1);

    // A link naming a file that does not exist yet creates that file.
    fs::create_symlink("../dotfiles/papyra/Data.cfg", folder / "config" / "Data.cfg");
    WriteFileAtomically((folder / "config" / "Data.cfg").string(), "made");
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(folder / "config" / "Data.cfg")));
    EXPECT_EQ(ReadBytes(folder / "dotfiles" / "papyra" / "Data.cfg"), "made");

    // A loop of links is an error, not a hang.
    fs::create_symlink("loop-b", folder / "config" / "loop-a");
    fs::create_symlink("loop-a", folder / "config" / "loop-b");
    EXPECT_THROW(WriteFileAtomically((folder / "config" / "loop-a").string(), "x"), PapyraError);
}

TEST(Paths, AtomicWriteRemovesTemporariesLeftByKilledWriters) {
    const fs::path folder = Folder("stale");
    const fs::path file = folder / "Index.cfg";
    WriteFileAtomically(file.string(), "1\r\n");
    const std::string dead = std::to_string(EndedProcessId());
    const std::string alive = std::to_string(::getppid());
    // Temporaries of an ended writer go; those of a running one, and files
    // that only look similar, stay.
    WriteBytes(folder / (".Index.cfg." + dead + ".a1B2c3"), "half");
    WriteBytes(folder / (".Index.cfg." + alive + ".d4E5f6"), "busy");
    WriteBytes(folder / ".Index.cfg.backup", "mine");
    WriteBytes(folder / (".Data.cfg." + dead + ".a1B2c3"), "other file");

    WriteFileAtomically(file.string(), "2\r\n");
    EXPECT_EQ(ReadBytes(file), "2\r\n");
    EXPECT_FALSE(fs::exists(folder / (".Index.cfg." + dead + ".a1B2c3")));
    EXPECT_TRUE(fs::exists(folder / (".Index.cfg." + alive + ".d4E5f6")));
    EXPECT_TRUE(fs::exists(folder / ".Index.cfg.backup"));
    EXPECT_TRUE(fs::exists(folder / (".Data.cfg." + dead + ".a1B2c3")));
}

TEST(Paths, AtomicWriteOverTheFileSizeLimitFailsInsteadOfKillingTheProgram) {
    const fs::path folder = Folder("fsize");
    const fs::path file = folder / "wallpaper.bmp";
    WriteBytes(file, "old picture");
    const pid_t child = ::fork();
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_DFL);
        const rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        try {
            WriteFileAtomically(file.string(), std::string(1 << 20, 'x'));
        } catch (const PapyraError&) {
            ::_exit(3);
        }
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_FALSE(WIFSIGNALED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 3);
    EXPECT_EQ(ReadBytes(file), "old picture");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

namespace {

// Points ProgramFolder and XDG_DATA_HOME at test folders for one test.
class ProgramFolderScope {
  public:
    ProgramFolderScope(const fs::path& programs, const fs::path& xdgData)
        : mOriginal(ProgramFolder()) {
        const char* old = std::getenv("XDG_DATA_HOME");
        if (old) mOldXdg = old;
        mHadXdg = old != nullptr;
        ::setenv("XDG_DATA_HOME", xdgData.c_str(), 1);
        SetProgramFolder(programs.string());
    }
    ~ProgramFolderScope() {
        SetProgramFolder(mOriginal);
        if (mHadXdg)
            ::setenv("XDG_DATA_HOME", mOldXdg.c_str(), 1);
        else
            ::unsetenv("XDG_DATA_HOME");
    }

  private:
    std::string mOriginal;
    std::string mOldXdg;
    bool mHadXdg = false;
};

}  // namespace

// An installed copy reads its shipped files from the prefix's share folder and
// keeps the user's files in the XDG data folder, even where its own folder is
// writable (as it is for root or a private prefix).
TEST(Paths, InstalledCopyUsesSharedFolderAndXdgData) {
    const fs::path root = Folder("installed");
    const fs::path programs = root / "prefix/bin";
    const fs::path shared = (programs / PAPYRA_SHARED_FROM_PROGRAMS).lexically_normal();
    fs::create_directories(programs);
    fs::create_directories(shared / "help");
    ProgramFolderScope scope(programs, root / "xdg");

    EXPECT_EQ(SharedDataFolder(), shared.string() + "/");
    EXPECT_EQ(DataFolder(), (root / "xdg/papyra/").string());
    EXPECT_TRUE(fs::is_directory(root / "xdg/papyra"));
}

// A build folder keeps everything beside the executables, even when a share
// folder happens to sit next to it.
TEST(Paths, BuildFolderKeepsFilesBesideThePrograms) {
    const fs::path root = Folder("build");
    const fs::path programs = root / "prefix/bin";
    fs::create_directories(programs / "help");
    fs::create_directories((programs / PAPYRA_SHARED_FROM_PROGRAMS).lexically_normal());
    ProgramFolderScope scope(programs, root / "xdg");

    EXPECT_EQ(SharedDataFolder(), programs.string() + "/");
    EXPECT_EQ(DataFolder(), programs.string() + "/");
    EXPECT_FALSE(fs::exists(root / "xdg"));
}
