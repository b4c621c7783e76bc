#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/Error.h"
#include "platform/Paths.h"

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

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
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
