#pragma once

#include <array>
#include <cstdint>

#include "platform/Bitmap.h"

namespace papyra::effects {

// Trace's fixed 256-colour palette: every combination of 8 red levels, 8 green
// levels and 4 blue levels (the eye is least sensitive to blue), the levels
// spread evenly over 0..255 and both ends included. Index = red level * 32 +
// green level * 4 + blue level.
const std::array<PaletteEntry, 256>& TracePalette();

// The index of the palette colour nearest to (blue, green, red): the nearest
// level of each channel (a tie goes to the darker level). Because the palette
// is a full grid of levels, that is also the nearest colour in RGB distance.
std::uint8_t TraceIndexOf(std::uint8_t blue, std::uint8_t green, std::uint8_t red);

// An 8-bit copy of a 24-bit bitmap whose pixels are TraceIndexOf its colours,
// with TracePalette as its palette.
Bitmap ReduceToTracePalette(const Bitmap& s);

}  // namespace papyra::effects
