// The behaviour of the editor's dialogs without widgets (filter preview, RGB
// preview, crop selection and its frame), its layout rule and its texts.
#include <gtest/gtest.h>

#include "EffectTestSupport.h"
#include "common/gui/MessageCatalogue.h"
#include "effects/EffectTable.h"
#include "pixtool/CropSelection.h"
#include "pixtool/EditorLayout.h"
#include "pixtool/EditorMessages.h"
#include "pixtool/FileChoice.h"
#include "pixtool/FilterPreview.h"
#include "pixtool/FocusFrame.h"
#include "pixtool/PreviewContinuation.h"
#include "pixtool/RgbPreview.h"

namespace papyra {
namespace {

using test::PalettePicture;
using test::PixelAt;
using test::RandomPicture;

Bitmap Applied(int number, int n, const Bitmap& saved) {
    TProEffectImage image;
    ApplyEffect(number, n, image, saved);
    return image.picture();
}

constexpr int kPosterize = 20;

TEST(FilterPreviewTest, ShowingPreviewsTheFirstPositionEvenWithThePreviewOff) {
    const Bitmap start = RandomPicture(40, 30, 1);
    TProEffectImage image(start);
    FilterPreview preview(image, kPosterize, [] {});
    preview.shown(1);
    EXPECT_EQ(image.picture(), Applied(kPosterize, 1, start));
    EXPECT_NE(image.picture(), start);  // level 3
    EXPECT_EQ(preview.savedBitmap(), start);
}

TEST(FilterPreviewTest, SliderMovesAreCoalescedIntoTheNewestPosition) {
    const Bitmap start = RandomPicture(40, 30, 2);
    TProEffectImage image(start);
    int schedules = 0;
    int changes = 0;
    image.setChangeHandler([&] { ++changes; });
    FilterPreview preview(image, kPosterize, [&] { ++schedules; });
    for (int position : {10, 20, 30, 45}) preview.positionChanged(position, true);
    EXPECT_EQ(schedules, 1);
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(preview.pending());
    preview.runPending();
    EXPECT_EQ(image.picture(), Applied(kPosterize, 45, start));
    EXPECT_FALSE(preview.pending());

    // The next move asks again; a second run without a move computes nothing.
    preview.positionChanged(60, true);
    EXPECT_EQ(schedules, 2);
    preview.runPending();
    const int changesAfter60 = changes;
    preview.runPending();
    EXPECT_EQ(changes, changesAfter60);
    EXPECT_EQ(image.picture(), Applied(kPosterize, 60, start));
}

TEST(FilterPreviewTest, WithThePreviewOffMovesChangeNothingAndOkStillApplies) {
    const Bitmap start = RandomPicture(40, 30, 3);
    TProEffectImage image(start);
    int schedules = 0;
    FilterPreview preview(image, kPosterize, [&] { ++schedules; });
    preview.shown(1);
    preview.previewToggled(false, 1);
    EXPECT_EQ(image.picture(), start);
    preview.positionChanged(80, false);
    EXPECT_EQ(schedules, 0);
    EXPECT_EQ(image.picture(), start);
    preview.previewToggled(true, 80);
    EXPECT_EQ(image.picture(), Applied(kPosterize, 80, start));
    preview.previewToggled(false, 80);
    preview.accept(80);
    EXPECT_EQ(image.picture(), Applied(kPosterize, 80, start));
}

TEST(FilterPreviewTest, OkComputesTheFinalPositionAndDropsAPendingOne) {
    const Bitmap start = RandomPicture(40, 30, 4);
    TProEffectImage image(start);
    FilterPreview preview(image, kPosterize, [] {});
    preview.positionChanged(30, true);
    preview.accept(90);
    EXPECT_FALSE(preview.pending());
    preview.runPending();  // a late timer
    EXPECT_EQ(image.picture(), Applied(kPosterize, 90, start));
}

TEST(PreviewContinuationTest, RepeatedFiltersContinueToExactlyTheFullResult) {
    const Bitmap start = RandomPicture(37, 23, 11, 5);
    for (const int number : {3, 11, 18}) {  // Anti alias, Gaussian blur, Emboss
        for (const auto& [from, to] : {std::pair{1, 2}, {1, 7}, {4, 5}, {9, 30}}) {
            TProEffectImage image(Applied(number, from, start));
            ASSERT_TRUE(ContinuePreview(number, from, to, image)) << number;
            EXPECT_EQ(image.picture(), Applied(number, to, start))
                << number << ": " << from << " to " << to;
        }
    }
}

TEST(PreviewContinuationTest, EverythingElseIsComputedAfresh) {
    const Bitmap start = RandomPicture(9, 7, 12);
    const Bitmap shown = Applied(3, 5, start);
    const struct {
        int number, from, to;
    } refused[] = {{3, 5, 5}, {3, 5, 4}, {3, 0, 5}, {3, 5, 101}, {4, 5, 6},
                   {1, 5, 6}, {13, 5, 6}, {16, 5, 6}, {21, 5, 6}, {-1, 5, 6}};
    for (const auto& c : refused) {
        TProEffectImage image(shown);
        EXPECT_FALSE(ContinuePreview(c.number, c.from, c.to, image)) << c.number;
        EXPECT_EQ(image.picture(), shown);
    }
}

TEST(FilterPreviewTest, DraggingARepeatedFilterBothWaysShowsTheFullResult) {
    const Bitmap start = RandomPicture(31, 17, 13, 6);
    TProEffectImage image(start);
    FilterPreview preview(image, 18, [] {});  // Emboss
    preview.shown(1);
    for (const int position : {3, 8, 8, 20, 6, 2, 12, 1}) {
        preview.positionChanged(position, true);
        preview.runPending();
        ASSERT_EQ(image.picture(), Applied(18, position, start)) << position;
    }
    preview.previewToggled(false, 1);
    preview.previewToggled(true, 9);
    EXPECT_EQ(image.picture(), Applied(18, 9, start));
    preview.accept(15);
    EXPECT_EQ(image.picture(), Applied(18, 15, start));
}

TEST(RgbPreviewTest, PreviewUndoAndApply) {
    const Bitmap start = RandomPicture(20, 10, 5);
    TProEffectImage image(start);
    RgbPreview preview(image);
    preview.offsetsChanged({255, 0, 0}, true);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x) {
            ASSERT_EQ(PixelAt(image.picture(), x, y).r, 255);
            ASSERT_EQ(PixelAt(image.picture(), x, y).g, PixelAt(start, x, y).g);
        }
    preview.offsetsChanged({0, 0, 0}, true);  // Undo
    EXPECT_EQ(image.picture(), start);

    // With the preview cleared the sliders only move; Apply adds the offsets once.
    preview.previewToggled(false, {});
    preview.offsetsChanged({-40, 30, 10}, false);
    EXPECT_EQ(image.picture(), start);
    preview.apply({-40, 30, 10});
    const auto before = PixelAt(start, 3, 4);
    const auto after = PixelAt(image.picture(), 3, 4);
    EXPECT_EQ(after.r, std::max(0, before.r - 40));
    EXPECT_EQ(after.g, std::min(255, before.g + 30));
    EXPECT_EQ(preview.savedBitmap(), start);
}

TEST(FocusFrameTest, DrawingTheFrameTwiceRestoresEveryPixelInEveryFormat) {
    Bitmap oneBit(13, 9, PixelFormat::Bpp1);
    Bitmap fourBit(13, 9, PixelFormat::Bpp4);
    Bitmap sixteen(13, 9, PixelFormat::Bpp16);
    for (Bitmap* b : {&oneBit, &fourBit, &sixteen})
        for (std::size_t i = 0; i < b->byteSize(); ++i)
            b->data()[i] = static_cast<std::uint8_t>(i * 37);
    const EffectRect rects[] = {{2, 1, 11, 8},    {0, 0, 13, 9}, {5, 5, 6, 6},
                                {-4, -4, 20, 20}, {3, 3, 3, 8},  {8, 2, 4, 6}};
    for (const Bitmap& start :
         {RandomPicture(13, 9, 6), PalettePicture(13, 9, 7), oneBit, fourBit, sixteen}) {
        for (const EffectRect& rect : rects) {
            Bitmap picture = start;
            InvertFocusFrame(picture, rect);
            InvertFocusFrame(picture, rect);
            EXPECT_EQ(picture, start) << rect.left << "," << rect.top;
        }
    }
}

TEST(FocusFrameTest, TheFrameIsDottedAlongTheRectanglesInsideEdge) {
    const Bitmap start = test::Uniform(12, 10, {10, 20, 30});
    Bitmap picture = start;
    InvertFocusFrame(picture, {2, 2, 9, 7});
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 12; ++x) {
            const bool onEdge = (x >= 2 && x <= 8 && (y == 2 || y == 6)) ||
                                (y >= 2 && y <= 6 && (x == 2 || x == 8));
            const bool inverted = onEdge && (x + y) % 2 == 0;
            const auto p = PixelAt(picture, x, y);
            EXPECT_EQ(p.b, inverted ? 245 : 10) << x << "," << y;
        }
    // An empty or inverted rectangle draws nothing.
    picture = start;
    InvertFocusFrame(picture, {5, 5, 5, 9});
    InvertFocusFrame(picture, {8, 2, 4, 6});
    EXPECT_EQ(picture, start);
}

TEST(CropSelectionTest, CropsToTheSelectedRectangle) {
    const Bitmap start = RandomPicture(200, 100, 8);
    TProEffectImage image(start);
    CropSelection selection(image);
    selection.selectionChanged({10, 0, 0, 0});
    selection.selectionChanged({10, 20, 0, 0});
    selection.selectionChanged({10, 20, 110, 0});
    selection.selectionChanged({10, 20, 110, 70});
    EXPECT_NE(image.picture(), start);  // the frame shows
    ASSERT_TRUE(selection.crop());
    const Bitmap& cropped = image.picture();
    ASSERT_EQ(cropped.width(), 100);
    ASSERT_EQ(cropped.height(), 50);
    for (const auto& [x, y] : {std::pair{0, 0}, {99, 0}, {0, 49}, {99, 49}, {50, 25}})
        EXPECT_EQ(PixelAt(cropped, x, y), PixelAt(start, x + 10, y + 20)) << x << "," << y;
    selection.finish();
    EXPECT_EQ(image.picture().width(), 100);
}

TEST(CropSelectionTest, CropWithoutASelectionGivesAnEmptyPicture) {
    TProEffectImage image(RandomPicture(20, 10, 9));
    CropSelection selection(image);
    ASSERT_TRUE(selection.crop());
    EXPECT_EQ(image.picture().width(), 0);
    EXPECT_EQ(image.picture().height(), 0);
}

TEST(CropSelectionTest, CancelAndAnInvertedRectangleLeaveEveryPixel) {
    const Bitmap start = PalettePicture(60, 40, 10);
    TProEffectImage image(start);
    {
        CropSelection selection(image);
        selection.selectionChanged({5, 6, 50, 30});
        selection.selectionChanged({40, 6, 10, 30});  // right left of left
        EXPECT_FALSE(selection.crop());
        selection.selectionChanged({4, 30, 50, 3});  // bottom above top
        EXPECT_FALSE(selection.crop());
        selection.selectionChanged({4, 3, 60, 40});
        selection.finish();
        EXPECT_EQ(image.picture(), start);
    }
    {
        // Closing without finish() removes the frame too.
        CropSelection selection(image);
        selection.selectionChanged({1, 1, 59, 39});
    }
    EXPECT_EQ(image.picture(), start);
}

TEST(EditorLayoutTest, TheImageAreaAndFirstPanelGrowWithTheWindow) {
    const struct {
        int width, height;
        EffectRect area;
        int panel;
    } cases[] = {
        {519, 411, {8, 37, 508, 385}, 400},
        {619, 461, {8, 37, 608, 435}, 500},
        {1920, 1000, {8, 37, 1909, 974}, 1801},
        {300, 200, {8, 37, 508, 385}, 400},  // below the minimum: the minimum
    };
    for (const auto& c : cases) {
        const EditorLayout layout = EditorLayoutOf(c.width, c.height);
        EXPECT_EQ(layout.imageArea, c.area) << c.width << "x" << c.height;
        EXPECT_EQ(layout.statusPanel0Width, c.panel) << c.width << "x" << c.height;
    }
}

TEST(EditorLayoutTest, FilterMenuListsEveryEffectOnceInMenuOrder) {
    std::vector<std::string> main, more;
    bool inSubMenu = false;
    for (std::string_view item : FilterMenuItems()) {
        if (item == kFilterSubMenu) {
            inSubMenu = true;
            continue;
        }
        (inSubMenu ? more : main).emplace_back(item);
        if (item != "-") {
            EXPECT_NE(FindEffectByCaption(item), nullptr) << item;
        }
    }
    EXPECT_EQ(main, (std::vector<std::string>{"Gaussian blur", "Split blur", "Add color noise",
                                              "Add mono noise", "-", "Contrast", "Lightness",
                                              "Darkness", "Saturation", "-", "Solorize",
                                              "Posterize", "Gray scale", "Invert", "-"}));
    EXPECT_EQ(more, (std::vector<std::string>{"Anti alias", "Fish eye", "Emboss", "Mosaic", "Twist",
                                              "Trace", "Tile", "Splitlight", "Spotlight"}));
}

TEST(EditorMessagesTest, TheCatalogue) {
    const auto saveWarning = EditorMessageOf(5);
    ASSERT_TRUE(saveWarning);
    EXPECT_EQ(saveWarning->caption, "Warning");
    EXPECT_EQ(saveWarning->text,
              "You are going to save your image.\rThis action is irreversible and the change is "
              "permanent.\rAre you sure you want to continue?");
    EXPECT_EQ(saveWarning->buttons, MessageButtons::YesNo);
    EXPECT_EQ(saveWarning->defaultButton, kIdNo);
    EXPECT_EQ(saveWarning->icon, MessageIcon::Warning);

    const auto saveFailed = EditorMessageOf(4, "/tmp/x.jpg");
    ASSERT_TRUE(saveFailed);
    EXPECT_EQ(saveFailed->text, "Unable to save the image to file:\r/tmp/x.jpg");
    EXPECT_EQ(EditorMessageOf(0)->text, "Unknow pixelformat -- unable to rotate the image.");
    EXPECT_EQ(EditorMessageOf(2)->text, "It is an invalid Bitmap file.");
    EXPECT_EQ(EditorMessageOf(3)->text, "It is an invalid JPEG file.");
    for (int code : {0, 2, 3, 4}) {
        EXPECT_EQ(EditorMessageOf(code)->caption, "Error");
        EXPECT_EQ(EditorMessageOf(code)->buttons, MessageButtons::Ok);
        EXPECT_EQ(EditorMessageOf(code)->icon, MessageIcon::Error);
    }
    for (int code : {1, 6, 255, -1}) EXPECT_FALSE(EditorMessageOf(code)) << code;
}

TEST(FileChoiceTest, SaveDialogsAndQtFilters) {
    const FileDialogSetup bmp = SaveDialogSetup(SaveKind::Bitmap);
    EXPECT_EQ(bmp.title, "Save image file as Bitmap");
    EXPECT_EQ(bmp.defaultSuffix, "bmp");
    ASSERT_EQ(bmp.filters.size(), 1u);
    EXPECT_EQ(QtNameFilterOf(bmp.filters[0]), "Bitmaps (*.bmp)");

    const FileDialogSetup jpeg = SaveDialogSetup(SaveKind::Jpeg);
    EXPECT_EQ(jpeg.title, "Save image file as JPEG image");
    EXPECT_EQ(jpeg.defaultSuffix, "jpg");
    std::vector<std::string> filters;
    for (const FileFilter& f : jpeg.filters) filters.push_back(QtNameFilterOf(f));
    EXPECT_EQ(filters, (std::vector<std::string>{"All (*.jpg *.jpeg)", "JPEG Image File (*.jpg)",
                                                 "JPEG Image File (*.jpeg)"}));

    const FileDialogSetup open = OpenDialogSetup();
    EXPECT_EQ(open.title, "Open an image file");
    EXPECT_EQ(QtNameFilterOf(open.filters[1]), "JPEG Image File (*.jpg *.jpeg)");
}

}  // namespace
}  // namespace papyra
