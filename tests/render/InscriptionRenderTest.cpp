// Drawn inscriptions checked by the bounding box of their ink against the font metrics.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QGuiApplication>
#include <QRect>
#include <cstdlib>

#include "common/Inscription.h"
#include "platform/Bitmap.h"
#include "tests/render/InkBox.h"

namespace papyra {
namespace {

// A background with texture, so a painted box behind the text would show.
Bitmap Background(int width, int height) {
    // The first byte follows x mod 64 and the second y mod 64, so neighbouring pixels differ and
    // any filled box behind the text would grow the ink box.
    Bitmap bitmap(width, height, PixelFormat::Bpp24);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = bitmap.row(y) + 3 * x;
            p[0] = static_cast<std::uint8_t>(x % 64);
            p[1] = static_cast<std::uint8_t>(y % 64);
            p[2] = 32;
        }
    return bitmap;
}

// White 14 pt DejaVu Sans with margin 20 and spacing 10; position picks one of nine places, 0 to
// 8.
TInscriptionSettings Settings(int position, std::uint8_t style = 0) {
    TInscriptionSettings settings;
    settings.FontName = "DejaVu Sans";
    settings.FontSize = 14;
    settings.FontColor = 0x00FFFFFF;
    settings.FontStyle = style;
    settings.Position = static_cast<std::uint8_t>(position);
    settings.Margin = 20;
    settings.LineSpacing = 10;
    return settings;
}

// Where the ink of `lines` must be: each line's tight box below the block origin.
QRect ExpectedInk(const std::vector<std::string>& lines, const TInscriptionSettings& settings,
                  int width, int height) {
    // Recomputes the layout, then places each line's tight box, which sits relative to the
    // baseline, one ascent below that line's top; the next line starts after its height plus
    // LineSpacing, e.g. origin.y 20 with a 22-pixel line gives 52.
    const InscriptionLayout layout = LayoutInscription(lines, settings, width, height);
    const QFontMetrics metrics(InscriptionFont(settings));
    QRect expected;
    int y = layout.origin.y;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        expected |= metrics.tightBoundingRect(QString::fromStdString(lines[i]))
                        .translated(layout.origin.x, y + metrics.ascent());
        y += layout.lineHeights[i] + settings.LineSpacing;
    }
    return expected;
}

// Each edge may be off by at most slack pixels and is named when it fails.
void ExpectNear(const QRect& ink, const QRect& expected, int slack) {
    EXPECT_LE(std::abs(ink.left() - expected.left()), slack) << "left";
    EXPECT_LE(std::abs(ink.right() - expected.right()), slack) << "right";
    EXPECT_LE(std::abs(ink.top() - expected.top()), slack) << "top";
    EXPECT_LE(std::abs(ink.bottom() - expected.bottom()), slack) << "bottom";
}

TEST(DrawInscription, PointsBecomePixelsAtTheLogicalResolution) {
    // At 96 dpi, 14 pt is 14 * 96 / 72 = 18.67, rounded to 19; at 120 dpi it is 23.33, rounded to
    // 23.
    EXPECT_DOUBLE_EQ(LogicalDpi(), 96.0);
    EXPECT_EQ(InscriptionFont(Settings(2)).pixelSize(), 19);  // 14 pt * 96 / 72 = 18.67
    EXPECT_EQ(InscriptionFont(Settings(2), 120).pixelSize(), 23);
}

TEST(DrawInscription, DefaultPlaceIsTwentyPixelsFromTopAndRight) {
    const TInscriptionSettings settings = Settings(2);
    const std::vector<std::string> lines = {"Papyra Hubwise"};
    const Bitmap before = Background(640, 480);
    Bitmap after = before;
    DrawInscription(after, lines, settings);
    const QRect ink = InkBox(before, after);
    ASSERT_FALSE(ink.isNull());
    const InscriptionLayout layout = LayoutInscription(lines, settings, 640, 480);
    // The block's right edge is 20 pixels from the image's, its top 20 pixels down.
    EXPECT_EQ(layout.origin.x + layout.blockWidth, 640 - 20);
    EXPECT_EQ(layout.origin.y, 20);
    EXPECT_LE(ink.right(), 640 - 20);
    EXPECT_GE(ink.right(), 640 - 20 - 4);
    EXPECT_GE(ink.top(), 20);
    ExpectNear(ink, ExpectedInk(lines, settings, 640, 480), 1);
}

TEST(DrawInscription, NinePositionsWithTwoLines) {
    const std::vector<std::string> lines = {"Mon, 07 Jun 2004", "sunset"};
    // Nine positions cover every corner, edge midpoint and the centre, each checked within one
    // pixel.
    const Bitmap before = Background(401, 300);  // odd width: the halving rule shows
    for (int position = 0; position < 9; ++position) {
        SCOPED_TRACE(position);
        const TInscriptionSettings settings = Settings(position);
        Bitmap after = before;
        DrawInscription(after, lines, settings);
        const QRect ink = InkBox(before, after);
        ASSERT_FALSE(ink.isNull());
        ExpectNear(ink, ExpectedInk(lines, settings, 401, 300), 1);
    }
}

TEST(DrawInscription, BackgroundStaysOutsideTheGlyphsAndColourIsBgr) {
    TInscriptionSettings settings = Settings(4, /*bold*/ 1);
    settings.FontColor = 0x000000FF;  // 0x00BBGGRR: red
    const Bitmap before = Background(300, 200);
    Bitmap after = before;
    DrawInscription(after, {"HHHH"}, settings);
    const QRect ink = InkBox(before, after);
    ASSERT_FALSE(ink.isNull());
    int fullRed = 0, changedInside = 0;
    for (int y = ink.top(); y <= ink.bottom(); ++y)
        for (int x = ink.left(); x <= ink.right(); ++x) {
            const PaletteEntry p = after.pixel(x, y);
            changedInside += p == before.pixel(x, y) ? 0 : 1;
            fullRed += (p.red == 255 && p.green == 0 && p.blue == 0) ? 1 : 0;
        }
    // More than 20 pure red pixels show the colour's byte order was read correctly.
    EXPECT_GT(fullRed, 20);
    // Glyphs only: part of the box between the letters keeps the background.
    EXPECT_LT(changedInside, ink.width() * ink.height());
}

TEST(DrawInscription, LargeBlocksAreClippedAtTheEdges) {
    TInscriptionSettings settings = Settings(4);
    // A 200 pt block on a 60x40 image must be clipped, not rejected.
    settings.FontSize = 200;
    const Bitmap before = Background(60, 40);
    Bitmap after = before;
    DrawInscription(after, {"WWWWWW"}, settings);
    EXPECT_FALSE(InkBox(before, after).isNull());
    // A block placed wholly outside draws nothing and does not fail.
    settings.Margin = -100000;
    settings.Position = 0;
    Bitmap untouched = before;
    DrawInscription(untouched, {"far away"}, settings);
    EXPECT_EQ(untouched, before);
}

TEST(DrawInscription, PalettedAndSixteenBitBitmapsKeepTheirFormat) {
    // Palette index i holds grey level i, so white text must land on index 255.
    Bitmap grey(120, 60, PixelFormat::Bpp8);
    for (int i = 0; i < 256; ++i)
        grey.palette().push_back({static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i),
                                  static_cast<std::uint8_t>(i), 0});
    const Bitmap greyBefore = grey;
    DrawInscription(grey, {"Grey"}, Settings(0));
    EXPECT_EQ(grey.format(), PixelFormat::Bpp8);
    EXPECT_EQ(grey.palette(), greyBefore.palette());
    const QRect ink = InkBox(greyBefore, grey);
    ASSERT_FALSE(ink.isNull());
    ExpectNear(ink, ExpectedInk({"Grey"}, Settings(0), 120, 60), 1);
    bool white = false;
    for (int x = ink.left(); x <= ink.right(); ++x)
        for (int y = ink.top(); y <= ink.bottom(); ++y) white = white || grey.row(y)[x] == 255;
    EXPECT_TRUE(white);

    // A 16-bit bitmap keeps its format, and its ink matches the bottom right layout.
    Bitmap high(120, 60, PixelFormat::Bpp16);
    const Bitmap highBefore = high;
    DrawInscription(high, {"High"}, Settings(8));
    EXPECT_EQ(high.format(), PixelFormat::Bpp16);
    ExpectNear(InkBox(highBefore, high), ExpectedInk({"High"}, Settings(8), 120, 60), 1);
}

TEST(DrawInscription, NothingToDrawLeavesTheBitmap) {
    const Bitmap before = Background(50, 50);
    Bitmap after = before;
    // An empty line list must leave every pixel unchanged.
    DrawInscription(after, {}, Settings(2));
    EXPECT_EQ(after, before);
}

}  // namespace
}  // namespace papyra

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
