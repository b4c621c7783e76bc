/*
 * Tests reading and writing picture files. InspectImage reports the kind, size and colour text for
 * a requested colour depth, LoadImageAsBitmap and LoadPictureFile decode into a Bitmap, and
 * SavePictureAsBitmap and SavePictureAsJpeg write one out. Samples come from the PAPYRA_TESTDATA
 * folder; scratch files go into a per-test folder. Failures are expected as PapyraError with the
 * target bitmap, or the old file, left as it was, which the Marker bitmap is used to check.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/Error.h"
#include "platform/ImageFile.h"

using namespace papyra;
namespace fs = std::filesystem;

namespace {

// The sample folder, given as a macro when building.
const std::string kData = PAPYRA_TESTDATA;

class ImageFileTest : public ::testing::Test {
  protected:
    // The process ID and test name in the folder name keep tests from sharing files, even across
    // runs at the same time.
    void SetUp() override {
        mFolder = fs::temp_directory_path() /
                  ("papyra-imagefile-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(mFolder);
    }
    void TearDown() override { fs::remove_all(mFolder); }

    std::string path(const std::string& name) const { return (mFolder / name).string(); }
    // copy_file with default options throws if the name already exists; copying under a new name
    // tests how the readers choose by name.
    std::string copy(const std::string& from, const std::string& name) const {
        fs::copy_file(from, path(name));
        return path(name);
    }
    std::string text(const std::string& name) const {
        std::ofstream(path(name)) << "This is not an image.\n";
        return path(name);
    }

    fs::path mFolder;
};

// One byte set to 42 makes this differ from a newly made bitmap, so comparing against a new Marker
// shows that a failed call wrote nothing.
Bitmap Marker() {
    Bitmap b(3, 2, PixelFormat::Bpp24);
    b.row(0)[0] = 42;
    return b;
}

}  // namespace

TEST_F(ImageFileTest, InspectReportsKindSizeAndColourText) {
    struct Case {
        std::string file;
        int depth;
        ImageInfo expected;
    };
    const std::string suite = kData + "/bmpsuite/";
    const std::string jpeg = kData + "/jpeg/";
    // The depth changes only the colour text here: the same JPEG reads as "Truecolor" at 32 and
    // "256 colors" at 8, and a grey JPEG is still "Truecolor". A truncated JPEG still reports its
    // full size.
    const Case cases[] = {
        {suite + "g/pal1.bmp", 24, {kImageBitmap, 127, 64, "2 colors"}},
        {suite + "g/pal4.bmp", 24, {kImageBitmap, 127, 64, "16 colors"}},
        {suite + "g/pal8.bmp", 8, {kImageBitmap, 127, 64, "256 colors"}},
        {suite + "g/rgb16.bmp", 24, {kImageBitmap, 127, 64, "Highcolor"}},
        {suite + "g/rgb16-565.bmp", 24, {kImageBitmap, 127, 64, "Highcolor"}},
        {suite + "g/rgb24.bmp", 24, {kImageBitmap, 127, 64, "Truecolor"}},
        {suite + "g/rgb32.bmp", 24, {kImageBitmap, 127, 64, "Truecolor"}},
        {jpeg + "gray_320x240.jpg", 32, {kImageJpeg, 320, 240, "Truecolor"}},
        {jpeg + "baseline_420_320x240.jpg", 32, {kImageJpeg, 320, 240, "Truecolor"}},
        {jpeg + "baseline_420_320x240.jpg", 8, {kImageJpeg, 320, 240, "256 colors"}},
        {jpeg + "exif_orientation_6.jpg", 24, {kImageJpeg, 64, 32, "Truecolor"}},
        {jpeg + "truncated_50pct.jpg", 24, {kImageJpeg, 320, 240, "Truecolor"}},
        // Kind 0 never opens the file.
        {path("absent.gif"), 24, {kImageNone, 0, 0, "Unknown"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const ImageInfo info = InspectImage(c.file, c.depth);
        EXPECT_EQ(info.kind, c.expected.kind);
        EXPECT_EQ(info.width, c.expected.width);
        EXPECT_EQ(info.height, c.expected.height);
        EXPECT_EQ(info.colors, c.expected.colors);
    }
    // Without a depth, a JPEG reports "Truecolor".
    EXPECT_EQ(InspectImage(kData + "/jpeg/gray_320x240.jpg").colors, "Truecolor");
}

// Missing files, text under a picture name, and a JPEG declaring 60000x60000 must all throw from
// both calls, leaving the bitmap untouched.
TEST_F(ImageFileTest, InspectAndLoadRaiseForUnreadableFiles) {
    for (const std::string& file :
         {path("missing.bmp"), path("missing.jpg"), text("notes.bmp"), text("notes.jpg"),
          kData + "/jpeg/huge_declared_60000x60000.jpg"}) {
        SCOPED_TRACE(file);
        EXPECT_THROW(InspectImage(file), PapyraError);
        Bitmap bitmap = Marker();
        EXPECT_THROW(LoadImageAsBitmap(file, bitmap), PapyraError);
        EXPECT_TRUE(bitmap == Marker());  // untouched
    }
}

// A folder and FIFOs named like pictures must throw at once; opening a FIFO for reading with no
// writer would block.
TEST_F(ImageFileTest, FoldersAndPipesWithImageNamesAreRefusedWithoutWaiting) {
    fs::create_directory(path("folder.bmp"));
    ASSERT_EQ(::mkfifo(path("pipe.jpg").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo(path("pipe.bmp").c_str(), 0600), 0);
    for (const char* name : {"folder.bmp", "pipe.jpg", "pipe.bmp"}) {
        EXPECT_THROW(InspectImage(path(name)), PapyraError) << name;
        Bitmap bitmap;
        EXPECT_THROW(LoadImageAsBitmap(path(name), bitmap), PapyraError) << name;
    }
}

// A ".png" name loads nothing and throws nothing, so the bitmap is unchanged. A 4-bit BMP stays
// 4-bit, and a JPEG loads as 24-bit, or 8-bit when asked for depth 8.
TEST_F(ImageFileTest, LoadImageAsBitmapByKind) {
    Bitmap bitmap = Marker();
    LoadImageAsBitmap(path("picture.png"), bitmap);
    EXPECT_TRUE(bitmap == Marker());

    LoadImageAsBitmap(kData + "/bmpsuite/g/pal4.bmp", bitmap);
    EXPECT_EQ(bitmap.format(), PixelFormat::Bpp4);
    EXPECT_EQ(bitmap.width(), 127);

    LoadImageAsBitmap(kData + "/jpeg/baseline_420_320x240.jpg", bitmap);
    EXPECT_EQ(bitmap.format(), PixelFormat::Bpp24);
    EXPECT_EQ(bitmap.width(), 320);
    LoadImageAsBitmap(kData + "/jpeg/baseline_420_320x240.jpg", bitmap, 8);
    EXPECT_EQ(bitmap.format(), PixelFormat::Bpp8);
}

// Only a ".bmp" name, in any letter case, goes to the bitmap reader; every other name is read as
// JPEG.
TEST_F(ImageFileTest, LoadPictureFileReadsEveryOtherNameAsJpeg) {
    Bitmap picture;
    LoadPictureFile(copy(kData + "/jpeg/tiny_1x1.jpg", "photo.dat"), picture);
    EXPECT_EQ(picture.width(), 1);
    EXPECT_EQ(picture.format(), PixelFormat::Bpp24);

    // A bitmap under another name goes to the JPEG reader and fails there.
    picture = Marker();
    const std::string renamed = copy(kData + "/bmpsuite/g/rgb24.bmp", "rgb24.jpg");
    EXPECT_THROW(LoadPictureFile(renamed, picture), PapyraError);
    EXPECT_TRUE(picture == Marker());
    EXPECT_THROW(LoadPictureFile(text("notes.BMP"), picture), PapyraError);
    EXPECT_TRUE(picture == Marker());

    LoadPictureFile(copy(kData + "/bmpsuite/g/pal8.bmp", "PAL8.BMP"), picture);
    EXPECT_EQ(picture.format(), PixelFormat::Bpp8);
}

// Saving replaces an existing file. A BMP round trip must equal the picture exactly; a JPEG comes
// back as 24-bit at the same size.
TEST_F(ImageFileTest, SavesReplaceTheFileAndReadBack) {
    Bitmap picture;
    LoadPictureFile(kData + "/bmpsuite/g/pal8.bmp", picture);
    const std::string bmp = text("out.bmp");  // an existing file is replaced
    SavePictureAsBitmap(picture, bmp);
    Bitmap back;
    LoadPictureFile(bmp, back);
    EXPECT_TRUE(back == picture);

    const std::string jpg = text("out.jpg");
    SavePictureAsJpeg(picture, jpg);
    LoadPictureFile(jpg, back);
    EXPECT_EQ(back.format(), PixelFormat::Bpp24);
    EXPECT_EQ(back.width(), picture.width());
    EXPECT_EQ(back.height(), picture.height());

    // Nothing but the two results is left in the folder (no temporary files).
    int files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(mFolder)) ++files;
    EXPECT_EQ(files, 2);
}

// Saves into a missing folder throw, and so does saving an empty Bitmap, which leaves the old
// file's text in place.
TEST_F(ImageFileTest, FailedSavesRaiseAndKeepTheOldFile) {
    const Bitmap picture = Marker();
    EXPECT_THROW(SavePictureAsBitmap(picture, path("no/such/folder/out.bmp")), PapyraError);
    EXPECT_THROW(SavePictureAsJpeg(picture, path("no/such/folder/out.jpg")), PapyraError);
    const std::string old = text("keep.bmp");
    EXPECT_THROW(SavePictureAsBitmap(Bitmap(), old), PapyraError);
    std::ifstream in(old);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "This is not an image.");
}
