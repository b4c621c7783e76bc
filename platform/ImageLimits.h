#pragma once

#include <cstdint>

namespace papyra {

// Limits of the image readers, far above any wallpaper: files beyond them are
// refused before their pixels are allocated or decoded, so that a small file
// cannot cost gigabytes or minutes.

// 2^26 pixels (8192 x 8192): twice an 8K screen (7680 x 4320).
inline constexpr std::int64_t kMaxImagePixels = std::int64_t{1} << 26;

// Memory libjpeg may take for one picture. A progressive file keeps all its
// coefficients, two bytes per pixel and component: three full-resolution
// components at the pixel limit fit.
inline constexpr long kMaxJpegDecoderMemory = 400L << 20;

}  // namespace papyra
