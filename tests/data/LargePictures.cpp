// large_test_pictures FOLDER: writes the two 4000x3000 test pictures that are
// too big to keep in git, the same bytes on every run:
//   FOLDER/bmp-extra/large_4000x3000_24bpp_v3.bmp  (36,000,054 bytes)
//   FOLDER/jpeg/large_4000x3000.jpg                (quality 85, 4:2:0)
// The bitmap is written byte by byte and the JPEG straight through libjpeg, so
// neither depends on the readers and writers the tests check. What each picture
// shows is described in the README beside the folder's other files.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>

namespace fs = std::filesystem;

namespace {

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;

using Rgb = std::array<double, 3>;

// a + (b - a) * t per channel, rounded to a byte.
std::array<std::uint8_t, 3> Mix(const Rgb& a, const Rgb& b, double t) {
    std::array<std::uint8_t, 3> out{};
    for (int c = 0; c < 3; ++c)
        out[c] = static_cast<std::uint8_t>(std::lround(a[c] + (b[c] - a[c]) * t));
    return out;
}

void PutLe(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// Writes to a temporary name and renames, so an interrupted run leaves no
// half-written file that the build would take as made.
bool WriteAtomically(const fs::path& path, const std::string& bytes) {
    const fs::path temporary = path.string() + ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out.flush()) return false;
    }
    std::error_code error;
    fs::rename(temporary, path, error);
    return !error;
}

// Bottom-up 24-bit BMP with a 40-byte header. A vertical gradient from
// (32,64,128) at the top to (240,192,96) at the bottom, the same along each
// row, and 100x100 squares in the corners: red top left, green top right,
// blue bottom left, white bottom right (as seen upright).
std::string LargeBitmap() {
    constexpr std::uint32_t kStride = kWidth * 3;  // a multiple of 4: no padding
    constexpr std::uint32_t kOffset = 14 + 40;
    std::string file;
    file.reserve(kOffset + std::size_t{kStride} * kHeight);
    file += "BM";
    PutLe(file, kOffset + kStride * kHeight, 4);
    PutLe(file, 0, 4);  // reserved
    PutLe(file, kOffset, 4);
    PutLe(file, 40, 4);
    PutLe(file, kWidth, 4);
    PutLe(file, kHeight, 4);
    PutLe(file, 1, 2);   // planes
    PutLe(file, 24, 2);  // bits per pixel
    PutLe(file, 0, 4);   // BI_RGB
    PutLe(file, kStride * kHeight, 4);
    PutLe(file, 0, 4);  // no resolution
    PutLe(file, 0, 4);
    PutLe(file, 0, 4);  // colours used
    PutLe(file, 0, 4);  // important colours

    const Rgb top{32, 64, 128}, bottom{240, 192, 96};
    using Square = std::array<std::uint8_t, 3>;
    const Square red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255}, white{255, 255, 255};
    for (int stored = 0; stored < kHeight; ++stored) {
        const int y = kHeight - 1 - stored;  // row as seen upright
        const Square shade = Mix(top, bottom, double(y) / (kHeight - 1));
        for (int x = 0; x < kWidth; ++x) {
            const Square* colour = &shade;
            const bool left = x < 100, right = x >= kWidth - 100;
            if (y < 100 && left) colour = &red;
            if (y < 100 && right) colour = &green;
            if (y >= kHeight - 100 && left) colour = &blue;
            if (y >= kHeight - 100 && right) colour = &white;
            file.push_back(static_cast<char>((*colour)[2]));
            file.push_back(static_cast<char>((*colour)[1]));
            file.push_back(static_cast<char>((*colour)[0]));
        }
    }
    return file;
}

// A small generator of our own, so the noise is the same with every library.
class Noise {
  public:
    // Roughly bell-shaped values in -12..12, mean 0 (eight draws of 0..3).
    int next() {
        int sum = 0;
        for (int i = 0; i < 8; ++i) {
            mState = mState * 6364136223846793005ull + 1442695040888963407ull;
            sum += static_cast<int>(mState >> 62);
        }
        return sum - 12;
    }

  private:
    std::uint64_t mState = 20241214;
};

// A smooth photo-like picture: each pixel blends the four corner colours by
// its position, plus light noise so that it compresses like a photograph.
// The 8x8 corner averages stay within about one level of the corner colours.
std::vector<std::uint8_t> LargePhotoRgb() {
    const Rgb topLeft{88, 128, 180}, topRight{4, 16, 64};
    const Rgb bottomLeft{248, 220, 155}, bottomRight{226, 143, 36};
    std::vector<std::uint8_t> rgb(std::size_t{kWidth} * kHeight * 3);
    Noise noise;
    std::uint8_t* p = rgb.data();
    for (int y = 0; y < kHeight; ++y) {
        const double v = double(y) / (kHeight - 1);
        for (int x = 0; x < kWidth; ++x) {
            const double u = double(x) / (kWidth - 1);
            for (int c = 0; c < 3; ++c) {
                const double top = topLeft[c] + (topRight[c] - topLeft[c]) * u;
                const double bottom = bottomLeft[c] + (bottomRight[c] - bottomLeft[c]) * u;
                const long value = std::lround(top + (bottom - top) * v) + noise.next();
                *p++ = static_cast<std::uint8_t>(std::clamp(value, 0L, 255L));
            }
        }
    }
    return rgb;
}

std::string EncodeJpeg(std::vector<std::uint8_t>& rgb) {
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr errors{};
    cinfo.err = jpeg_std_error(&errors);  // on an error libjpeg reports it and exits
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = kWidth;
    cinfo.image_height = kHeight;
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);  // YCbCr, 4:2:0
    jpeg_set_quality(&cinfo, 85, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = rgb.data() + std::size_t{cinfo.next_scanline} * kWidth * 3;
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    std::string bytes(reinterpret_cast<const char*>(buffer), size);
    jpeg_destroy_compress(&cinfo);
    std::free(buffer);
    return bytes;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: large_test_pictures FOLDER\n");
        return 2;
    }
    const fs::path folder = argv[1];
    std::error_code error;
    fs::create_directories(folder / "bmp-extra", error);
    fs::create_directories(folder / "jpeg", error);
    const fs::path bitmap = folder / "bmp-extra/large_4000x3000_24bpp_v3.bmp";
    const fs::path photo = folder / "jpeg/large_4000x3000.jpg";
    if (!WriteAtomically(bitmap, LargeBitmap())) {
        std::fprintf(stderr, "large_test_pictures: cannot write %s\n", bitmap.c_str());
        return 1;
    }
    std::vector<std::uint8_t> rgb = LargePhotoRgb();
    if (!WriteAtomically(photo, EncodeJpeg(rgb))) {
        std::fprintf(stderr, "large_test_pictures: cannot write %s\n", photo.c_str());
        return 1;
    }
    return 0;
}
