/*
 * Builds Trace's palette and the per-byte nearest-level tables once, in function-local statics. It
 * maps a single colour, or a whole 24-bit bitmap, onto palette indices by looking up each channel.
 */
#include "effects/TracePalette.h"

#include <cstdlib>

namespace papyra::effects {

namespace {

template <int Levels>
struct ChannelLevels {
    std::array<std::uint8_t, Levels> value{};
    std::array<std::uint8_t, 256> nearest{};  // level index for each byte

    ChannelLevels() {
        // The levels are spread evenly and rounded. With 4 levels, (k * 510 + 3) / 6 gives 0, 85,
        // 170 and 255; with 8 levels, level 1 is 517 / 14 = 36.
        for (int k = 0; k < Levels; ++k)
            value[k] = static_cast<std::uint8_t>((k * 255 * 2 + (Levels - 1)) / (2 * (Levels - 1)));
        for (int v = 0; v < 256; ++v) {
            int best = 0;
            // The strict < keeps the lower level on a tie: with 8 levels, byte 18 is 18 away from
            // both 0 and 36, so it maps to 0.
            for (int k = 1; k < Levels; ++k)
                if (std::abs(v - value[k]) < std::abs(v - value[best])) best = k;
            nearest[v] = static_cast<std::uint8_t>(best);
        }
    }
};

const ChannelLevels<8>& RedGreen() {
    static const ChannelLevels<8> levels;
    return levels;
}
const ChannelLevels<4>& Blue() {
    static const ChannelLevels<4> levels;
    return levels;
}

}  // namespace

const std::array<PaletteEntry, 256>& TracePalette() {
    static const std::array<PaletteEntry, 256> palette = [] {
        std::array<PaletteEntry, 256> p{};
        // Bits 0 to 1 of i pick the blue level, bits 2 to 4 green and bits 5 to 7 red, matching
        // the weights in TraceIndexOf.
        for (int i = 0; i < 256; ++i)
            p[i] = {Blue().value[i & 3], RedGreen().value[(i >> 2) & 7], RedGreen().value[i >> 5],
                    0};
        return p;
    }();
    return palette;
}

std::uint8_t TraceIndexOf(std::uint8_t blue, std::uint8_t green, std::uint8_t red) {
    // Example: red 255, green 0 and blue 255 give 7 * 32 + 0 + 3 = 227.
    return static_cast<std::uint8_t>(RedGreen().nearest[red] * 32 + RedGreen().nearest[green] * 4 +
                                     Blue().nearest[blue]);
}

Bitmap ReduceToTracePalette(const Bitmap& s) {
    Bitmap t(s.width(), s.height(), PixelFormat::Bpp8);
    const auto& palette = TracePalette();
    t.palette().assign(palette.begin(), palette.end());
    // Per-channel parts of the index, looked up once per byte.
    std::array<std::uint8_t, 256> red, green, blue;
    for (int v = 0; v < 256; ++v) {
        red[v] = static_cast<std::uint8_t>(RedGreen().nearest[v] * 32);
        green[v] = static_cast<std::uint8_t>(RedGreen().nearest[v] * 4);
        blue[v] = Blue().nearest[v];
    }
    // The source is read as three bytes per pixel in blue, green, red order, so it must be 24-bit.
    for (int y = 0; y < s.height(); ++y) {
        const std::uint8_t* p = s.row(y);
        std::uint8_t* q = t.row(y);
        for (int x = 0; x < s.width(); ++x, p += 3)
            q[x] = static_cast<std::uint8_t>(red[p[2]] + green[p[1]] + blue[p[0]]);
    }
    return t;
}

}  // namespace papyra::effects
