/*
 * Tests the platform Bitmap: row padding, conversion of each pixel format to 24-bit, size limits,
 * buffer resets and copies, and BitmapAsImage, which wraps a bitmap's own pixels in a QImage.
 * Pixels are compared as PaletteEntry values, whose first three members hold blue, green and red.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/Bitmap.h"
#include "platform/BitmapImage.h"
#include "platform/Error.h"

using namespace papyra;

TEST(Bitmap, RowsArePaddedToFourBytes) {
    struct Case {
        int width;
        PixelFormat format;
        std::size_t stride;
    };
    // For example, 33 one-bit pixels need 5 bytes, padded to 8, and five 24-bit pixels need 15,
    // padded to 16.
    const Case cases[] = {
        {1, PixelFormat::Bpp1, 4},  {33, PixelFormat::Bpp1, 8},  {3, PixelFormat::Bpp4, 4},
        {9, PixelFormat::Bpp4, 8},  {5, PixelFormat::Bpp8, 8},   {3, PixelFormat::Bpp16, 8},
        {1, PixelFormat::Bpp24, 4}, {5, PixelFormat::Bpp24, 16}, {3, PixelFormat::Bpp32, 12}};
    for (const Case& c : cases)
        EXPECT_EQ(Bitmap::StrideFor(c.width, c.format), c.stride) << c.width;
}

TEST(Bitmap, ConvertsEveryFormatToBgr24) {
    Bitmap pal(9, 1, PixelFormat::Bpp1);
    pal.palette() = {{0, 0, 0, 0}, {10, 20, 30, 0}};
    // Bits are read from the top bit down, so 0x80 in byte 1 is pixel 8.
    pal.row(0)[0] = 0x80;  // pixel 0 set
    pal.row(0)[1] = 0x80;  // pixel 8 set
    Bitmap c = pal.toBgr24();
    EXPECT_EQ(c.pixel(0, 0), (PaletteEntry{10, 20, 30, 0}));
    EXPECT_EQ(c.pixel(1, 0), (PaletteEntry{0, 0, 0, 0}));
    EXPECT_EQ(c.pixel(8, 0), (PaletteEntry{10, 20, 30, 0}));

    Bitmap nib(2, 1, PixelFormat::Bpp4);
    nib.palette().resize(16);
    nib.palette()[3] = {1, 2, 3, 0};
    nib.palette()[4] = {4, 5, 6, 0};
    // The high nibble is the first pixel: 0x34 gives index 3, then index 4.
    nib.row(0)[0] = 0x34;
    c = nib.toBgr24();
    EXPECT_EQ(c.pixel(0, 0), (PaletteEntry{1, 2, 3, 0}));
    EXPECT_EQ(c.pixel(1, 0), (PaletteEntry{4, 5, 6, 0}));

    // Read little-endian, the bytes form 0xF800, filling the five red bits, and 31 scales to 255.
    Bitmap hi(1, 1, PixelFormat::Bpp16);  // 5-6-5: pure red
    hi.row(0)[0] = 0x00;
    hi.row(0)[1] = 0xF8;
    EXPECT_EQ(hi.toBgr24().pixel(0, 0), (PaletteEntry{0, 0, 255, 0}));

    // 0x03E0 fills the five green bits.
    Bitmap hi15(1, 1, PixelFormat::Bpp15);  // 5-5-5: green 0x1F
    hi15.row(0)[0] = 0xE0;
    hi15.row(0)[1] = 0x03;
    EXPECT_EQ(hi15.toBgr24().pixel(0, 0), (PaletteEntry{0, 255, 0, 0}));

    Bitmap tc(2, 1, PixelFormat::Bpp32);
    // Bytes 4 to 6 are pixel 1's blue, green and red; convertTo24 changes this bitmap in place.
    tc.row(0)[4] = 7;
    tc.row(0)[5] = 8;
    tc.row(0)[6] = 9;
    tc.convertTo24();
    EXPECT_EQ(tc.format(), PixelFormat::Bpp24);
    EXPECT_EQ(tc.pixel(1, 0), (PaletteEntry{7, 8, 9, 0}));
}

TEST(Bitmap, IndexPastShortPaletteReadsBlack) {
    Bitmap b(1, 1, PixelFormat::Bpp8);
    b.palette() = {{9, 9, 9, 0}};
    // Index 200 lies past the one-entry palette.
    b.row(0)[0] = 200;
    EXPECT_EQ(b.toBgr24().pixel(0, 0), (PaletteEntry{0, 0, 0, 0}));
}

TEST(Bitmap, RefusesHugeOrNegativeSizes) {
    EXPECT_THROW(Bitmap(-1, 5), PapyraError);
    // 2^20 by 2^20 is 2^40 pixels.
    EXPECT_THROW(Bitmap(1 << 20, 1 << 20), PapyraError);
    EXPECT_NO_THROW(Bitmap(0, 0));
}

TEST(Bitmap, FastConversionAgreesWithPixelForEveryFormat) {
    using enum PixelFormat;
    for (PixelFormat format : {Bpp1, Bpp4, Bpp8, Bpp15, Bpp16, Bpp32, Device}) {
        SCOPED_TRACE(BitsPerPixelOf(format));
        // A width of 37 leaves partial bytes and padding at each row end for the packed formats.
        Bitmap b(37, 5, format);
        for (int i = 0; i < 200; ++i)  // a short palette: high indices read black
            b.palette().push_back({static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(3 * i),
                                   static_cast<std::uint8_t>(255 - i), 0});
        // Non-default masks, ten bits for each of the first three channels and two for the last,
        // make the 32-bit case decode through the masks.
        if (format == Bpp32) b.masks() = {0x3FF00000, 0x000FFC00, 0x000003FF, 0xC0000000};
        std::uint32_t seed = 7;
        // A fixed-seed generator fills every byte, padding included, so each run sees the same
        // data.
        for (std::size_t i = 0; i < b.byteSize(); ++i) {
            seed = seed * 134775813u + 1;
            b.data()[i] = static_cast<std::uint8_t>(seed >> 24);
        }
        const Bitmap c = b.toBgr24();
        for (int y = 0; y < b.height(); ++y)
            for (int x = 0; x < b.width(); ++x)
                ASSERT_EQ(c.pixel(x, y), b.pixel(x, y)) << x << "," << y;
    }
}

TEST(Bitmap, ResetGivesZeroPixelsForSmallAndLargeBuffers) {
    for (int width : {5, 1000}) {  // heap and directly mapped buffers
        Bitmap b(width, 600, PixelFormat::Bpp24);
        std::memset(b.data(), 0xAB, b.byteSize());
        b.reset(width, 600, PixelFormat::Bpp24);
        // Shrinking by one row after the reset must not bring back old bytes.
        b.setSize(width, 599);
        for (std::size_t i = 0; i < b.byteSize(); ++i)
            ASSERT_EQ(b.data()[i], 0) << width << " byte " << i;
        // The copy owns its pixels, so writing into it leaves the original at 0.
        Bitmap copy = b;
        copy.row(3)[2] = 9;
        EXPECT_EQ(b.row(3)[2], 0);
        EXPECT_EQ(copy.row(3)[2], 9);
    }
}

TEST(BitmapAsImage, WrapsTheBitmapsOwnPixelsWithoutCopying) {
    Bitmap bgr(3, 2, PixelFormat::Bpp24);
    QImage view = BitmapAsImage(bgr);
    ASSERT_FALSE(view.isNull());
    EXPECT_EQ(view.constBits(), bgr.data());
    EXPECT_EQ(static_cast<std::size_t>(view.bytesPerLine()), bgr.stride());
    // QImage's red, green and blue land reversed in the bitmap's blue-first entry.
    view.setPixel(2, 1, qRgb(10, 20, 30));
    EXPECT_EQ(bgr.pixel(2, 1), (PaletteEntry{30, 20, 10, 0}));

    Bitmap rgb32(2, 2, PixelFormat::Bpp32);
    rgb32.row(1)[4] = 7;  // blue of pixel (1, 1)
    const Bitmap& readOnly = rgb32;
    const QImage constView = BitmapAsImage(readOnly);
    EXPECT_EQ(constView.constBits(), rgb32.data());
    EXPECT_EQ(qBlue(constView.pixel(1, 1)), 7);
}

TEST(BitmapAsImage, GivesANullImageForFormatsItCannotAddress) {
    Bitmap masked(2, 2, PixelFormat::Bpp32);
    // A red mask of 0xFF leaves the default layout, so the result is null, as it is for the
    // palette, 16-bit and empty bitmaps.
    masked.masks().red = 0xFF;  // not the default layout
    Bitmap palette(2, 2, PixelFormat::Bpp8);
    Bitmap highColour(2, 2, PixelFormat::Bpp16);
    Bitmap empty;
    for (Bitmap* bitmap : {&masked, &palette, &highColour, &empty})
        EXPECT_TRUE(BitmapAsImage(*bitmap).isNull()) << bitmap->bitsPerPixel();
}
