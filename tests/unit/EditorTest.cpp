// The editor's commands behind a fake window: files, state, flips, rotation
// and the way dialogs hand the picture back.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <deque>
#include <fstream>
#include <iterator>

#include "EffectTestSupport.h"
#include "common/gui/MessageCatalogue.h"
#include "effects/EffectTable.h"
#include "pixtool/Editor.h"
#include "pixtool/FilterPreview.h"
#include "platform/ImageFile.h"
#include "platform/ImageKind.h"
#include "tests/fakes/FakeServices.h"

namespace papyra::editor {
namespace {

using test::RandomPicture;

// Reads the whole file as raw bytes, so a test can compare a file's contents before and after a
// save; if the file cannot be opened, the result is an empty string.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Plays the window's part without a user: the file dialogs return whatever openChoice and
// saveChoice hold, and each dialog request is recorded. The acceptDialogs flag decides whether the
// filter and RGB dialogs end as accepted or cancelled.
class FakeHost : public EditorHost {
  public:
    std::optional<std::string> chooseFileToOpen() override { return openChoice; }
    // Records the kind asked for, so a test can check which save dialog the editor requested. An
    // empty saveChoice acts as a cancelled dialog.
    std::optional<std::string> chooseFileToSave(SaveKind kind) override {
        saveKinds.push_back(kind);
        return saveChoice;
    }
    // Drives a real FilterPreview through two slider positions, so the image holds preview pixels
    // when the dialog closes. On accept, the effect at 70 stays and no bitmap comes back. On
    // cancel, the preview's saved bitmap is handed back, and test ACancelledFilter… expects every
    // pixel restored from it.
    PreviewDialogResult runFilterDialog(const EffectInfo& effect, TProEffectImage& image) override {
        filterNumbers.push_back(effect.number);
        // The user drags the slider to 40, then 70, and closes the dialog.
        FilterPreview preview(image, effect.number, [] {});
        preview.shown(1);
        preview.positionChanged(40, true);
        preview.runPending();
        preview.positionChanged(70, true);
        preview.runPending();
        if (acceptDialogs) {
            preview.accept(70);
            return {true, {}};
        }
        return {false, preview.takeSavedBitmap()};
    }
    // Copies the picture, then changes one byte of the 24-bit version, so the image visibly
    // differs from the start. Cancel hands the copy back for the editor to restore; accept returns
    // an empty bitmap and leaves the change in place.
    PreviewDialogResult runRgbDialog(TProEffectImage& image) override {
        Bitmap saved = image.picture();
        image.picture().convertTo24();
        image.picture().row(0)[0] ^= 0xFF;  // a preview
        return {acceptDialogs, acceptDialogs ? Bitmap() : std::move(saved)};
    }
    // Only counts calls, which lets the no-file test prove the crop dialog never opened.
    void runCropDialog(TProEffectImage&) override { ++cropDialogs; }

    std::optional<std::string> openChoice;
    std::optional<std::string> saveChoice;
    std::vector<SaveKind> saveKinds;
    std::vector<int> filterNumbers;
    // False until a test sets it, so every dialog counts as cancelled by default.
    bool acceptDialogs = false;
    int cropDialogs = 0;
};

// Each test gets its own temporary folder, host, message presenter and image. The editor edits
// mImage in place, so tests read pixels straight from it.
class EditorTest : public ::testing::Test {
  protected:
    // Stops the test at once if the temporary folder could not be made, because every file the
    // tests write lives in it.
    void SetUp() override { ASSERT_TRUE(mTemp.isValid()); }
    std::string path(const char* name) const { return mTemp.filePath(name).toStdString(); }
    // A 640x480 JPEG of our own.
    std::string makeJpeg(const char* name) {
        const std::string file = path(name);
        SavePictureAsJpeg(RandomPicture(640, 480, 7, 12), file);
        return file;
    }
    std::string makeBitmap(const char* name, const Bitmap& picture) {
        const std::string file = path(name);
        SavePictureAsBitmap(picture, file);
        return file;
    }

    QTemporaryDir mTemp;
    FakeHost mHost;
    FakeMessagePresenter mMessages;
    TProEffectImage mImage;
    // Declared last because members are built in declaration order. The host, presenter and image
    // it is given must exist before it.
    Editor mEditor{mHost, mMessages, mImage};
};

// Three cases: no arguments, an empty argument, and an argument holding only two quote marks,
// which is empty once its quotes are stripped. All must give the no-file texts and no message box.
TEST_F(EditorTest, StartsWithoutAFileWhenTheFirstArgumentIsMissingOrEmpty) {
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{}, std::vector<std::string>{""},
          std::vector<std::string>{"\"\""}}) {
        // A fresh editor for each case, so no open file carries over from the previous one.
        Editor editor(mHost, mMessages, mImage);
        editor.start(arguments);
        const EditorState state = editor.state();
        EXPECT_FALSE(state.fileOpen);
        EXPECT_EQ(state.fileText, "No image file opened");
        EXPECT_EQ(state.dimensionText, "Unknown dimension");
    }
    EXPECT_TRUE(mMessages.boxes.empty());
}

TEST_F(EditorTest, StartOpensTheFirstArgumentWithoutItsQuotes) {
    const std::string file = makeJpeg("a photo.jpg");
    // The path contains a space, so a match shows the surrounding quotes were removed rather than
    // the name being split. The second argument plays no part.
    mEditor.start({"\"" + file + "\"", "ignored"});
    EXPECT_EQ(mEditor.state().fileText, file);
    EXPECT_EQ(mEditor.state().dimensionText, "640*480");
    EXPECT_TRUE(mEditor.state().fileOpen);
}

// Each case first opens a good JPEG, so the checks show that a failed load also drops the open
// file and empties the picture. A nonexistent .jpeg still gives the JPEG message.
TEST_F(EditorTest, AFileThatDoesNotLoadGivesItsReadersMessageAndTheNoFileState) {
    std::ofstream(path("broken.jpg")) << "not a JPEG at all";
    std::ofstream(path("broken.bmp")) << "not a bitmap at all";
    const struct {
        std::string file;
        EditorMessage message;
    } cases[] = {{path("broken.jpg"), EditorMessage::InvalidJpeg},
                 {path("broken.bmp"), EditorMessage::InvalidBitmap},
                 {path("missing.jpeg"), EditorMessage::InvalidJpeg}};
    for (const auto& c : cases) {
        // Cleared per case, so the size check counts only this case's message.
        mMessages.boxes.clear();
        mEditor.start({makeJpeg("good.jpg")});
        ASSERT_TRUE(mEditor.state().fileOpen);
        mEditor.start({c.file});
        ASSERT_EQ(mMessages.boxes.size(), 1u) << c.file;
        EXPECT_EQ(mMessages.boxes[0], EditorMessageOf(c.message)) << c.file;
        EXPECT_FALSE(mEditor.state().fileOpen);
        EXPECT_TRUE(mImage.picture().empty());
    }
}

TEST_F(EditorTest, OpenTakesTheChosenFileAndACancelledChoiceChangesNothing) {
    // A JPEG under another extension is read as JPEG.
    const std::string file = makeJpeg("photo.dat");
    mHost.openChoice = file;
    mEditor.open();
    EXPECT_EQ(mEditor.imageFile(), file);
    EXPECT_EQ(mImage.picture().width(), 640);

    // A cancelled choice leaves both the file name and the loaded picture as they were.
    mHost.openChoice.reset();
    mEditor.open();
    EXPECT_EQ(mEditor.imageFile(), file);
    EXPECT_EQ(mImage.picture().width(), 640);
}

TEST_F(EditorTest, RotateTurnsTheDimensionsAndAFailureShowsMessageZero) {
    mEditor.start({makeJpeg("photo.jpg")});
    mEditor.rotate();
    // The dimension text is width*height, so rotating 640*480 swaps it to 480*640.
    EXPECT_EQ(mEditor.state().dimensionText, "480*640");
    EXPECT_TRUE(mMessages.boxes.empty());

    // This test expects rotate to fail on a 3x2 picture in the Custom pixel format. It must show
    // exactly one RotateFailed box and leave the pixels untouched.
    mImage.setPicture(Bitmap(3, 2, PixelFormat::Custom));
    const Bitmap before = mImage.picture();
    mEditor.rotate();
    ASSERT_EQ(mMessages.boxes.size(), 1u);
    EXPECT_EQ(mMessages.boxes[0], EditorMessageOf(EditorMessage::RotateFailed));
    EXPECT_EQ(mImage.picture(), before);
}

TEST_F(EditorTest, SaveAsksFirstAndWritesOnlyOnYesInTheFormatOfTheName) {
    const std::string jpeg = makeJpeg("photo.jpeg");
    const std::string original = ReadAll(jpeg);
    mEditor.start({jpeg});
    mEditor.flipHorizontally();

    // Answering No to the confirmation must leave the file byte for byte as it was.
    mMessages.answers = {kIdNo};
    mEditor.save();
    ASSERT_EQ(mMessages.boxes.size(), 1u);
    EXPECT_EQ(mMessages.boxes[0], EditorMessageOf(EditorMessage::ConfirmSave));
    EXPECT_EQ(ReadAll(jpeg), original);

    // The checks cover only the outcome: the file changed, still begins as a JPEG does, and still
    // reads as 640 wide after the horizontal flip.
    mMessages.answers = {kIdYes, kIdYes};
    mEditor.save();
    EXPECT_NE(ReadAll(jpeg), original);
    EXPECT_EQ(ReadAll(jpeg).substr(0, 2), "\xFF\xD8");
    EXPECT_EQ(InspectImage(jpeg).width, 640);

    const Bitmap picture = RandomPicture(5, 3, 1);
    const std::string bmp = makeBitmap("small.bmp", picture);
    // Loading the saved bitmap back must equal the flipped picture in memory and differ from the
    // original, which shows the flip reached the file in bitmap form.
    mEditor.start({bmp});
    mEditor.flipVertically();
    mEditor.save();
    Bitmap written;
    LoadPictureFile(bmp, written);
    EXPECT_EQ(written, mImage.picture());
    EXPECT_NE(written, picture);
    EXPECT_EQ(ReadAll(bmp).substr(0, 2), "BM");
}

TEST_F(EditorTest, SaveAsBitmapAfterAJpegMovesToTheNewFileAndLaterSavesWriteABitmap) {
    mEditor.start({makeJpeg("photo.jpg")});
    const std::string bmp = path("copy.bmp");
    mHost.saveChoice = bmp;
    // The host must be asked for a bitmap save; the editor then adopts the new name and writes a
    // bitmap there without any message.
    mEditor.saveAs(SaveKind::Bitmap);
    EXPECT_EQ(mHost.saveKinds, std::vector<SaveKind>{SaveKind::Bitmap});
    EXPECT_EQ(mEditor.state().fileText, bmp);
    EXPECT_EQ(InspectImage(bmp).kind, kImageBitmap);
    EXPECT_TRUE(mMessages.boxes.empty());

    // After the rotation, a plain save goes to the adopted .bmp file and stays a bitmap, now 480
    // wide.
    mEditor.rotate();
    mMessages.answers = {kIdYes};
    mEditor.save();
    EXPECT_EQ(InspectImage(bmp).kind, kImageBitmap);
    EXPECT_EQ(InspectImage(bmp).width, 480);
}

TEST_F(EditorTest, AFailedSaveShowsMessageFourAndKeepsTheNewName) {
    mEditor.start({makeJpeg("photo.jpg")});
    // The folder does not exist, so writing here fails.
    const std::string unreachable = path("no-such-folder/out.jpg");
    mHost.saveChoice = unreachable;
    mEditor.saveAs(SaveKind::Jpeg);
    ASSERT_EQ(mMessages.boxes.size(), 1u);
    EXPECT_EQ(mMessages.boxes[0], EditorMessageOf(EditorMessage::SaveFailed, unreachable));
    // Even after the failure the editor keeps the new name, and the picture in memory is
    // unchanged.
    EXPECT_EQ(mEditor.imageFile(), unreachable);
    EXPECT_EQ(mImage.picture().width(), 640);

    // A cancelled Save As leaves the name from the failed attempt in place.
    mHost.saveChoice.reset();
    mEditor.saveAs(SaveKind::Bitmap);
    EXPECT_EQ(mEditor.imageFile(), unreachable);
}

TEST_F(EditorTest, FlippingTwiceGivesTheStartingPictureBack) {
    const Bitmap picture = RandomPicture(7, 5, 3);
    mEditor.start({makeBitmap("p.bmp", picture)});
    const Bitmap start = mImage.picture();
    // Member-function pointers run the same check for both flips. The first call must change the
    // 7x5 picture, and the second must restore it exactly.
    for (void (Editor::*flip)() : {&Editor::flipHorizontally, &Editor::flipVertically}) {
        (mEditor.*flip)();
        EXPECT_NE(mImage.picture(), start);
        (mEditor.*flip)();
        EXPECT_EQ(mImage.picture(), start);
    }
}

TEST_F(EditorTest, ACancelledFilterLeavesEveryPixelAndAnAcceptedOneKeepsTheEffect) {
    mEditor.start({makeJpeg("photo.jpg")});
    const Bitmap start = mImage.picture();
    mEditor.applyFilter("Mosaic");
    // The caption Mosaic reaches the host as effect number 12. Cancelling must restore every
    // pixel.
    EXPECT_EQ(mHost.filterNumbers, std::vector<int>{12});
    EXPECT_EQ(mImage.picture(), start);

    mHost.acceptDialogs = true;
    mEditor.applyFilter("Mosaic");
    TProEffectImage expected;
    // The expected result is effect 12 at 70, the last slider position, applied to a separate
    // image built from the starting picture.
    ApplyEffect(12, 70, expected, start);
    EXPECT_EQ(mImage.picture(), expected.picture());
}

TEST_F(EditorTest, AFilterCaptionMustMatchExactly) {
    mEditor.start({makeJpeg("photo.jpg")});
    // Wrong case, a trailing space, "More ...", "-" and empty text all fail the exact match, so no
    // filter dialog opens.
    for (const char* caption : {"mosaic", "Mosaic ", "More ...", "-", ""})
        mEditor.applyFilter(caption);
    EXPECT_TRUE(mHost.filterNumbers.empty());
}

TEST_F(EditorTest, ACancelledRgbDialogRestoresThePicture) {
    mEditor.start({makeJpeg("photo.jpg")});
    const Bitmap start = mImage.picture();
    mEditor.adjustRgb();
    EXPECT_EQ(mImage.picture(), start);
    mHost.acceptDialogs = true;
    mEditor.adjustRgb();
    EXPECT_NE(mImage.picture(), start);
}

// With no file open, every command returns quietly: no message, no dialog, and the picture stays
// empty.
TEST_F(EditorTest, FileCommandsDoNothingWithoutAFile) {
    mEditor.save();
    mEditor.saveAs(SaveKind::Jpeg);
    mEditor.reload();
    mEditor.rotate();
    mEditor.flipHorizontally();
    mEditor.crop();
    mEditor.applyFilter("Invert");
    mEditor.adjustRgb();
    EXPECT_TRUE(mMessages.boxes.empty());
    EXPECT_TRUE(mHost.saveKinds.empty());
    EXPECT_EQ(mHost.cropDialogs, 0);
    EXPECT_TRUE(mHost.filterNumbers.empty());
    EXPECT_TRUE(mImage.picture().empty());
}

TEST_F(EditorTest, ReloadReadsTheFileAgain) {
    mEditor.start({makeJpeg("photo.jpg")});
    const Bitmap start = mImage.picture();
    mEditor.rotate();
    // Reload throws away the unsaved rotation by reading the file again.
    mEditor.reload();
    EXPECT_EQ(mImage.picture(), start);
    // Once the file is deleted, reload falls back to the no-file state with an empty picture.
    std::remove(mEditor.imageFile().c_str());
    mEditor.reload();
    EXPECT_FALSE(mEditor.state().fileOpen);
    EXPECT_TRUE(mImage.picture().empty());
}

}  // namespace
}  // namespace papyra::editor
