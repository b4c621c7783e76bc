/*
 * Tests seeding of a data folder from a shared folder of sample wallpapers. SeedStarterFiles
 * writes the default settings record as Data.cfg, a library file that lists each readable sample
 * by full path, and a marker file, and returns true only when it seeded. The fixture gives each
 * test its own temporary root with an empty data folder and a shared folder; AddSamples adds two
 * readable pictures and two files that must be left out. The tests show the marker blocking a
 * second seeding, user files being kept, an empty or absent sample folder, a failure that is
 * retried, and seeding at start through the program folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/LibraryFile.h"
#include "common/Settings.h"
#include "common/StarterFiles.h"
#include "platform/Bitmap.h"
#include "platform/Error.h"
#include "platform/ImageFile.h"
#include "platform/Paths.h"
#include "tests/TestFiles.h"

using namespace papyra;
namespace fs = std::filesystem;

namespace {

// Expected bytes of Data.cfg: the encoded default settings, copied into a string so they compare
// directly with ReadBytes.
std::string DefaultRecord() {
    TSettingsData settings;
    DefaultSettings(settings);
    const auto record = EncodeSettings(settings);
    return std::string(record.begin(), record.end());
}

// A shared folder with sample wallpapers and an empty data folder.
class StarterFilesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The root is named after the running test, and remove_all clears what an earlier run of
        // that test left, so every test starts from a fresh tree.
        mRoot = fs::path(testing::TempDir()) /
                ("starter-" +
                 std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(mRoot);
        fs::create_directories(mRoot / "shared/wallpapers");
        fs::create_directories(mRoot / "data");
        // Each folder string ends in "/" because the tests build paths by plain concatenation,
        // such as mData + "Data.cfg".
        mShared = (mRoot / "shared").string() + "/";
        mSamples = mShared + kSampleWallpaperFolder;
        mData = (mRoot / "data").string() + "/";
    }

    void AddSamples() {
        // A 16*12 JPEG is expected to be listed as "Truecolor"; the 1-bit bitmap with a two-entry
        // palette below as "2 colors".
        SavePictureAsJpeg(Bitmap(16, 12), mSamples + "Sky.jpg");
        Bitmap twoColours(4, 3, PixelFormat::Bpp1);
        twoColours.palette() = {{0, 0, 0, 0}, {255, 255, 255, 0}};
        SavePictureAsBitmap(twoColours, mSamples + "Lines.bmp");
        // Left out: a sample that cannot be read and a file that is no image.
        WriteBytes(mSamples + "Broken.jpg", "not a JPEG");
        WriteBytes(mSamples + "README.txt", "text");
    }

    // Expected library line for one sample: its full path, "width*height", the colour text, both
    // Auto fields, and a CRLF ending.
    std::string Line(const std::string& name, const std::string& size,
                     const std::string& colours) const {
        return "#FN#" + mSamples + name + "#FN##DM#" + size + "#DM##CL#" + colours +
               "#CL##IN#Auto#IN##DP#Auto#DP#\r\n";
    }

    fs::path mRoot;
    std::string mShared, mSamples, mData;
};

}  // namespace

TEST_F(StarterFilesTest, FirstStartWritesDefaultsAndListsReadableSamplesByFullPath) {
    AddSamples();
    EXPECT_TRUE(SeedStarterFiles(mData, mShared));
    EXPECT_EQ(ReadBytes(mData + "Data.cfg"), DefaultRecord());
    EXPECT_EQ(ReadBytes(mData + "libfile.wlf"),
              Line("Lines.bmp", "4*3", "2 colors") + Line("Sky.jpg", "16*12", "Truecolor"));
    EXPECT_TRUE(fs::exists(mData + kSeededMarkerName));

    // The library reads back as entries pointing at the samples.
    std::vector<LibraryEntry> entries;
    // Rows are gathered into entries; entries[1] is Sky.jpg because the library lists Lines.bmp
    // first.
    VectorLibraryRows rows(entries);
    LoadLibraryFile(mData + "libfile.wlf", TDisplayRules{}, rows);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[1].fullPath(), mSamples + "Sky.jpg");
    EXPECT_EQ(entries[1].icon, kImageJpeg);
}

// The marker stays after seeding, so deleting both seeded files does not bring them back: the
// second call returns false and writes nothing.
TEST_F(StarterFilesTest, SeededFolderIsNotSeededAgainAfterFilesAreDeleted) {
    AddSamples();
    ASSERT_TRUE(SeedStarterFiles(mData, mShared));
    fs::remove(mData + "Data.cfg");
    fs::remove(mData + "libfile.wlf");
    EXPECT_FALSE(SeedStarterFiles(mData, mShared));
    EXPECT_FALSE(fs::exists(mData + "Data.cfg"));
    EXPECT_FALSE(fs::exists(mData + "libfile.wlf"));
}

TEST_F(StarterFilesTest, FolderInUseKeepsItsFilesAndIsMarked) {
    AddSamples();
    // Either file alone marks the folder as in use: it is kept, and only the marker is added, so
    // the folder holds exactly two entries.
    for (const char* present : {"Data.cfg", "libfile.wlf"}) {
        SCOPED_TRACE(present);
        fs::remove_all(mData);
        fs::create_directories(mData);
        WriteBytes(mData + present, "user file");
        EXPECT_FALSE(SeedStarterFiles(mData, mShared));
        EXPECT_EQ(ReadBytes(mData + present), "user file");
        EXPECT_EQ(std::distance(fs::directory_iterator(mData), fs::directory_iterator()), 2);
        EXPECT_TRUE(fs::exists(mData + kSeededMarkerName));
    }
}

// No samples were added, so the sample folder exists but is empty; seeding still succeeds and
// writes an empty library file.
TEST_F(StarterFilesTest, EmptySampleFolderGivesAnEmptyLibrary) {
    EXPECT_TRUE(SeedStarterFiles(mData, mShared));
    EXPECT_EQ(ReadBytes(mData + "Data.cfg"), DefaultRecord());
    EXPECT_TRUE(fs::exists(mData + "libfile.wlf"));
    EXPECT_EQ(ReadBytes(mData + "libfile.wlf"), "");
}

// With the sample folder gone there is nothing to seed: the call returns false and the data folder
// stays empty, with no marker.
TEST_F(StarterFilesTest, NothingShippedLeavesTheDataFolderAlone) {
    fs::remove_all(mSamples);
    EXPECT_FALSE(SeedStarterFiles(mData, mShared));
    EXPECT_TRUE(fs::is_empty(mData));
}

// Seeding into a folder that does not exist raises; no marker is left behind, so once the folder
// exists the next call seeds it.
TEST_F(StarterFilesTest, FailedSeedingIsTriedAgain) {
    AddSamples();
    const std::string missing = mData + "later/";
    EXPECT_THROW(SeedStarterFiles(missing, mShared), PapyraError);
    fs::create_directories(missing);
    EXPECT_TRUE(SeedStarterFiles(missing, mShared));
    EXPECT_EQ(ReadBytes(missing + "Data.cfg"), DefaultRecord());
}

// A program found beside its samples seeds its own writable folder; a program
// copied alone into an empty folder finds nothing to seed.
TEST_F(StarterFilesTest, AtStartSeedsTheProgramFolderOnlyBesideSamples) {
    // The program folder is saved first and restored at the end, so later tests see the original
    // again.
    const std::string original = ProgramFolder();
    AddSamples();
    SetProgramFolder(mShared);
    SeedStarterFilesAtStart();
    EXPECT_EQ(ReadBytes(mShared + "libfile.wlf"),
              Line("Lines.bmp", "4*3", "2 colors") + Line("Sky.jpg", "16*12", "Truecolor"));

    SetProgramFolder(mData);
    SeedStarterFilesAtStart();
    EXPECT_TRUE(fs::is_empty(mData));
    SetProgramFolder(original);
}
