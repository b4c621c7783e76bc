#pragma once

#include <algorithm>
#include <cstdint>

#include "platform/Bitmap.h"

namespace papyra::bench {

// A photograph-like picture: smooth gradients, a few hard edges, some grain.
inline Bitmap MakePicture(int w, int h) {
    Bitmap b(w, h);
    std::uint32_t state = 12345;
    for (int y = 0; y < h; ++y) {
        std::uint8_t* p = b.row(y);
        for (int x = 0; x < w; ++x, p += 3) {
            state = state * 1664525u + 1013904223u;
            const int grain = static_cast<int>(state >> 28) - 8;
            const bool band = ((x / 97) + (y / 61)) % 3 == 0;
            p[0] = static_cast<std::uint8_t>(std::clamp((x * 255) / w + grain, 0, 255));
            p[1] = static_cast<std::uint8_t>(std::clamp((y * 255) / h + grain, 0, 255));
            p[2] = static_cast<std::uint8_t>(
                band ? 220 : std::clamp(((x + y) * 128) / (w + h) + grain, 0, 255));
        }
    }
    return b;
}

// A photograph-like picture without edges: smooth colour gradients with fine noise, so that
// JPEG and the wallpaper road have real work to do.
inline Bitmap PhotoPicture(int width, int height, std::uint32_t seed = 1) {
    Bitmap b(width, height, PixelFormat::Bpp24);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* p = b.row(y);
        for (int x = 0; x < width; ++x, p += 3) {
            seed = seed * 134775813u + 1;
            const int noise = static_cast<int>(seed >> 28) - 8;
            p[0] = static_cast<std::uint8_t>(std::clamp(x * 255 / width + noise, 0, 255));
            p[1] = static_cast<std::uint8_t>(std::clamp(y * 255 / height + noise, 0, 255));
            p[2] = static_cast<std::uint8_t>(
                std::clamp((x + y) * 127 / (width + height) + 64 + noise, 0, 255));
        }
    }
    return b;
}

}  // namespace papyra::bench
