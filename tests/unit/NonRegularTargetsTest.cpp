// Every file the suite saves goes through one atomic writer. A device node or
// a FIFO in a file's place, or behind a link of that name, is refused: the
// save fails as any failed save does, and the node stays what it was.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/LibraryFile.h"
#include "common/Settings.h"
#include "platform/Bitmap.h"
#include "platform/Error.h"
#include "platform/ImageFile.h"
#include "platform/Registry.h"

namespace papyra {
namespace {

namespace fs = std::filesystem;

enum class Node { CharDevice, Fifo };

struct Saver {
    const char* name;
    const char* fileName;
    // Saves to `path`; the folder is the registry's config home for the registry.
    std::function<void(const fs::path& folder, const fs::path& path)> save;
};

const std::vector<Saver>& Savers() {
    static const std::vector<Saver> savers{
        {"settings", "Data.cfg",
         [](const fs::path&, const fs::path& path) {
             TSettingsData settings{};
             DefaultSettings(settings);
             SaveSettings(settings, path.string());
         }},
        {"library", "libfile.wlf",
         [](const fs::path&, const fs::path& path) {
             std::vector<LibraryEntry> entries(1);
             entries[0].caption = "a.bmp";
             entries[0].cells[kCellPath] = "/p/";
             VectorLibraryRows rows(entries);
             SaveLibraryFile(path.string(), rows);
         }},
        {"bitmap picture", "picture.bmp",
         [](const fs::path&, const fs::path& path) {
             SavePictureAsBitmap(Bitmap(4, 4), path.string());
         }},
        {"jpeg picture", "picture.jpg",
         [](const fs::path&, const fs::path& path) {
             SavePictureAsJpeg(Bitmap(4, 4), path.string());
         }},
        {"registry", "papyra/registry.ini",
         [](const fs::path& folder, const fs::path&) {
             Registry(folder.string()).writeString("control panel\\desktop", "Wallpaper", "x");
         }},
    };
    return savers;
}

// Makes the node at `path`; false when the system does not let us (mknod of a
// device needs privilege).
bool MakeNode(Node node, const fs::path& path) {
    if (node == Node::Fifo) return ::mkfifo(path.c_str(), 0600) == 0;
    // The numbers of /dev/null: harmless should anything write through it.
    return ::mknod(path.c_str(), S_IFCHR | 0600, ::makedev(1, 3)) == 0;
}

bool IsNode(Node node, const fs::path& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return false;
    return node == Node::Fifo ? S_ISFIFO(st.st_mode) : S_ISCHR(st.st_mode);
}

// Temporary files are hidden: ".NAME.PID.XXXXXX".
std::size_t HiddenEntriesIn(const fs::path& folder) {
    std::size_t count = 0;
    for (const auto& entry : fs::directory_iterator(folder))
        count += entry.path().filename().string().starts_with(".") ? 1 : 0;
    return count;
}

void CheckRefused(Node node) {
    for (const Saver& saver : Savers()) {
        for (const bool behindLink : {false, true}) {
            SCOPED_TRACE(std::string(saver.name) + (behindLink ? " behind a link" : " in place"));
            // One folder per node kind and process: the two tests run in parallel.
            const fs::path root =
                fs::path(testing::TempDir()) /
                ("non-regular-targets-" + std::string(node == Node::Fifo ? "fifo-" : "chr-") +
                 std::to_string(::getpid()));
            fs::remove_all(root);
            const fs::path folder = root / "data";
            const fs::path nodes = root / "nodes";
            const fs::path target = folder / saver.fileName;
            fs::create_directories(target.parent_path());
            fs::create_directories(nodes);
            const fs::path nodePath = behindLink ? nodes / "node" : target;
            if (!MakeNode(node, nodePath)) {
                ASSERT_EQ(errno, EPERM) << "mknod: " << std::strerror(errno);
                GTEST_SKIP() << "creating a device node is not permitted here";
            }
            if (behindLink) fs::create_symlink(nodePath, target);

            EXPECT_THROW(saver.save(folder, target), PapyraError);
            EXPECT_TRUE(IsNode(node, nodePath)) << "the node was replaced";
            if (behindLink) {
                EXPECT_TRUE(fs::is_symlink(fs::symlink_status(target)));
            }
            // No temporary file is left beside the target or the node.
            EXPECT_EQ(HiddenEntriesIn(target.parent_path()), 0u);
            EXPECT_EQ(HiddenEntriesIn(nodes), 0u);
            fs::remove_all(root);
        }
    }
}

TEST(NonRegularTargets, CharacterDeviceIsNeverReplaced) {
    CheckRefused(Node::CharDevice);
}

TEST(NonRegularTargets, FifoIsNeverReplaced) {
    CheckRefused(Node::Fifo);
}

}  // namespace
}  // namespace papyra
