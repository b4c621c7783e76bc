// Rotation, RGB offsets, flips and the crop step.
#include <gtest/gtest.h>

#include "EffectTestSupport.h"
#include "effects/EditorImage.h"
#include "effects/PictureLayout.h"
#include "platform/Error.h"

using namespace papyra;
using namespace papyra::test;

namespace {

// The colours of every pixel, for comparing pictures of any format.
std::vector<std::vector<Bgr>> Colours(const Bitmap& b) {
    std::vector<std::vector<Bgr>> rows;
    for (int y = 0; y < b.height(); ++y) {
        rows.emplace_back();
        for (int x = 0; x < b.width(); ++x) rows.back().push_back(PixelAt(b, x, y));
    }
    return rows;
}

}  // namespace

TEST(EffectRotate, TurnsAQuarterAnticlockwise) {
    // 3x2: a b c / d e f  ->  2x3: c f / b e / a d
    const Bitmap start = Grey({{1, 2, 3}, {4, 5, 6}});
    Bitmap b = start;
    RotateAnticlockwise(b);
    EXPECT_EQ(GreyValues(b), (std::vector<std::vector<int>>{{3, 6}, {2, 5}, {1, 4}}));
    // Three more quarter turns make four in all, which must give back the starting picture
    // exactly, its 3x2 size included.
    for (int i = 0; i < 3; ++i) RotateAnticlockwise(b);
    EXPECT_EQ(b, start);
}

TEST(EffectRotate, EveryFormatTurnsTheSameWay) {
    const Bitmap colour = RandomPicture(7, 5, 1);
    Bitmap expected = colour;
    RotateAnticlockwise(expected);

    // An 8-bit palette picture must stay 8-bit and keep its palette, and its colours must match a
    // 24-bit copy turned the same way.
    Bitmap palette = PalettePicture(7, 5, 2);
    Bitmap turned = palette;
    RotateAnticlockwise(turned);
    EXPECT_EQ(turned.format(), PixelFormat::Bpp8);
    EXPECT_EQ(turned.palette(), palette.palette());
    Bitmap reference = palette.toBgr24();
    RotateAnticlockwise(reference);
    EXPECT_EQ(Colours(turned), Colours(reference));

    for (PixelFormat format :
         {PixelFormat::Bpp1, PixelFormat::Bpp4, PixelFormat::Bpp16, PixelFormat::Bpp32}) {
        // A width of 9 is odd, so at 1 and 4 bits per pixel each row ends part-way through a byte;
        // after turning, the picture must be 5x9.
        Bitmap b(9, 5, format);
        // Sixteen entries cover every index that a 1 or 4 bit pixel can hold.
        b.palette().resize(16);
        for (int i = 0; i < 16; ++i)
            b.palette()[i] = {static_cast<std::uint8_t>(i * 16), 0,
                              static_cast<std::uint8_t>(255 - i), 0};
        // Filling the bytes with i*37+11 (taken mod 256) makes neighbouring pixels differ, so a
        // pixel moved to the wrong place shows up.
        for (std::size_t i = 0; i < b.byteSize(); ++i)
            b.data()[i] = static_cast<std::uint8_t>(i * 37 + 11);
        Bitmap rgb = b.toBgr24();
        RotateAnticlockwise(b);
        RotateAnticlockwise(rgb);
        EXPECT_EQ(b.format(), format);
        EXPECT_EQ(b.width(), 5);
        EXPECT_EQ(b.height(), 9);
        // The format is printed as its number so that a failure shows which format went wrong.
        EXPECT_EQ(Colours(b), Colours(rgb)) << static_cast<int>(format);
    }
}

TEST(EffectRotate, CustomFormatRaisesBeforeAnyChange) {
    Bitmap b(3, 2, PixelFormat::Custom);
    const Bitmap start = b;
    // Comparing with start afterwards checks that the error comes before any pixel or the size is
    // touched.
    EXPECT_THROW(RotateAnticlockwise(b), PapyraError);
    EXPECT_EQ(b, start);
}

TEST(EffectAdjustRGB, AddsAndClampsEachChannel) {
    Bitmap b(2, 1);
    SetPixel(b, 0, 0, {100, 10, 250});
    SetPixel(b, 1, 0, {0, 128, 1});
    const Bitmap start = b;
    AdjustRGB(0, 0, 0, b);
    EXPECT_EQ(b, start);
    AdjustRGB(10, -20, 30, b);  // red +10, green -20, blue +30
    // Colours are in blue, green, red order: blue 100+30 = 130, green 10-20 clamps to 0, and red
    // 250+10 clamps to 255.
    EXPECT_EQ(PixelAt(b, 0, 0), (Bgr{130, 0, 255}));
    EXPECT_EQ(PixelAt(b, 1, 0), (Bgr{30, 108, 11}));
    // Both ends clamp: the second pixel's blue 30-255 goes to 0, its red 11+255 goes to 255, and
    // its green stays 108.
    AdjustRGB(255, 0, -255, b);
    EXPECT_EQ(PixelAt(b, 0, 0), (Bgr{0, 0, 255}));
    EXPECT_EQ(PixelAt(b, 1, 0), (Bgr{0, 108, 255}));

    Bitmap palette = PalettePicture(3, 2, 4);
    const Bitmap colours = palette.toBgr24();
    // Zero offsets leave every colour as it is, so the only change is the conversion to 24 bits,
    // which equality with toBgr24 shows.
    AdjustRGB(0, 0, 0, palette);
    EXPECT_EQ(palette, colours);  // converted to 24 bits first
}

TEST(EffectFlip, MirrorsAndTwiceRestores) {
    const Bitmap start = Grey({{1, 2, 3}, {4, 5, 6}});
    Bitmap h = start;
    FlipHorizontally(h);
    EXPECT_EQ(GreyValues(h), (std::vector<std::vector<int>>{{3, 2, 1}, {6, 5, 4}}));
    FlipHorizontally(h);
    EXPECT_EQ(h, start);
    Bitmap v = start;
    FlipVertically(v);
    EXPECT_EQ(GreyValues(v), (std::vector<std::vector<int>>{{4, 5, 6}, {1, 2, 3}}));
    FlipVertically(v);
    EXPECT_EQ(v, start);

    // With an odd width of 5, column 2 is its own mirror, while columns 0 and 4 swap places.
    const Bitmap odd = RandomPicture(5, 3, 6);
    Bitmap h2 = odd;
    FlipHorizontally(h2);
    EXPECT_EQ(PixelAt(h2, 2, 1), PixelAt(odd, 2, 1));  // the middle column stays
    EXPECT_EQ(PixelAt(h2, 0, 2), PixelAt(odd, 4, 2));

    Bitmap palette = PalettePicture(3, 2, 5);
    const Bitmap colours = palette.toBgr24();
    FlipVertically(palette);
    // The flip also turns the palette picture into 24 bits, and row 0 then holds the colours of
    // the old row 1.
    EXPECT_EQ(palette.format(), PixelFormat::Bpp24);
    EXPECT_EQ(PixelAt(palette, 2, 0), PixelAt(colours, 2, 1));
}

TEST(EffectCrop, CopiesTheRectangle) {
    const Bitmap start = RandomPicture(200, 100, 7);
    // The rectangle is left, top, right, bottom, with right and bottom excluded: 110-10 = 100 wide
    // and 70-20 = 50 tall, so the last pixel (99, 49) comes from (109, 69).
    const Bitmap out = CropPicture(start, {10, 20, 110, 70});
    ASSERT_EQ(out.width(), 100);
    ASSERT_EQ(out.height(), 50);
    EXPECT_EQ(PixelAt(out, 0, 0), PixelAt(start, 10, 20));
    EXPECT_EQ(PixelAt(out, 99, 49), PixelAt(start, 109, 69));

    // A rectangle with no area gives a 0x0 picture, not an error.
    const Bitmap empty = CropPicture(start, {0, 0, 0, 0});
    EXPECT_EQ(empty.width(), 0);
    EXPECT_EQ(empty.height(), 0);
}

TEST(EffectCrop, InvertedRectanglesAreRefusedAndOutsidePartsAreBlack) {
    const Bitmap start = RandomPicture(6, 4, 8);
    EXPECT_TRUE(IsCropRectInverted({5, 0, 2, 4}));
    // Left 5 is past right 2, and in the next line top 3 is past bottom 1; in both cases the
    // picture comes back unchanged.
    EXPECT_EQ(CropPicture(start, {5, 0, 2, 4}), start);
    EXPECT_EQ(CropPicture(start, {0, 3, 6, 1}), start);

    // A rectangle from (-2, 2) to (8, 6) gives 10x4, and out(x, y) reads start(x-2, y+2). Columns
    // 0-1 and 8-9 are black, and so are rows 2-3, which map to rows 4 and 5, below the 4-row
    // picture.
    const Bitmap out = CropPicture(start, {-2, 2, 8, 6});  // typed past the edges
    ASSERT_EQ(out.width(), 10);
    ASSERT_EQ(out.height(), 4);
    EXPECT_EQ(PixelAt(out, 0, 0), (Bgr{0, 0, 0}));
    EXPECT_EQ(PixelAt(out, 2, 0), PixelAt(start, 0, 2));
    EXPECT_EQ(PixelAt(out, 7, 1), PixelAt(start, 5, 3));
    EXPECT_EQ(PixelAt(out, 8, 1), (Bgr{0, 0, 0}));
    EXPECT_EQ(PixelAt(out, 3, 2), (Bgr{0, 0, 0}));

    // A rectangle of 2000000000 pixels on each side must raise PapyraError rather than return a
    // picture.
    EXPECT_THROW(CropPicture(start, {0, 0, 2000000000, 2000000000}), PapyraError);
}

TEST(EffectCrop, KeepsThePixelFormat) {
    const Bitmap palette = PalettePicture(9, 5, 9);
    const Bitmap out = CropPicture(palette, {3, 1, 8, 4});
    EXPECT_EQ(out.format(), PixelFormat::Bpp8);
    EXPECT_EQ(out.palette(), palette.palette());
    // At 8 bits each pixel is one palette index, so out row 0 byte 0 is source row 1, byte 3.
    EXPECT_EQ(out.row(0)[0], palette.row(1)[3]);

    Bitmap bits(12, 2, PixelFormat::Bpp1);
    bits.palette() = {{0, 0, 0, 0}, {255, 255, 255, 0}};
    // The first pixel sits in the top bit, so this sets pixel 2. Cropping from x = 1 moves it to
    // column 1, and index 1 is white.
    bits.row(1)[0] = 0b00100000;  // pixel 2 of row 1
    const Bitmap cut = CropPicture(bits, {1, 1, 5, 2});
    EXPECT_EQ(PixelAt(cut, 1, 0), (Bgr{255, 255, 255}));
    EXPECT_EQ(PixelAt(cut, 0, 0), (Bgr{0, 0, 0}));
}

// Each case is a picture w x h, a client area cw x ch and the expected left, top, right, bottom.
// For 1000x900, the height is limited to 348, the width is 1000*348/900, about 386, and the left
// edge is (500-386)/2 = 57.
TEST(EffectLayout, CentresAndShrinksProportionally) {
    struct Case {
        int w, h, cw, ch;
        EffectRect expected;
    };
    const Case cases[] = {
        {400, 300, 500, 348, {50, 24, 450, 324}},   // fits: own size, centred
        {500, 348, 500, 348, {0, 0, 500, 348}},     // exactly fits
        {1000, 500, 500, 348, {0, 49, 500, 299}},   // wider: client width, height 250
        {500, 1000, 500, 348, {163, 0, 337, 348}},  // taller: client height, width 174
        {1000, 900, 500, 348, {57, 0, 443, 348}},   // wider, but 450 rows are too many
        {300, 400, 600, 200, {225, 0, 375, 200}},   // taller than the client only
        {0, 10, 500, 348, {0, 0, 0, 0}},            // empty picture
    };
    // The picture size is printed with each failure to show which case it was.
    for (const Case& c : cases)
        EXPECT_EQ(PictureDisplayRect(c.w, c.h, c.cw, c.ch), c.expected) << c.w << "x" << c.h;
}
