#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>
// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>

#include "platform/BmpReader.h"
#include "platform/Error.h"
#include "platform/JpegReader.h"
#include "platform/JpegWriter.h"

using namespace papyra;

namespace {

const std::string kJpeg = std::string(PAPYRA_TESTDATA) + "/jpeg/";
// Made at build time, too big to keep in the repository.
const std::string kLargeJpeg = std::string(PAPYRA_LARGE_TESTDATA) + "/jpeg/large_4000x3000.jpg";

std::vector<std::uint8_t> Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

Bitmap Decode(const std::string& bytes, int screenDepth = 24) {
    return DecodeJpeg(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(),
                      screenDepth);
}

// Peak signal-to-noise ratio over the blue, green and red bytes.
double Psnr(const Bitmap& a, const Bitmap& b) {
    const Bitmap x = a.toBgr24();
    const Bitmap y = b.toBgr24();
    EXPECT_EQ(x.width(), y.width());
    EXPECT_EQ(x.height(), y.height());
    double sum = 0;
    for (int r = 0; r < x.height(); ++r)
        for (int i = 0; i < 3 * x.width(); ++i) {
            const double d = x.row(r)[i] - y.row(r)[i];
            sum += d * d;
        }
    const double mse = sum / (3.0 * x.width() * x.height());
    return mse == 0 ? 99 : 10 * std::log10(255.0 * 255.0 / mse);
}

// Average colour of a block, as blue, green, red.
std::array<double, 3> Mean(const Bitmap& bitmap, int x0, int y0, int w, int h) {
    const Bitmap b = bitmap.toBgr24();
    std::array<double, 3> sum{};
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x)
            for (int c = 0; c < 3; ++c) sum[static_cast<std::size_t>(c)] += b.row(y)[3 * x + c];
    for (double& s : sum) s /= w * h;
    return sum;
}

void ExpectColour(const std::array<double, 3>& bgr, double r, double g, double b, double tol) {
    EXPECT_NEAR(bgr[2], r, tol);
    EXPECT_NEAR(bgr[1], g, tol);
    EXPECT_NEAR(bgr[0], b, tol);
}

enum class Coding { Arithmetic, Progressive };

// A flat picture encoded by libjpeg itself: every sample `value`, with the
// coding that `configure` chooses on top of the defaults.
template <typename Configure>
std::string EncodeFlat(int width, int height, int components, J_COLOR_SPACE space, JSAMPLE value,
                       Configure configure) {
    jpeg_compress_struct c;
    jpeg_error_mgr errors;
    c.err = jpeg_std_error(&errors);
    jpeg_create_compress(&c);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &buffer, &size);
    c.image_width = static_cast<JDIMENSION>(width);
    c.image_height = static_cast<JDIMENSION>(height);
    c.input_components = components;
    c.in_color_space = space;
    jpeg_set_defaults(&c);
    configure(c);
    jpeg_start_compress(&c, TRUE);
    std::vector<JSAMPLE> row(static_cast<std::size_t>(components) * static_cast<std::size_t>(width),
                             value);
    JSAMPROW rows[] = {row.data()};
    while (c.next_scanline < c.image_height) jpeg_write_scanlines(&c, rows, 1);
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    std::string file(reinterpret_cast<const char*>(buffer), size);
    std::free(buffer);
    return file;
}

// A flat grey picture encoded by libjpeg itself, with a coding that our
// writer does not use.
std::string EncodeFlatGrey(int width, int height, Coding coding) {
    return EncodeFlat(width, height, 3, JCS_RGB, 128, [coding](jpeg_compress_struct& c) {
        if (coding == Coding::Arithmetic)
            c.arith_code = TRUE;
        else
            jpeg_simple_progression(&c);
    });
}

// Inserts a comment segment of `bytes` bytes after the start marker: data that
// a decoder skips, making a file as large as a crafted one may be.
std::string WithPadding(std::string file, std::size_t bytes) {
    while (bytes > 0) {
        const std::size_t n = std::min<std::size_t>(bytes, 60000);
        std::string segment = "\xFF\xFE";
        segment += static_cast<char>((n + 2) >> 8);
        segment += static_cast<char>((n + 2) & 0xFF);
        segment += std::string(n, ' ');
        file.insert(2, segment);
        bytes -= n;
    }
    return file;
}

// The frame header's size set to width x height.
std::string WithDeclaredSize(std::string file, int width, int height) {
    for (std::size_t i = 0; i + 8 < file.size(); ++i) {
        const auto marker = static_cast<unsigned char>(file[i + 1]);
        if (static_cast<unsigned char>(file[i]) == 0xFF && marker >= 0xC0 && marker <= 0xC2) {
            file[i + 5] = static_cast<char>(height >> 8);
            file[i + 6] = static_cast<char>(height & 0xFF);
            file[i + 7] = static_cast<char>(width >> 8);
            file[i + 8] = static_cast<char>(width & 0xFF);
            break;
        }
    }
    return file;
}

// A small CMYK progressive picture, as libjpeg encodes it (no subsampling).
std::string EncodeProgressiveCmyk(int width, int height) {
    return EncodeFlat(width, height, 4, JCS_CMYK, 100,
                      [](jpeg_compress_struct& c) { jpeg_simple_progression(&c); });
}

}  // namespace

TEST(JpegReader, HeadersOfTheCorpus) {
    struct Case {
        const char* file;
        int width, height, components;
    };
    const Case cases[] = {
        {"baseline_420_320x240.jpg", 320, 240, 3},
        {"baseline_444_320x240.jpg", 320, 240, 3},
        {"gray_320x240.jpg", 320, 240, 1},
        {"cmyk_adobe_320x240.jpg", 320, 240, 4},
        {"progressive_420_320x240.jpg", 320, 240, 3},
        {"odd_33x17_420.jpg", 33, 17, 3},
        {"tiny_1x1.jpg", 1, 1, 3},
        // The header of a cut file is still whole.
        {"truncated_50pct.jpg", 320, 240, 3},
        {"truncated_progressive_50pct.jpg", 320, 240, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const JpegHeader h = ReadJpegHeaderFile(kJpeg + c.file);
        EXPECT_EQ(h.width, c.width);
        EXPECT_EQ(h.height, c.height);
        EXPECT_EQ(h.components, c.components);
        EXPECT_EQ(h.orientation, 1);
    }
}

TEST(JpegReader, ColourFilesDecodeCloseToTheSource) {
    const Bitmap source = ReadBmpFile(kJpeg + "reference/source_320x240.bmp");
    struct Case {
        const char* file;
        double minPsnr;
    };
    const Case cases[] = {
        {"baseline_420_320x240.jpg", 35},          {"baseline_444_320x240.jpg", 36.5},
        {"baseline_422_320x240.jpg", 35.5},        {"baseline_440_320x240.jpg", 35.5},
        {"baseline_411_320x240.jpg", 34.5},        {"cmyk_adobe_320x240.jpg", 36},
        {"cmyk_adobe_inverted_320x240.jpg", 38.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const Bitmap b = ReadJpegFile(kJpeg + c.file);
        EXPECT_EQ(b.format(), PixelFormat::Bpp24);
        EXPECT_GT(Psnr(b, source), c.minPsnr);
    }
    // Other codings of the same picture give exactly the same pixels.
    const Bitmap baseline = ReadJpegFile(kJpeg + "baseline_420_320x240.jpg");
    for (const char* file : {"progressive_420_320x240.jpg", "arithmetic_420_320x240.jpg",
                             "restart_rows_320x240.jpg", "restart_7blocks_320x240.jpg"})
        EXPECT_TRUE(ReadJpegFile(kJpeg + file) == baseline) << file;
}

TEST(JpegReader, GreyFilesGiveEightBitsWithAGreyPalette) {
    const Bitmap grey = ReadJpegFile(kJpeg + "gray_320x240.jpg");
    ASSERT_EQ(grey.format(), PixelFormat::Bpp8);
    ASSERT_EQ(grey.palette().size(), 256u);
    EXPECT_EQ(grey.palette()[77], (PaletteEntry{77, 77, 77, 0}));
    // Compare with the source's Rec.601 luma.
    const Bitmap source = ReadBmpFile(kJpeg + "reference/source_320x240.bmp");
    Bitmap luma(source.width(), source.height(), PixelFormat::Bpp8);
    luma.palette() = grey.palette();
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < source.width(); ++x) {
            const std::uint8_t* p = source.row(y) + 3 * x;
            luma.row(y)[x] =
                static_cast<std::uint8_t>(std::lround(0.114 * p[0] + 0.587 * p[1] + 0.299 * p[2]));
        }
    EXPECT_GT(Psnr(grey, luma), 39.5);
}

TEST(JpegReader, SmallAndOddSizes) {
    const Bitmap tiny = ReadJpegFile(kJpeg + "tiny_1x1.jpg");
    ASSERT_EQ(tiny.width(), 1);
    ExpectColour(Mean(tiny, 0, 0, 1, 1), 51, 102, 204, 2.5);
    const Bitmap odd = ReadJpegFile(kJpeg + "odd_33x17_420.jpg");
    ASSERT_EQ(odd.width(), 33);
    ASSERT_EQ(odd.height(), 17);
    ExpectColour(Mean(odd, 0, 0, 33, 17), 142, 149, 17, 3);
}

TEST(JpegReader, LargeFileCorners) {
    const JpegHeader h = ReadJpegHeaderFile(kLargeJpeg);
    EXPECT_EQ(h.width, 4000);
    EXPECT_EQ(h.height, 3000);
    EXPECT_EQ(h.components, 3);
    EXPECT_EQ(h.orientation, 1);
    const Bitmap big = ReadJpegFile(kLargeJpeg);
    ASSERT_EQ(big.width(), 4000);
    ASSERT_EQ(big.height(), 3000);
    ExpectColour(Mean(big, 0, 0, 8, 8), 88, 128, 180, 8);
    ExpectColour(Mean(big, 3992, 0, 8, 8), 4, 16, 64, 8);
    ExpectColour(Mean(big, 0, 2992, 8, 8), 248, 220, 155, 8);
    ExpectColour(Mean(big, 3992, 2992, 8, 8), 226, 143, 36, 8);
}

TEST(JpegReader, ExifOrientationShowsThePictureUpright) {
    for (int n = 1; n <= 8; ++n) {
        SCOPED_TRACE(n);
        const std::string file = kJpeg + "exif_orientation_" + std::to_string(n) + ".jpg";
        const JpegHeader h = ReadJpegHeaderFile(file);
        EXPECT_EQ(h.orientation, n);
        EXPECT_EQ(h.displayWidth(), 64);
        EXPECT_EQ(h.displayHeight(), 32);
        const Bitmap b = ReadJpegFile(file);
        ASSERT_EQ(b.width(), 64);
        ASSERT_EQ(b.height(), 32);
        // Quadrant centres: red, green / blue, white.
        ExpectColour(Mean(b, 12, 4, 8, 8), 255, 0, 0, 6);
        ExpectColour(Mean(b, 44, 4, 8, 8), 0, 255, 0, 6);
        ExpectColour(Mean(b, 12, 20, 8, 8), 0, 0, 255, 6);
        ExpectColour(Mean(b, 44, 20, 8, 8), 255, 255, 255, 6);
    }
}

TEST(JpegReader, EightBitScreensGetAPaletteImage) {
    const Bitmap full = ReadJpegFile(kJpeg + "baseline_444_320x240.jpg");
    const Bitmap quantised = ReadJpegFile(kJpeg + "baseline_444_320x240.jpg", 8);
    ASSERT_EQ(quantised.format(), PixelFormat::Bpp8);
    EXPECT_LE(quantised.palette().size(), 256u);
    EXPECT_GT(quantised.palette().size(), 16u);
    EXPECT_GT(Psnr(quantised, full), 25);
    EXPECT_EQ(ReadJpegFile(kJpeg + "gray_320x240.jpg", 8).palette().size(), 256u);
}

TEST(JpegReader, RefusesBrokenAndHostileFiles) {
    for (const char* file : {"truncated_50pct.jpg", "truncated_progressive_50pct.jpg",
                             "header_only_no_scan.jpg", "empty_0_bytes.jpg", "random_bytes.jpg",
                             "png_renamed.jpg", "huge_declared_60000x60000.jpg"}) {
        SCOPED_TRACE(file);
        EXPECT_THROW(ReadJpegFile(kJpeg + file), PapyraError);
        const std::vector<std::uint8_t> bytes = Bytes(kJpeg + file);
        EXPECT_THROW(DecodeJpeg(bytes.data(), bytes.size()), PapyraError);
    }
    for (const char* file : {"header_only_no_scan.jpg", "empty_0_bytes.jpg", "random_bytes.jpg",
                             "png_renamed.jpg", "huge_declared_60000x60000.jpg", "missing.jpg"})
        EXPECT_THROW(ReadJpegHeaderFile(kJpeg + file), PapyraError) << file;
}

TEST(JpegReader, RefusesTinyFilesDeclaringLargeImages) {
    // A valid 1x1 file whose frame header claims 8000x8000: below the pixel
    // limit, but far too little data for that many blocks.
    std::vector<std::uint8_t> bytes = Bytes(kJpeg + "tiny_1x1.jpg");
    for (std::size_t i = 0; i + 8 < bytes.size(); ++i)
        if (bytes[i] == 0xFF && bytes[i + 1] == 0xC0) {
            bytes[i + 5] = bytes[i + 7] = 8000 >> 8;
            bytes[i + 6] = bytes[i + 8] = 8000 & 0xFF;
            break;
        }
    EXPECT_THROW(DecodeJpeg(bytes.data(), bytes.size()), PapyraError);
}

TEST(JpegReader, ReadsFlatArithmeticCodedPictures) {
    // Arithmetic coding spends almost nothing on a flat picture: a whole
    // 1920x1080 grey picture is a few hundred bytes, yet a valid file.
    const std::string file = EncodeFlatGrey(1920, 1080, Coding::Arithmetic);
    ASSERT_LT(file.size(), 1920u * 1080 / 64 / 8);  // less than a bit per block

    Bitmap b;
    ASSERT_NO_THROW(b = Decode(file));
    ASSERT_EQ(b.width(), 1920);
    ASSERT_EQ(b.height(), 1080);
    ExpectColour(Mean(b, 960, 540, 8, 8), 128, 128, 128, 1);
}

TEST(JpegReader, RefusesFilesWithMoreScansThanAnyEncoderWrites) {
    // Every scan of a progressive file is run over the whole picture: a file
    // that repeats a small scan thousands of times keeps a decoder busy for
    // minutes. Repeating one scan of a normal file shows the limit.
    const std::string file = EncodeFlatGrey(64, 64, Coding::Progressive);
    std::vector<std::size_t> scans;  // offsets of the SOS markers
    for (std::size_t i = 2; i + 4 <= file.size();) {
        ASSERT_EQ(static_cast<unsigned char>(file[i]), 0xFF);
        const auto marker = static_cast<unsigned char>(file[i + 1]);
        if (marker == 0xD9) break;
        std::size_t next = i + 2 + (static_cast<unsigned char>(file[i + 2]) << 8) +
                           static_cast<unsigned char>(file[i + 3]);
        if (marker == 0xDA) {
            scans.push_back(i);
            while (static_cast<unsigned char>(file[next]) != 0xFF || file[next + 1] == 0) ++next;
        }
        i = next;
    }
    ASSERT_GE(scans.size(), 3u);
    const std::size_t eoi = file.size() - 2;
    // The last scan is a refinement scan of one component: repeating it
    // costs libjpeg a warning, nothing more.
    const std::string last = file.substr(scans.back(), eoi - scans.back());
    auto withScans = [&](std::size_t count) {
        std::string out = file.substr(0, eoi);
        for (std::size_t n = scans.size(); n < count; ++n) out += last;
        return out + file.substr(eoi);
    };
    EXPECT_NO_THROW(Decode(withScans(kMaxJpegScans)));
    EXPECT_THROW(Decode(withScans(kMaxJpegScans + 1)), PapyraError);
    // Like the 1.7 MB file of 379 scans that took a decoder 24 seconds.
    EXPECT_THROW(Decode(withScans(379)), PapyraError);
}

TEST(JpegReader, PixelLimitSuitsWallpapersAndIsCheckedOnTheHeader) {
    // Padding satisfies the one-bit-per-block rule, so only the pixel limit
    // keeps a small file from asking for gigabytes.
    const std::vector<std::uint8_t> tinyBytes = Bytes(kJpeg + "tiny_1x1.jpg");
    const std::string tiny(tinyBytes.begin(), tinyBytes.end());
    auto header = [](const std::string& file) {
        return ReadJpegHeader(reinterpret_cast<const std::uint8_t*>(file.data()), file.size());
    };
    const std::string atLimit = WithPadding(WithDeclaredSize(tiny, 8192, 8192), 400000);
    EXPECT_EQ(header(atLimit).width, 8192);  // twice an 8K screen's pixels
    for (const auto& [w, h] : {std::pair{8193, 8192}, {16384, 16384}, {12000, 9000}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        const std::string beyond = WithPadding(WithDeclaredSize(tiny, w, h), 2000000);
        EXPECT_THROW(header(beyond), PapyraError);
        EXPECT_THROW(Decode(beyond), PapyraError);
    }
}

TEST(JpegReader, DecoderMemoryIsCapped) {
    // A progressive CMYK picture keeps every coefficient of its four
    // components until the last scan: at 8192x8192 that is 512 MiB, more than
    // the decoder may take, and is refused before it is allocated.
    const std::string file =
        WithPadding(WithDeclaredSize(EncodeProgressiveCmyk(64, 64), 8192, 8192), 1100000);
    try {
        Decode(file);
        ADD_FAILURE() << "decoded";
    } catch (const PapyraError& e) {
        EXPECT_NE(std::string(e.what()).find("memory"), std::string::npos) << e.what();
    }
    // The same picture at its own size decodes.
    const Bitmap small = Decode(EncodeProgressiveCmyk(64, 64));
    EXPECT_EQ(small.width(), 64);
}

TEST(JpegReader, AMissingEndMarkerAloneIsNoFault) {
    for (const char* name : {"baseline_420_320x240.jpg", "progressive_420_320x240.jpg",
                             "restart_rows_320x240.jpg", "gray_320x240.jpg"}) {
        SCOPED_TRACE(name);
        const std::vector<std::uint8_t> whole = Bytes(kJpeg + name);
        ASSERT_GE(whole.size(), 2u);
        ASSERT_EQ(whole[whole.size() - 2], 0xFF);
        ASSERT_EQ(whole[whole.size() - 1], 0xD9);
        const Bitmap expected = DecodeJpeg(whole.data(), whole.size());
        const std::string cut(whole.begin(), whole.end() - 2);
        Bitmap b;
        ASSERT_NO_THROW(b = Decode(cut));
        EXPECT_EQ(Psnr(b, expected), 99);
        // Also through the file reader, as convert and set read it.
        const std::string path = testing::TempDir() + "/no-eoi.jpg";
        std::ofstream(path, std::ios::binary) << cut;
        EXPECT_EQ(Psnr(ReadJpegFile(path), expected), 99);
        // Data cut inside the scan stays an error.
        EXPECT_THROW(Decode(std::string(whole.begin(), whole.end() - 200)), PapyraError);
    }
}

TEST(JpegWriter, BaselineQuality90WithThreeComponents) {
    Bitmap picture(48, 40, PixelFormat::Bpp24);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            std::uint8_t* p = picture.row(y) + 3 * x;
            p[0] = static_cast<std::uint8_t>(4 * x);
            p[1] = static_cast<std::uint8_t>(5 * y);
            p[2] = static_cast<std::uint8_t>(200 - 2 * x);
        }
    const std::string file = EncodeJpeg(picture);
    const auto sof0 = file.find("\xFF\xC0", 0, 2);
    ASSERT_NE(sof0, std::string::npos);
    EXPECT_EQ(file.find("\xFF\xC2", 0, 2), std::string::npos);  // not progressive
    EXPECT_EQ(static_cast<unsigned char>(file[sof0 + 9]), 3u);  // components
    // Quality 90 scales the standard luminance table by 20%: 16 becomes 3.
    const auto dqt = file.find("\xFF\xDB", 0, 2);
    ASSERT_NE(dqt, std::string::npos);
    EXPECT_EQ(static_cast<unsigned char>(file[dqt + 5]), 3u);

    const Bitmap back = Decode(file);
    EXPECT_EQ(back.format(), PixelFormat::Bpp24);
    EXPECT_GT(Psnr(back, picture), 38);

    // A grey palette picture is still written with three components.
    Bitmap grey(9, 9, PixelFormat::Bpp8);
    grey.palette() = {{10, 10, 10, 0}, {200, 200, 200, 0}};
    grey.row(4)[4] = 1;
    const std::string greyFile = EncodeJpeg(grey);
    EXPECT_EQ(static_cast<unsigned char>(greyFile[greyFile.find("\xFF\xC0", 0, 2) + 9]), 3u);
    EXPECT_GT(Psnr(Decode(greyFile), grey), 30);
}

TEST(JpegWriter, RefusesWhatJpegCannotHold) {
    EXPECT_THROW(EncodeJpeg(Bitmap()), PapyraError);
    EXPECT_THROW(EncodeJpeg(Bitmap(2, 2, PixelFormat::Custom)), PapyraError);
    EXPECT_THROW(EncodeJpeg(Bitmap(70000, 1)), PapyraError);  // libjpeg's own limit
}
