/*
 * Checks how a library row is built or refreshed from a picture file. NewEntryFromFile fills a
 * fresh LibraryEntry, and RefreshEntryFromFile rewrites an existing one and reports whether the
 * file could be read. Both take their grouping rules from the display part of the default
 * settings. Each case first writes its pictures into its own temporary folder, then compares
 * caption, cells and icon.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "common/RefreshEntry.h"
#include "platform/Bitmap.h"
#include "platform/ImageFile.h"

using namespace papyra;
namespace fs = std::filesystem;

namespace {

class RefreshEntryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Each case its own folder: CTest runs the cases side by side.
        mFolder = (fs::path(testing::TempDir()) /
                   ("refresh-" +
                    std::string(testing::UnitTest::GetInstance()->current_test_info()->name())))
                      .string() +
                  "/";
        // Clearing first means files from an earlier run cannot make a file that should be missing
        // look present.
        fs::remove_all(mFolder);
        fs::create_directories(mFolder);
        DefaultSettings(mSettings);
    }

    std::string mFolder;
    TSettingsData mSettings{};
};

}  // namespace

TEST_F(RefreshEntryTest, NewEntryDescribesTheFileWithAutomaticChoices) {
    SavePictureAsBitmap(Bitmap(800, 600), mFolder + "Wide.bmp");
    Bitmap grey(16, 12, PixelFormat::Bpp8);
    grey.palette().resize(256);
    SavePictureAsJpeg(grey, mFolder + "small.JPG");

    bool readable = false;
    const LibraryEntry wide = NewEntryFromFile(mFolder + "Wide.bmp", mSettings.Display, &readable);
    EXPECT_TRUE(readable);
    EXPECT_EQ(wide.caption, "Wide.bmp");
    // Cells in order: dimensions, grouping, colour depth, two choices left at Auto, then the
    // folder with its trailing slash, which fullPath joins to the caption.
    EXPECT_EQ(wide.cells, (std::array<std::string, kLibraryCellCount>{
                              "800*600", "Large", "Truecolor", "Auto", "Auto", mFolder}));
    EXPECT_EQ(wide.icon, kImageBitmap);

    const LibraryEntry small = NewEntryFromFile(mFolder + "small.JPG", mSettings.Display);
    EXPECT_EQ(small.cells[kCellDimensions], "16*12");
    EXPECT_EQ(small.cells[kCellGrouping], "Small");
    EXPECT_EQ(small.icon, kImageJpeg);
    EXPECT_EQ(small.fullPath(), mFolder + "small.JPG");
}

TEST_F(RefreshEntryTest, UnreadableFileKeepsTheRowsOwnChoices) {
    std::ofstream(mFolder + "broken.jpg") << "not a JPEG";
    // Missing, corrupt, and of no image kind (inspected without opening: readable).
    for (const char* name : {"gone.bmp", "broken.jpg", "notes.txt"}) {
        LibraryEntry row;
        row.caption = "old.bmp";
        row.cells = {"1024*768", "Large", "256 colors", "(Append) Hello", "Tiled", "/elsewhere/"};
        row.icon = kImageBitmap;
        const bool readable = RefreshEntryFromFile(mFolder + name, row, mSettings.Display);
        // Only the file of no image kind counts as readable. All three still get the new caption
        // and folder, lose size, grouping, colour and icon, and keep the inscription and the
        // fourth cell.
        EXPECT_EQ(readable, std::string(name) == "notes.txt") << name;
        EXPECT_EQ(row.caption, name);
        EXPECT_EQ(row.cells, (std::array<std::string, kLibraryCellCount>{
                                 "0*0", "N/A", "Unknown", "(Append) Hello", "Tiled", mFolder}))
            << name;
        EXPECT_EQ(row.icon, 0) << name;
    }
}

TEST_F(RefreshEntryTest, RefreshPicksUpAFileThatChangedAndRegroupsByTheRules) {
    const std::string path = mFolder + "photo.bmp";
    // The file does not exist yet, so the row starts at 0*0 and the refresh below must pick up the
    // picture saved afterwards.
    LibraryEntry row = NewEntryFromFile(path, mSettings.Display);
    EXPECT_EQ(row.cells[kCellDimensions], "0*0");
    row.cells[kCellInscription] = "Mine";

    SavePictureAsBitmap(Bitmap(639, 2000), path);
    EXPECT_TRUE(RefreshEntryFromFile(path, row, mSettings.Display));
    EXPECT_EQ(row.cells[kCellDimensions], "639*2000");
    EXPECT_EQ(row.cells[kCellGrouping], "Small");
    EXPECT_EQ(row.cells[kCellInscription], "Mine");
    EXPECT_EQ(row.icon, kImageBitmap);

    // The same 639*2000 picture is grouped Small by default and Large once BothDimensions is off,
    // so a refresh regroups by the current rules rather than keeping the old cell.
    mSettings.Display.BothDimensions = false;
    EXPECT_TRUE(RefreshEntryFromFile(path, row, mSettings.Display));
    EXPECT_EQ(row.cells[kCellGrouping], "Large");
}
