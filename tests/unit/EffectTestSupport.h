#pragma once

// Small pictures for the effect tests.
#include <cstdint>
#include <initializer_list>
#include <random>
#include <vector>

#include "platform/Bitmap.h"

namespace papyra::test {

struct Bgr {
    std::uint8_t b, g, r;
    friend bool operator==(const Bgr&, const Bgr&) = default;
};

inline Bgr PixelAt(const Bitmap& bitmap, int x, int y) {
    const PaletteEntry e = bitmap.pixel(x, y);
    return {e.blue, e.green, e.red};
}

inline void SetPixel(Bitmap& bitmap, int x, int y, Bgr c) {
    std::uint8_t* p = bitmap.row(y) + 3 * x;
    p[0] = c.b;
    p[1] = c.g;
    p[2] = c.r;
}

inline Bitmap Uniform(int w, int h, Bgr c) {
    Bitmap b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) SetPixel(b, x, y, c);
    return b;
}

// A grey picture from rows of values (all three channels equal).
inline Bitmap Grey(std::initializer_list<std::initializer_list<int>> rows) {
    const int h = static_cast<int>(rows.size());
    const int w = h ? static_cast<int>(rows.begin()->size()) : 0;
    Bitmap b(w, h);
    int y = 0;
    for (const auto& row : rows) {
        int x = 0;
        for (int v : row) {
            const auto c = static_cast<std::uint8_t>(v);
            SetPixel(b, x++, y, {c, c, c});
        }
        ++y;
    }
    return b;
}

// The blue channel of every pixel, row by row (for grey pictures).
inline std::vector<std::vector<int>> GreyValues(const Bitmap& b) {
    std::vector<std::vector<int>> rows(static_cast<std::size_t>(b.height()));
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x)
            rows[static_cast<std::size_t>(y)].push_back(PixelAt(b, x, y).b);
    return rows;
}

// Random bytes; with `colours` > 0, pixels drawn from that many colours in
// runs, so that pictures have flat areas as well as edges.
inline Bitmap RandomPicture(int w, int h, unsigned seed, int colours = 0) {
    std::mt19937 gen(seed);
    Bitmap b(w, h);
    std::vector<Bgr> palette;
    for (int i = 0; i < colours; ++i)
        palette.push_back({static_cast<std::uint8_t>(gen()), static_cast<std::uint8_t>(gen()),
                           static_cast<std::uint8_t>(gen())});
    Bgr current{0, 0, 0};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (colours == 0)
                current = {static_cast<std::uint8_t>(gen()), static_cast<std::uint8_t>(gen()),
                           static_cast<std::uint8_t>(gen())};
            else if (gen() % 4 == 0)
                current = palette[gen() % palette.size()];
            SetPixel(b, x, y, current);
        }
    return b;
}

// An 8-bit palette picture with a grey ramp palette.
inline Bitmap PalettePicture(int w, int h, unsigned seed) {
    std::mt19937 gen(seed);
    Bitmap b(w, h, PixelFormat::Bpp8);
    b.palette().resize(256);
    for (int i = 0; i < 256; ++i)
        b.palette()[i] = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i),
                          static_cast<std::uint8_t>(i / 2), 0};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) b.row(y)[x] = static_cast<std::uint8_t>(gen());
    return b;
}

}  // namespace papyra::test
