/*
 * Tests the file operations that never overwrite an existing file: rename, copy, move (also across
 * file systems), final delete, folder creation, and moving to the desktop trash. Each test works
 * in fresh ScratchFolder folders under the temporary folder or /dev/shm, and the checks that need
 * two file systems skip when /dev/shm is on the same device. Sources that could block a reader,
 * such as FIFOs and character devices, are tried in a forked child under an alarm, so a hang shows
 * as a result and does not stall the run. The trash tests point XDG_DATA_HOME at a scratch folder
 * and restore it before reading the Trash/files and Trash/info folders there.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>

#include "common/FileOperations.h"
#include "common/Trash.h"
#include "tests/TestFiles.h"

using namespace papyra;
namespace fs = std::filesystem;

namespace {

// A fresh folder per test under `parent`, removed afterwards.
struct ScratchFolder {
    // mkdtemp fills in the XXXXXX in the string's own buffer; on failure `path` stays empty, and
    // the destructor and OnAnotherFileSystem both treat an empty path as no folder.
    explicit ScratchFolder(const fs::path& parent = fs::temp_directory_path()) {
        std::string pattern = (parent / "papyra-fileops-XXXXXX").string();
        if (::mkdtemp(pattern.data())) path = pattern;
    }
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    ~ScratchFolder() {
        std::error_code ignored;
        if (!path.empty()) fs::remove_all(path, ignored);
    }
    // Gives a plain string path, which is the form the file operations take.
    std::string operator/(const std::string& name) const { return (path / name).string(); }
    fs::path path;
};

// Sorted, because directory iteration order is unspecified and the tests compare whole lists.
std::vector<std::string> NamesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Runs `call` in a child process and returns its result; a child stuck for a
// minute (waiting on a FIFO) is ended by its alarm and counts as "hung".
std::string ResultUnderWatchdog(const std::function<bool()>& call) {
    // The child runs `call` and exits 0 for true or 1 for false; _exit skips the parent's cleanup
    // and test teardown inside the child. The 60-second alarm kills a child that is blocked, for
    // example opening a FIFO that has no writer.
    const pid_t child = ::fork();
    if (child == 0) {
        ::alarm(60);
        ::_exit(call() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // Any signal that ends the child counts as "hung", not only the alarm.
    if (WIFSIGNALED(status)) return "hung";
    return WEXITSTATUS(status) == 0 ? "done" : "refused";
}

// A folder on another file system than the temporary folder, or nothing.
bool OnAnotherFileSystem(const fs::path& a, const fs::path& b) {
    // True only when both paths are non-empty, both stat calls succeed, and their device numbers
    // differ.
    struct stat sa {
    }, sb{};
    return !a.empty() && !b.empty() && ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 &&
           sa.st_dev != sb.st_dev;
}

}  // namespace

// The answer becomes the new stem and only the last extension of the old name is added back, even
// when the answer has an extension of its own ("Dusk.png" gives "Dusk.png.jpg"). Spaces are kept,
// and a name with no extension takes the answer as it is.
TEST(FileOperations, RenameTargetKeepsTheOldExtension) {
    const struct {
        const char* oldPath;
        const char* answer;
        const char* expected;
    } cases[] = {
        {"/p/Sunset.jpg", "Dusk", "/p/Dusk.jpg"},
        {"/p/Sunset.jpg", "Dusk.png", "/p/Dusk.png.jpg"},
        {"/p/photo.final.bmp", " a b ", "/p/ a b .bmp"},
        {"/p/noext", "other", "/p/other"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RenameTarget(c.oldPath, c.answer), c.expected) << c.oldPath << " " << c.answer;
}

TEST(FileOperations, RenameMovesTheFileAndNeverReplacesOne) {
    ScratchFolder dir;
    WriteBytes(dir / "Sunset.jpg", "sun");
    WriteBytes(dir / "Taken.jpg", "taken");

    // The target exists, so the rename fails and both files keep their contents.
    EXPECT_FALSE(RenameFileNoReplace(dir / "Sunset.jpg", dir / "Taken.jpg"));
    EXPECT_EQ(ReadBytes(dir / "Sunset.jpg"), "sun");
    EXPECT_EQ(ReadBytes(dir / "Taken.jpg"), "taken");

    // A change of letter case is a different name here.
    ASSERT_TRUE(RenameFileNoReplace(dir / "Sunset.jpg", dir / "sunset.jpg"));
    EXPECT_EQ(NamesIn(dir.path), (std::vector<std::string>{"Taken.jpg", "sunset.jpg"}));
    EXPECT_EQ(ReadBytes(dir / "sunset.jpg"), "sun");

    // A missing source and a missing target folder both fail, and the file is left where it was.
    EXPECT_FALSE(RenameFileNoReplace(dir / "missing.jpg", dir / "Other.jpg"));
    EXPECT_FALSE(RenameFileNoReplace(dir / "sunset.jpg", dir / "no-such-folder/x.jpg"));
    EXPECT_EQ(ReadBytes(dir / "sunset.jpg"), "sun");
}

// Copies a 300003-byte file with mode 0640 and a modification time two days in the past; the copy
// must match it in bytes, permission bits and time, and the source must stay unchanged.
TEST(FileOperations, CopyKeepsDataModeAndTimeAndNeverReplaces) {
    ScratchFolder src, dst;
    const std::string data(300000, 'x');
    WriteBytes(src / "a.jpg", data + "end");
    ::chmod((src / "a.jpg").c_str(), 0640);
    fs::last_write_time(src.path / "a.jpg",
                        fs::file_time_type::clock::now() - std::chrono::hours(48));
    WriteBytes(dst / "b.jpg", "already here");
    WriteBytes(src / "b.jpg", "newer");

    ASSERT_TRUE(CopyFileNoReplace(src / "a.jpg", dst / "a.jpg"));
    EXPECT_EQ(ReadBytes(dst / "a.jpg"), data + "end");
    EXPECT_EQ(ReadBytes(src / "a.jpg"), data + "end");
    // Masking with perms::all compares only the permission bits, which should equal the 0640 set
    // by chmod.
    EXPECT_EQ(fs::status(dst.path / "a.jpg").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(fs::last_write_time(dst.path / "a.jpg"), fs::last_write_time(src.path / "a.jpg"));

    EXPECT_FALSE(CopyFileNoReplace(src / "b.jpg", dst / "b.jpg"));
    EXPECT_EQ(ReadBytes(dst / "b.jpg"), "already here");
    EXPECT_FALSE(CopyFileNoReplace(src / "missing.jpg", dst / "missing.jpg"));
    // A folder given as the source is refused.
    EXPECT_FALSE(CopyFileNoReplace(src.path.string(), dst / "folder.jpg"));
    // No temporary file stays behind, whether the copy worked or not.
    EXPECT_EQ(NamesIn(dst.path), (std::vector<std::string>{"a.jpg", "b.jpg"}));
}

// On one file system a move takes the file away from the source, refuses an existing target, and
// refuses a folder even when its name looks like a picture.
TEST(FileOperations, MoveNeverReplacesAndRefusesFolders) {
    ScratchFolder src, dst;
    WriteBytes(src / "a.jpg", "a");
    WriteBytes(src / "b.jpg", "b-new");
    WriteBytes(dst / "b.jpg", "b-old");
    fs::create_directory(src.path / "sub.jpg");

    ASSERT_TRUE(MoveFileNoReplace(src / "a.jpg", dst / "a.jpg"));
    EXPECT_FALSE(fs::exists(src.path / "a.jpg"));
    EXPECT_EQ(ReadBytes(dst / "a.jpg"), "a");

    EXPECT_FALSE(MoveFileNoReplace(src / "b.jpg", dst / "b.jpg"));
    EXPECT_EQ(ReadBytes(src / "b.jpg"), "b-new");
    EXPECT_EQ(ReadBytes(dst / "b.jpg"), "b-old");

    EXPECT_FALSE(MoveFileNoReplace(src / "sub.jpg", dst / "sub.jpg"));
    EXPECT_TRUE(fs::is_directory(src.path / "sub.jpg"));
    EXPECT_FALSE(MoveFileNoReplace(src / "missing.jpg", dst / "missing.jpg"));
}

// Both folders must exist and differ in st_dev; otherwise the cross-file-system path would never
// run, so the test skips.
TEST(FileOperations, MoveAcrossFileSystemsCopiesThenRemovesTheOriginal) {
    ScratchFolder src;
    ScratchFolder dst("/dev/shm");
    struct stat a {
    }, b{};
    if (dst.path.empty() || ::stat(src.path.c_str(), &a) != 0 ||
        ::stat(dst.path.c_str(), &b) != 0 || a.st_dev == b.st_dev)
        GTEST_SKIP() << "needs a writable /dev/shm on another file system than the temp folder";
    WriteBytes(src / "a.jpg", "across");
    WriteBytes(src / "b.jpg", "b-new");
    WriteBytes(dst / "b.jpg", "b-old");

    ASSERT_TRUE(MoveFileNoReplace(src / "a.jpg", dst / "a.jpg"));
    EXPECT_FALSE(fs::exists(src.path / "a.jpg"));
    EXPECT_EQ(ReadBytes(dst / "a.jpg"), "across");

    EXPECT_FALSE(MoveFileNoReplace(src / "b.jpg", dst / "b.jpg"));
    EXPECT_EQ(ReadBytes(src / "b.jpg"), "b-new");
    EXPECT_EQ(ReadBytes(dst / "b.jpg"), "b-old");
    // The target holds only the two files, so the copy step leaves no temporary file behind.
    EXPECT_EQ(NamesIn(dst.path), (std::vector<std::string>{"a.jpg", "b.jpg"}));
}

// A FIFO, a symbolic link to that FIFO, and, where allowed, a character device with the numbers of
// /dev/null, each named like a picture, must be refused before anything would block on them.
TEST(FileOperations, FifoAndDeviceSourcesAreRefusedWithoutWaiting) {
    ScratchFolder src, dst;
    ScratchFolder other("/dev/shm");
    ASSERT_EQ(::mkfifo((src / "pipe.jpg").c_str(), 0600), 0);
    // Making a device node needs privilege, so EPERM is the one failure accepted here; any other
    // errno fails the test.
    const bool device = ::mknod((src / "null.jpg").c_str(), S_IFCHR | 0600, ::makedev(1, 3)) == 0;
    if (!device) {
        ASSERT_EQ(errno, EPERM) << std::strerror(errno);
    }
    fs::create_symlink(src / "pipe.jpg", src / "link.jpg");
    std::vector<std::string> names{"pipe.jpg", "link.jpg"};
    if (device) names.push_back("null.jpg");
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        EXPECT_EQ(ResultUnderWatchdog([&] { return CopyFileNoReplace(src / name, dst / name); }),
                  "refused");
        // symlink_status also sees a link or FIFO that may have been left at the target, which a
        // plain exists() would follow.
        EXPECT_FALSE(fs::exists(fs::symlink_status(dst.path / name)));
        if (OnAnotherFileSystem(src.path, other.path)) {
            EXPECT_EQ(
                ResultUnderWatchdog([&] { return MoveFileNoReplace(src / name, other / name); }),
                "refused");
            // A refused move across file systems must leave the source entry in place.
            EXPECT_TRUE(fs::exists(fs::symlink_status(src.path / name)));
        }
    }
    EXPECT_TRUE(NamesIn(dst.path).empty());
    // The skip comes after every check, so the FIFO and link cases are still tested where device
    // nodes cannot be made.
    if (!device) GTEST_SKIP() << "creating a device node is not permitted here";
}

// The third argument of MoveFileNoReplace is a callback run during the cross-file-system move. If
// the file under the source name is no longer the one that was copied, the move must fail, keep
// both source files, and leave nothing at the target.
TEST(FileOperations, MoveAcrossFileSystemsKeepsAnOriginalReplacedDuringTheCopy) {
    ScratchFolder src;
    ScratchFolder dst("/dev/shm");
    if (!OnAnotherFileSystem(src.path, dst.path))
        GTEST_SKIP() << "needs a writable /dev/shm on another file system than the temp folder";
    WriteBytes(src / "a.jpg", "copied");
    fs::create_directory(src.path / "aside");

    // Another program puts a new file under the name while the copy is made.
    EXPECT_FALSE(MoveFileNoReplace(src / "a.jpg", dst / "a.jpg", [&] {
        // Moves the original aside within the same folder and writes a new file under its old
        // name, as another program might.
        fs::rename(src.path / "a.jpg", src.path / "aside" / "a.jpg");
        WriteBytes(src / "a.jpg", "replacement");
    }));
    EXPECT_EQ(ReadBytes(src / "a.jpg"), "replacement");
    EXPECT_EQ(ReadBytes(src.path / "aside" / "a.jpg"), "copied");
    EXPECT_TRUE(NamesIn(dst.path).empty());

    // Unchanged, the same move goes through.
    bool told = false;
    // With no change the callback still runs and the move completes, taking the file that is now
    // under the name.
    EXPECT_TRUE(MoveFileNoReplace(src / "a.jpg", dst / "a.jpg", [&] { told = true; }));
    EXPECT_TRUE(told);
    EXPECT_FALSE(fs::exists(src.path / "a.jpg"));
    EXPECT_EQ(ReadBytes(dst / "a.jpg"), "replacement");
}

// Delete removes a regular file once; a second delete of the same name and a delete of a folder
// both fail, and the folder stays.
TEST(FileOperations, DeleteRemovesFilesOnly) {
    ScratchFolder dir;
    WriteBytes(dir / "a.jpg", "a");
    fs::create_directory(dir.path / "folder.jpg");

    EXPECT_TRUE(DeleteFileFinally(dir / "a.jpg"));
    EXPECT_FALSE(fs::exists(dir.path / "a.jpg"));
    EXPECT_FALSE(DeleteFileFinally(dir / "a.jpg"));
    EXPECT_FALSE(DeleteFileFinally(dir / "folder.jpg"));
    EXPECT_TRUE(fs::is_directory(dir.path / "folder.jpg"));
}

TEST(FileOperations, FolderCreationMakesParentsAndRefusesWhatCannotBe) {
    ScratchFolder dir;
    WriteBytes(dir / "plain-file", "x");

    // Two new folder levels, with spaces in the names, so the parents must be made as well.
    const std::string nested = dir / "new one/and inside";
    EXPECT_FALSE(IsFullFolderPath(nested));
    EXPECT_TRUE(CreateFolderWithParents(nested));
    EXPECT_TRUE(IsFullFolderPath(nested));
    EXPECT_TRUE(CreateFolderWithParents(nested + "/"));  // already there

    // Fails when one part of the path is a regular file, for a relative path, and for an empty
    // path.
    EXPECT_FALSE(CreateFolderWithParents(dir / "plain-file/below"));
    EXPECT_FALSE(CreateFolderWithParents("relative/folder"));
    // Checks that the refused relative path made nothing under the current working directory.
    EXPECT_FALSE(fs::exists("relative"));
    EXPECT_FALSE(CreateFolderWithParents(""));
    EXPECT_FALSE(IsFullFolderPath(dir / "plain-file"));

    // A slash is added only when there is none at the end.
    EXPECT_EQ(WithTrailingSlash("/a/b"), "/a/b/");
    EXPECT_EQ(WithTrailingSlash("/a/b/"), "/a/b/");
}

// Space, plus and percent are percent-encoded, and so is each byte of a UTF-8 character, in
// upper-case hex; "/", "~", "_", "-" and "." are left as they are.
TEST(Trash, InfoPathIsPercentEncoded) {
    EXPECT_EQ(TrashInfoPathEncode("/home/u/My Pics/a+b%.jpg"), "/home/u/My%20Pics/a%2Bb%25.jpg");
    EXPECT_EQ(TrashInfoPathEncode("/x/\xC3\xA9t\xC3\xA9~_-.jpg"), "/x/%C3%A9t%C3%A9~_-.jpg");
}

// Trashing the same path twice must give two distinct stored names, each with a matching info
// file. The Trash folder must have mode 0700, and each info file must hold the encoded original
// path and a DeletionDate in the form YYYY-MM-DDThh:mm:ss. Folders and missing files are refused.
TEST(Trash, FilesGoToTheHomeTrashWithReadableInfoEntries) {
    ScratchFolder data, pics;
    const char* old = std::getenv("XDG_DATA_HOME");
    const std::string saved = old ? old : "";
    ::setenv("XDG_DATA_HOME", data.path.c_str(), 1);
    fs::create_directory(pics.path / "My Pics");
    const std::string file = pics / "My Pics/Sun set.jpg";

    WriteBytes(file, "first");
    ASSERT_TRUE(MoveToTrash(file));
    EXPECT_FALSE(fs::exists(file));
    WriteBytes(file, "second");
    ASSERT_TRUE(MoveToTrash(file));
    fs::create_directory(pics.path / "folder.jpg");
    EXPECT_FALSE(MoveToTrash(pics / "folder.jpg"));
    EXPECT_FALSE(MoveToTrash(pics / "missing.jpg"));

    // The old XDG_DATA_HOME is put back before the checks below, which only read files under the
    // scratch folder.
    if (old)
        ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");

    const fs::path trash = data.path / "Trash";
    const auto files = NamesIn(trash / "files");
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(NamesIn(trash / "info"),
              (std::vector<std::string>{files[0] + ".trashinfo", files[1] + ".trashinfo"}));
    EXPECT_EQ(fs::status(trash).permissions() & fs::perms::all, fs::perms::owner_all);

    // The expected Path starts from the canonical folder, so a recorded path has any symbolic
    // links in the temporary folder resolved.
    const std::string encoded =
        TrashInfoPathEncode(fs::canonical(pics.path).string() + "/My Pics/Sun set.jpg");
    const std::regex entry(
        "\\[Trash Info\\]\nPath=(.*)\nDeletionDate="
        "\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\n");
    std::vector<std::string> contents;
    for (const auto& name : files) {
        std::smatch match;
        const std::string info = ReadBytes(trash / "info" / (name + ".trashinfo"));
        ASSERT_TRUE(std::regex_match(info, match, entry)) << info;
        EXPECT_EQ(match[1].str(), encoded);
        contents.push_back(ReadBytes(trash / "files" / name));
    }
    // Sorted, because the stored names do not show which of the two was trashed first.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first", "second"}));
}

// Names close to or at the 255-byte limit: two identical 250-byte names, a 251-byte name made
// mostly of two-byte characters, and 255 bytes with no extension. Each must still be trashed under
// a stored name short enough for its ".trashinfo" file, unique, and with the full original path
// recorded in the info file.
TEST(Trash, LongNamesGoUnderAShortenedUniqueNameWithTheFullPathRecorded) {
    ScratchFolder data, pics;
    const char* old = std::getenv("XDG_DATA_HOME");
    const std::string saved = old ? old : "";
    ::setenv("XDG_DATA_HOME", data.path.c_str(), 1);
    std::string accents;  // two-byte characters: a cut may fall inside one
    while (accents.size() < 246) accents += "\xC3\xA9";
    const std::vector<std::string> names = {std::string(246, 'n') + ".jpg",
                                            std::string(246, 'n') + ".jpg", "x" + accents + ".bmp",
                                            std::string(255, 'z')};
    std::vector<bool> moved;
    for (const std::string& name : names) {
        // The last 8 bytes of the name serve as the file's contents.
        WriteBytes(pics / name, name.substr(name.size() - 8));
        moved.push_back(MoveToTrash(pics / name));
    }
    if (old)
        ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");

    EXPECT_EQ(moved, std::vector<bool>(names.size(), true));
    EXPECT_TRUE(NamesIn(pics.path).empty());
    const fs::path trash = data.path / "Trash";
    const auto files = NamesIn(trash / "files");
    ASSERT_EQ(files.size(), names.size());
    std::vector<std::string> recorded;
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        EXPECT_LE(file.size() + std::strlen(".trashinfo"), 255u);
        // Never cut inside a character.
        EXPECT_NE(static_cast<unsigned char>(file.back()) & 0xC0, 0x80);
        const std::string info = ReadBytes(trash / "info" / (file + ".trashinfo"));
        // Adds 5 to skip "Path=" and reads up to the end of that line.
        const auto start = info.find("Path=") + 5;
        recorded.push_back(info.substr(start, info.find('\n', start) - start));
        // The extension stays, so the file still opens as what it is.
        if (file[0] == 'n') {
            EXPECT_EQ(fs::path(file).extension(), ".jpg");
        }
    }
    std::vector<std::string> expected;
    for (const std::string& name : names)
        expected.push_back(TrashInfoPathEncode(fs::canonical(pics.path).string() + "/" + name));
    std::sort(recorded.begin(), recorded.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(recorded, expected);
}
