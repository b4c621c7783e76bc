/*
 * Tests the BMP reader and writer against the bmpsuite sample files and against byte strings built
 * in the test. Each suite file is decoded twice, once by ReadBmpFile and once by DecodeBmp on the
 * bytes from Bytes, and the two results must be equal. ExpectMatchesReference then converts the
 * Bitmap to 24-bit BGR and compares it pixel by pixel with a PNG rendering loaded through QImage.
 * Cases built in memory start from EncodeBmp output and overwrite header bytes at fixed offsets:
 * file size at 2, pixel offset at 10, width at 18, height at 22, compression at 30 and image size
 * at 34. In this way they make run-length data, truncations and files without size fields, and
 * every refusal must surface as a PapyraError.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QString>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/BmpReader.h"
#include "platform/BmpWriter.h"
#include "platform/Error.h"

using namespace papyra;
namespace fs = std::filesystem;

namespace {

// PAPYRA_TESTDATA comes from the build; both prefixes end in a slash so the relative names in the
// case tables can be appended directly.
const std::string kSuite = std::string(PAPYRA_TESTDATA) + "/bmpsuite/";
const std::string kExtra = std::string(PAPYRA_TESTDATA) + "/bmp-extra/";
// Made at build time, too big to keep in the repository.
const std::string kLargeExtra = std::string(PAPYRA_LARGE_TESTDATA) + "/bmp-extra/";

// Reads the whole file into memory through stream-buffer iterators; a file that cannot be opened
// yields an empty vector, which the decoder is then expected to refuse.
std::vector<std::uint8_t> Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Lets tests that assemble a file in a std::string decode it in memory; the characters are
// reinterpreted as unsigned bytes without copying.
Bitmap FromBytes(const std::string& bytes) {
    return DecodeBmp(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

// Compares every pixel with a reference rendering; pixels that the
// reference shows fully transparent have no defined colour and are skipped.
void ExpectMatchesReference(const Bitmap& bitmap, const std::string& png, int tolerance) {
    // The reference is converted to ARGB32 so that qAlpha and qRed to qBlue read every PNG the
    // same way, whatever its stored format.
    const QImage ref = QImage(QString::fromStdString(kSuite + "html/" + png))
                           .convertToFormat(QImage::Format_ARGB32);
    // ASSERT in a void helper returns only from the helper, so a missing reference or a size
    // mismatch stops the pixel loop but lets the calling test go on.
    ASSERT_FALSE(ref.isNull()) << png;
    ASSERT_EQ(bitmap.width(), ref.width());
    ASSERT_EQ(bitmap.height(), ref.height());
    // toBgr24 brings every pixel format to one layout, with blue at byte 0, green at 1 and red at
    // 2, which is why got[2] is compared with red.
    const Bitmap bgr = bitmap.toBgr24();
    int mismatches = 0;
    for (int y = 0; y < ref.height(); ++y) {
        for (int x = 0; x < ref.width(); ++x) {
            const QRgb want = ref.pixel(x, y);
            if (qAlpha(want) == 0) continue;
            const std::uint8_t* got = bgr.row(y) + 3 * x;
            // Each channel may differ by at most tolerance: with tolerance 1, a decoded 127
            // against a wanted 128 passes, but 126 fails.
            if (std::abs(got[2] - qRed(want)) > tolerance ||
                std::abs(got[1] - qGreen(want)) > tolerance ||
                std::abs(got[0] - qBlue(want)) > tolerance) {
                // Only the first three mismatching pixels are reported so that a wholly wrong
                // picture does not flood the output, while the count keeps growing for the final
                // check.
                if (++mismatches <= 3)
                    ADD_FAILURE() << png << " at " << x << "," << y << ": got " << int(got[2])
                                  << "," << int(got[1]) << "," << int(got[0]) << " want "
                                  << qRed(want) << "," << qGreen(want) << "," << qBlue(want);
            }
        }
    }
    EXPECT_EQ(mismatches, 0) << png;
}

// One row of the suite table; tolerance defaults to 0, so only rows needing slack spell it out.
struct SuiteCase {
    const char* file;
    const char* reference;
    PixelFormat format;
    int tolerance = 0;
};

}  // namespace

// Covers the suite's good (g/) and questionable (q/) files; each must decode without error,
// identically from file and memory, in the expected format and matching its reference.
TEST(BmpReader, GoodAndQuestionableSuiteFilesMatchTheirReferences) {
    using enum PixelFormat;
    // Several files share one reference, such as pal8.png, so their different header variants must
    // all decode to the same picture. The format column is the PixelFormat the reader must keep,
    // which need not be the file's bit count: pal2 becomes Bpp4, and rgb16 becomes Bpp15.
    const SuiteCase cases[] = {
        {"g/pal1.bmp", "pal1.png", Bpp1},
        {"g/pal1bg.bmp", "pal1bg.png", Bpp1},
        {"g/pal1wb.bmp", "pal1.png", Bpp1},
        {"g/pal4.bmp", "pal4.png", Bpp4},
        {"g/pal4gs.bmp", "pal4gs.png", Bpp4},
        {"g/pal4rle.bmp", "pal4.png", Bpp4},
        {"g/pal8-0.bmp", "pal8.png", Bpp8},
        {"g/pal8.bmp", "pal8.png", Bpp8},
        {"g/pal8gs.bmp", "pal8gs.png", Bpp8},
        {"g/pal8nonsquare.bmp", "pal8nonsquare-e.png", Bpp8},
        {"g/pal8os2.bmp", "pal8.png", Bpp8},
        {"g/pal8rle.bmp", "pal8.png", Bpp8},
        {"g/pal8topdown.bmp", "pal8.png", Bpp8},
        {"g/pal8v4.bmp", "pal8.png", Bpp8},
        {"g/pal8v5.bmp", "pal8.png", Bpp8},
        {"g/pal8w124.bmp", "pal8w124.png", Bpp8},
        {"g/pal8w125.bmp", "pal8w125.png", Bpp8},
        {"g/pal8w126.bmp", "pal8w126.png", Bpp8},
        {"g/rgb16-565.bmp", "rgb16-565.png", Bpp16},
        {"g/rgb16-565pal.bmp", "rgb16-565.png", Bpp16},
        {"g/rgb16.bmp", "rgb16.png", Bpp15},
        {"g/rgb16bfdef.bmp", "rgb16.png", Bpp15},
        {"g/rgb24.bmp", "rgb24.png", Bpp24},
        {"g/rgb24pal.bmp", "rgb24.png", Bpp24},
        {"g/rgb32.bmp", "rgb24.png", Bpp32},
        {"g/rgb32bf.bmp", "rgb24.png", Bpp32},
        {"g/rgb32bfdef.bmp", "rgb24.png", Bpp32},
        // Questionable files read the reasonable way.
        {"q/pal1p1.bmp", "pal1p1.png", Bpp1},
        {"q/pal2.bmp", "pal2.png", Bpp4},
        {"q/pal2color.bmp", "pal2color.png", Bpp4},
        {"q/pal4rlecut.bmp", "pal4rlecut-0.png", Bpp4},
        {"q/pal4rletrns.bmp", "pal4rletrns-0.png", Bpp4},
        {"q/pal8offs.bmp", "pal8.png", Bpp8},
        {"q/pal8os2-hs.bmp", "pal8.png", Bpp8},
        {"q/pal8os2-sz.bmp", "pal8.png", Bpp8},
        {"q/pal8os2sp.bmp", "pal8.png", Bpp8},
        {"q/pal8os2v2-16.bmp", "pal8.png", Bpp8},
        {"q/pal8os2v2-40sz.bmp", "pal8.png", Bpp8},
        {"q/pal8os2v2-sz.bmp", "pal8.png", Bpp8},
        {"q/pal8os2v2.bmp", "pal8.png", Bpp8},
        {"q/pal8oversizepal.bmp", "pal8.png", Bpp8},
        {"q/pal8rlecut.bmp", "pal8rlecut-0.png", Bpp8},
        {"q/pal8rletrns.bmp", "pal8rletrns-0.png", Bpp8},
        {"q/rgb16-231.bmp", "rgb16-231.png", Bpp16},
        {"q/rgb16-3103.bmp", "rgb16-3103.png", Bpp16},
        {"q/rgb16faketrns.bmp", "rgb16.png", Bpp15},
        {"q/rgb24largepal.bmp", "rgb24.png", Bpp24},
        {"q/rgb24lprof.bmp", "rgb24.png", Bpp24},
        {"q/rgb24prof.bmp", "rgb24.png", Bpp24},
        {"q/rgb32-111110.bmp", "rgb24.png", Bpp32, 1},
        {"q/rgb32-7187.bmp", "rgb32-7187.png", Bpp32, 1},
        {"q/rgb32-xbgr.bmp", "rgb24.png", Bpp32},
        {"q/rgb32fakealpha.bmp", "rgb24.png", Bpp32},
        {"q/rgb32h52.bmp", "rgb24.png", Bpp32},
        {"q/rgba16-1924.bmp", "rgba16-1924.png", Bpp16},
        {"q/rgba16-4444.bmp", "rgba16-4444.png", Bpp16},
        {"q/rgba16-5551.bmp", "rgba16-5551.png", Bpp15},
        {"q/rgba32-1.bmp", "rgba32.png", Bpp32},
        {"q/rgba32-1010102.bmp", "rgba32-1010102.png", Bpp32},
        {"q/rgba32-2.bmp", "rgba32.png", Bpp32},
        {"q/rgba32-61754.bmp", "rgba32-61754.png", Bpp32, 1},
        {"q/rgba32-81284.bmp", "rgba32-81284.png", Bpp32, 1},
        {"q/rgba32abf.bmp", "rgba32.png", Bpp32},
        {"q/rgba32h56.bmp", "rgba32.png", Bpp32},
    };
    for (const SuiteCase& c : cases) {
        SCOPED_TRACE(c.file);
        Bitmap fromFile, fromMemory;
        // ASSERT_NO_THROW ends the whole test at the first file that throws, since later checks
        // would work on an empty Bitmap.
        ASSERT_NO_THROW(fromFile = ReadBmpFile(kSuite + c.file));
        const std::vector<std::uint8_t> bytes = Bytes(kSuite + c.file);
        ASSERT_NO_THROW(fromMemory = DecodeBmp(bytes.data(), bytes.size()));
        // Both entry points must give the same result, so any difference between the file path and
        // the memory path shows up here.
        EXPECT_TRUE(fromFile == fromMemory);
        EXPECT_EQ(fromFile.format(), c.format);
        ExpectMatchesReference(fromFile, c.reference, c.tolerance);
    }
}

// Checks that the reader keeps the file's own palette length and channel masks instead of
// expanding them to defaults.
TEST(BmpReader, KeepsPaletteAndMasksOfTheFile) {
    const Bitmap pal4 = ReadBmpFile(kSuite + "g/pal4.bmp");
    EXPECT_EQ(pal4.palette().size(), 12u);  // biClrUsed
    const Bitmap os2short = ReadBmpFile(kSuite + "q/pal8os2sp.bmp");
    // pal8os2sp's palette is cut short by the pixel offset, so fewer than 256 entries are read.
    EXPECT_LT(os2short.palette().size(), 256u);  // ends where the pixels start
    const Bitmap swapped = ReadBmpFile(kSuite + "g/rgb32bf.bmp");
    // The masks must come back as stored in the file, in the order red, green, blue, alpha, with
    // no alpha here.
    EXPECT_EQ(swapped.masks(), (ChannelMasks{0xFF000000, 0x00000FF0, 0x00FF0000, 0}));
    // The profile is ignored: red and green stay swapped as stored.
    const Bitmap prof2 = ReadBmpFile(kSuite + "q/rgb24prof2.bmp").toBgr24();
    // prof2 was brought to BGR24 above, so both pixels are read in the same layout before the
    // green of the plain file is compared with the red of the profiled one.
    const Bitmap plain = ReadBmpFile(kSuite + "g/rgb24.bmp");
    EXPECT_EQ(prof2.pixel(5, 5).red, plain.pixel(5, 5).green);
}

TEST(BmpReader, RefusesEveryBadFileAndUnsupportedVariant) {
    std::vector<std::string> files;
    // Every file in the suite's b/ (bad) directory is collected without naming them one by one.
    for (const auto& entry : fs::directory_iterator(kSuite + "b"))
        files.push_back(entry.path().string());
    // The count is pinned at 20 so that a missing or newly added bad file is noticed rather than
    // silently skipped.
    ASSERT_EQ(files.size(), 20u);
    // Files from x/ and q/ that use encodings the reader does not support must be refused like the
    // bad ones.
    for (const char* name : {"x/ba-bm.bmp", "q/pal1huffmsb.bmp", "q/rgb24jpeg.bmp",
                             "q/rgb24png.bmp", "q/rgb24rle24.bmp", "q/rgba64.bmp"})
        files.push_back(kSuite + name);
    // Hand-made files whose names describe their traps: huge or overflowing dimensions, a stride
    // overflow, a height of INT32_MIN, and 16-bit masks missing from a version 3 header.
    for (const char* name :
         {"huge_declared_100000x100000_24bpp.bmp", "overflow_65536x65536_32bpp.bmp",
          "stride_overflow_w1431655766_24bpp.bmp", "height_int32_min_24bpp.bmp",
          "1x1_16bpp_565_v3_masks_missing.bmp"})
        files.push_back(kExtra + name);
    // Each file must be refused by both ReadBmpFile and DecodeBmp, so neither path can accept what
    // the other rejects.
    for (const std::string& file : files) {
        EXPECT_THROW(ReadBmpFile(file), PapyraError) << file;
        const std::vector<std::uint8_t> bytes = Bytes(file);
        EXPECT_THROW(DecodeBmp(bytes.data(), bytes.size()), PapyraError) << file;
    }
}

TEST(BmpReader, ReadsTheOnePixelFilesOfEveryDepth) {
    struct Case {
        const char* file;
        PixelFormat format;
        PaletteEntry colour;  // blue, green, red
    };
    using enum PixelFormat;
    // Colour in the field order blue, green, red, then a fourth byte.
    const PaletteEntry blueish{204, 102, 51, 0};
    const Case cases[] = {
        {"1x1_1bpp_v3.bmp", Bpp1, {255, 255, 255, 0}},
        {"1x1_1bpp_os2v1.bmp", Bpp1, {255, 255, 255, 0}},
        {"1x1_4bpp_v3.bmp", Bpp4, blueish},
        {"1x1_8bpp_v3.bmp", Bpp8, blueish},
        {"1x1_8bpp_rle8_v3.bmp", Bpp8, blueish},  // run past the row end is clipped
        {"1x1_16bpp_565_v5.bmp", Bpp16, {197, 101, 49, 0}},
        {"1x1_16bpp_555_v5.bmp", Bpp15, {197, 99, 49, 0}},
        {"1x1_24bpp_os2v1.bmp", Bpp24, blueish},
        {"1x1_24bpp_v3.bmp", Bpp24, blueish},
        {"1x1_24bpp_v5.bmp", Bpp24, blueish},
        {"1x1_32bpp_v5_alpha.bmp", Bpp32, blueish},
        {"1x1_32bpp_v3_alpha_in_unused_byte.bmp", Bpp32, blueish},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const Bitmap b = ReadBmpFile(kExtra + c.file);
        ASSERT_EQ(b.width(), 1);
        ASSERT_EQ(b.height(), 1);
        EXPECT_EQ(b.format(), c.format);
        // The fourth field is expected to be 0 in every case, even for the 32-bit files that carry
        // alpha.
        EXPECT_EQ(b.pixel(0, 0), c.colour);
    }
    // The alpha of the version 5 file is kept as a mask rather than in the pixel's fourth field.
    EXPECT_EQ(ReadBmpFile(kExtra + "1x1_32bpp_v5_alpha.bmp").masks().alpha, 0xFF000000u);
}

TEST(BmpReader, AlphaMaskFollowsAHeaderWithoutRoomForIt) {
    // A 52-byte header holds the red, green and blue masks; with
    // BI_ALPHABITFIELDS the alpha mask comes after it, before the pixels.
    auto put32 = [](std::string& s, std::uint32_t v) {
        // Writes v as four little-endian bytes, which is how every BMP header field is stored.
        for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>(v >> (8 * i)));
    };
    std::string file = "BM";
    // File size = 14-byte file header + 52-byte info header + 4-byte alpha mask + one 4-byte pixel
    // = 74.
    put32(file, 14 + 52 + 4 + 4);
    put32(file, 0);
    // The pixel offset of 70 places the pixels just after the alpha mask, which lies outside the
    // 52-byte header.
    put32(file, 14 + 52 + 4);
    // Header size 52, then width 1 and height 1.
    for (std::uint32_t v : {52u, 1u, 1u}) put32(file, v);
    // Planes go in the low 16 bits and the bit count in the high 16 bits of one 32-bit write.
    put32(file, 1 | (32 << 16));  // planes, bits per pixel
    put32(file, 6);               // BI_ALPHABITFIELDS
    // The image size, both resolutions and both colour counts, ending the first 40 bytes of the
    // header.
    for (int i = 0; i < 5; ++i) put32(file, 0);
    // The first three masks complete the 52-byte header; the fourth, the alpha mask, lands in the
    // 4 bytes before the pixels.
    for (std::uint32_t mask : {0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0xFF000000u})
        put32(file, mask);
    // In memory the bytes are CC 66 33 80: blue 204, green 102, red 51 and alpha 0x80 under the
    // masks above.
    put32(file, 0x803366CC);  // the pixel
    const Bitmap b = FromBytes(file);
    EXPECT_EQ(b.masks(), (ChannelMasks{0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000}));
    // The fourth field is 0 even though the pixel's alpha is 0x80.
    EXPECT_EQ(b.pixel(0, 0), (PaletteEntry{204, 102, 51, 0}));
    // Without room for that mask before the pixels the file is refused.
    file[10] = 14 + 52;
    // With the pixel offset at 66 the alpha mask would overlap the pixels, so the file must be
    // refused.
    EXPECT_THROW(FromBytes(file), PapyraError);
}

// Reads a 4000x3000 picture generated at build time and checks its corner and centre-column
// pixels.
TEST(BmpReader, ReadsTheLargeFileUpright) {
    const Bitmap b = ReadBmpFile(kLargeExtra + "large_4000x3000_24bpp_v3.bmp");
    ASSERT_EQ(b.width(), 4000);
    ASSERT_EQ(b.height(), 3000);
    // Each corner has a distinct colour, so a picture read upside down or mirrored fails at least
    // one of these checks.
    EXPECT_EQ(b.pixel(0, 0), (PaletteEntry{0, 0, 255, 0}));
    EXPECT_EQ(b.pixel(3999, 0), (PaletteEntry{0, 255, 0, 0}));
    EXPECT_EQ(b.pixel(0, 2999), (PaletteEntry{255, 0, 0, 0}));
    EXPECT_EQ(b.pixel(3999, 2999), (PaletteEntry{255, 255, 255, 0}));
    EXPECT_EQ(b.pixel(2000, 0), (PaletteEntry{128, 64, 32, 0}));
    EXPECT_EQ(b.pixel(2000, 2999), (PaletteEntry{96, 192, 240, 0}));
}

TEST(BmpReader, RefusesEveryTruncationOfAValidFile) {
    // 5 pixels x 3 bytes = 15 bytes per row, padded to 16, so the file is 54 + 3 x 16 = 102 bytes
    // long.
    Bitmap b(5, 3, PixelFormat::Bpp24);
    // A non-zero byte makes the rows differ, so a decoder that returns rows in the wrong order
    // fails the comparison.
    b.row(2)[0] = 9;
    const std::string whole = EncodeBmp(b);
    ASSERT_TRUE(FromBytes(whole) == b);
    // Every prefix, from the empty file up to one byte short of the whole, must be refused.
    for (std::size_t size = 0; size < whole.size(); ++size)
        EXPECT_THROW(FromBytes(whole.substr(0, size)), PapyraError) << size;
    // Without size fields the last stored row may lack its padding bytes,
    // nothing more.
    std::string unsized = whole;
    // Zeroes the file-size field (bytes 2 to 5).
    unsized[2] = unsized[3] = unsized[4] = unsized[5] = 0;
    // Zeroes the image-size field (bytes 34 to 37), leaving the reader only the dimensions to tell
    // how much data there should be.
    unsized[34] = unsized[35] = unsized[36] = unsized[37] = 0;
    // Dropping one byte removes only the single padding byte of the last stored row (15 data bytes
    // + 1 padding), so the picture is still complete.
    EXPECT_TRUE(FromBytes(unsized.substr(0, whole.size() - 1)) == b);
    // Dropping four bytes cuts into the pixel data itself, which must be refused.
    EXPECT_THROW(FromBytes(unsized.substr(0, whole.size() - 4)), PapyraError);
    // A large declared size (within the pixel limit) with no size fields to
    // give it away is refused by the data it lacks.
    std::string large = unsized;
    // Width and height become 16000 (0x3E80; the upper bytes are already 0), giving 256 million
    // pixels that the 48 bytes of data cannot hold.
    large[18] = large[22] = static_cast<char>(16000 & 0xFF);
    large[19] = large[23] = static_cast<char>(16000 >> 8);
    EXPECT_THROW(FromBytes(large), PapyraError);
}

// Builds a run-length file by hand and checks runs, absolute runs, deltas and the early end of
// bitmap, then three broken variants.
TEST(BmpReader, RunLengthDeltasEarlyEndAndOddAbsoluteRuns) {
    // A 4x3 RLE8 image: in the bottom row a run of one pixel and an absolute
    // run of three (padded to an even length), end of line, a delta to the
    // top row, one pixel, then end of bitmap; skipped pixels stay index 0.
    Bitmap blank(4, 3, PixelFormat::Bpp8);
    // Eight palette entries put the pixel data at offset 54 + 8 x 4 = 86, which is what offBits
    // repeats.
    blank.palette().resize(8);
    std::string file = EncodeBmp(blank);
    const std::size_t offBits = 54 + 8 * 4;
    // The explicit length of 18 keeps the embedded zero bytes, which would otherwise end a C
    // string.
    const std::string rle(
        "\x01\x05"
        "\x00\x03\x01\x02\x03\x00"
        "\x00\x00"
        "\x00\x02\x02\x01"
        "\x01\x07"
        "\x00\x01",
        18);
    file[30] = 1;                                   // BI_RLE8
    file[34] = file[35] = file[36] = file[37] = 0;  // image size unknown
    // Replaces the encoder's uncompressed pixels with the run-length stream.
    file.replace(offBits, std::string::npos, rle);
    const Bitmap b = FromBytes(file);
    const std::uint8_t bottom[] = {5, 1, 2, 3};
    // The first stored line fills the bottom row, which is row 2 here: 5 from the run, then 1, 2,
    // 3 from the absolute run.
    EXPECT_EQ(std::memcmp(b.row(2), bottom, 4), 0);
    const std::uint8_t middle[] = {0, 0, 0, 0};
    EXPECT_EQ(std::memcmp(b.row(1), middle, 4), 0);
    const std::uint8_t top[] = {0, 0, 7, 0};
    // After the end of line the position is at the start of row 1; the delta (2, 1) moves it to
    // column 2 of row 0, where the run writes 7.
    EXPECT_EQ(std::memcmp(b.row(0), top, 4), 0);

    std::string beyond = file;
    // Byte 13 of the stream is the delta's vertical step; 9 rows up from row 1 is far outside a
    // 3-row picture.
    beyond[offBits + 13] = 9;  // the delta now leaves the image
    EXPECT_THROW(FromBytes(beyond), PapyraError);
    std::string cut = file;
    // The first five bytes are the run, then 00 03 01, so the stream stops after one of the three
    // absolute pixels.
    cut.resize(offBits + 5);  // inside the absolute run
    EXPECT_THROW(FromBytes(cut), PapyraError);
    std::string topDown = file;
    // Bytes 22 to 25 become FD FF FF FF, which is a height of -3; a negative height marks a
    // top-down image, and a top-down run-length file must be refused.
    topDown[25] = static_cast<char>(0xFF);  // height -3 + sign: top-down RLE
    topDown[22] = static_cast<char>(0xFD);
    topDown[23] = topDown[24] = static_cast<char>(0xFF);
    EXPECT_THROW(FromBytes(topDown), PapyraError);
}

// Every writable format, with full and short palettes and with default and custom masks, must
// decode back to exactly the Bitmap that was encoded.
TEST(BmpWriter, EveryFormatRoundTrips) {
    using enum PixelFormat;
    struct Case {
        PixelFormat format;
        std::size_t paletteSize;
        ChannelMasks masks;
    };
    // Short palettes (5 and 7 entries) and custom masks, including a 10-10-10 layout without
    // alpha, check that the writer stores what the Bitmap holds rather than defaults.
    const Case cases[] = {
        {Bpp1, 2, {}},
        {Bpp4, 16, {}},
        {Bpp4, 5, {}},
        {Bpp8, 256, {}},
        {Bpp8, 7, {}},
        {Bpp15, 0, DefaultMasksOf(Bpp15)},
        {Bpp16, 0, DefaultMasksOf(Bpp16)},
        {Bpp16, 0, {0x0F00, 0x00F0, 0x000F, 0xF000}},
        {Bpp24, 0, {}},
        {Bpp32, 0, DefaultMasksOf(Bpp32)},
        {Bpp32, 0, {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000}},
        {Bpp32, 0, {0x000003FF, 0x000FFC00, 0x3FF00000, 0}},
    };
    for (const Case& c : cases) {
        // The trace shows the bit count, which tells the formats apart in a failure message.
        SCOPED_TRACE(BitsPerPixelOf(c.format));
        Bitmap b(7, 5, c.format);
        b.masks() = c.masks;
        // Entry i is {i, 1, 255 - i, 0}, so every entry differs and a reordered palette is caught.
        for (std::size_t i = 0; i < c.paletteSize; ++i)
            b.palette().push_back(
                {static_cast<std::uint8_t>(i), 1, static_cast<std::uint8_t>(255 - i), 0});
        // For Bpp8 the modulo keeps each byte a valid index into a short palette, e.g. 7 entries
        // allow only 0 to 6; other formats just wrap at 256.
        const int mod = c.paletteSize ? static_cast<int>(c.paletteSize) : 256;
        for (int y = 0; y < b.height(); ++y) {
            // Counts only the bytes that hold pixels, e.g. 7 pixels at 4 bits give (28 + 7) / 8 =
            // 4 bytes, so the row padding is left untouched.
            const std::size_t used =
                (static_cast<std::size_t>(b.width()) * b.bitsPerPixel() + 7) / 8;
            for (std::size_t i = 0; i < used; ++i)
                b.row(y)[i] = static_cast<std::uint8_t>((y * 31 + i * 7) % mod);
            // The bytewise pattern could put out-of-range indices in the nibbles or bits, so these
            // formats are refilled: Bpp1 with 0xA6, Bpp4 with two equal nibbles, e.g. 5 entries, y
            // 1, i 3 give 4 x 0x11 = 0x44.
            if (c.format == Bpp1 || c.format == Bpp4) {
                // Keep indices inside the palette and padding bits clear.
                for (std::size_t i = 0; i < used; ++i)
                    b.row(y)[i] = c.format == Bpp1
                                      ? 0xA6
                                      : static_cast<std::uint8_t>(((y + i) % c.paletteSize) * 0x11);
                // Seven pixels leave unused bits in the last byte: the eighth bit at 1 bit per
                // pixel, or the low nibble at 4, and they are cleared because the comparison
                // covers them.
                b.row(y)[used - 1] &= c.format == Bpp1 ? 0xFE : 0xF0;
            }
        }
        const std::string file = EncodeBmp(b);
        // The comparison is Bitmap equality, so pixels, palette, masks and format must all survive
        // the round trip.
        EXPECT_TRUE(FromBytes(file) == b);
    }
}

TEST(BmpWriter, RefusesEmptyAndCustomBitmaps) {
    // A default-constructed Bitmap has nothing to write, and the Custom format has no BMP form, so
    // both must throw.
    EXPECT_THROW(EncodeBmp(Bitmap()), PapyraError);
    EXPECT_THROW(EncodeBmp(Bitmap(2, 2, PixelFormat::Custom)), PapyraError);
}

// Refuses run-length files whose data is too short to describe the declared size, before the
// picture is allocated.
TEST(BmpReader, RunLengthDataMustBeAbleToFillTheDeclaredSize) {
    // Two bytes of run-length data give at most 255 pixels.
    auto rleFile = [](int width, int height, const std::string& data) {
        Bitmap blank(1, 1, PixelFormat::Bpp8);
        blank.palette().resize(8);
        std::string file = EncodeBmp(blank);
        for (int i = 0; i < 4; ++i) {
            file[18 + i] = static_cast<char>((width >> (8 * i)) & 0xFF);
            file[22 + i] = static_cast<char>((height >> (8 * i)) & 0xFF);
            file[34 + i] = 0;  // image size unknown
        }
        file[30] = 1;  // BI_RLE8
        file.replace(54 + 8 * 4, std::string::npos, data);
        return file;
    };
    // The densest real data: full runs and an end of line for every row.
    std::string dense;
    for (int y = 0; y < 64; ++y)
        dense += std::string("\xFF\x03\xFF\x03\xFF\x03\xFF\x03\x00\x00", 10);
    dense += std::string("\x00\x01", 2);
    // The width of 1020 equals four full runs, so each row is exactly filled.
    const Bitmap b = FromBytes(rleFile(1020, 64, dense));
    // The last pixel of the top row and the first of the bottom row show that every row was
    // decoded.
    EXPECT_EQ(b.row(0)[1019], 3);
    EXPECT_EQ(b.row(63)[0], 3);

    // 8 KiB of runs fill a million pixels at most: a picture of four million
    // is refused before its pixels are allocated; one of a million is not.
    std::string runs;
    // 4096 runs of 255 pixels give 1,044,480 pixels from 8192 bytes: fewer than the 4,000,000 of
    // 2000x2000, but at least the 1,000,000 of 2000x500.
    for (int i = 0; i < 4096; ++i) runs += "\xFF\x03";
    EXPECT_THROW(FromBytes(rleFile(2000, 2000, runs)), PapyraError);
    EXPECT_NO_THROW(FromBytes(rleFile(2000, 500, runs)));
}
