#pragma once

#include <array>
#include <cstdint>

#include "effects/TProEffectImage.h"
#include "platform/Bitmap.h"

// The pixel steps of the effects, on 24-bit bitmaps (blue, green, red bytes).
// TProEffectImage runs them inside its application frame.
namespace papyra::effects {

using ChannelTable = std::array<std::uint8_t, 256>;

// Every channel byte v of every pixel becomes table[v]; row padding is kept.
void ApplyChannelTable(Bitmap& s, const ChannelTable& table);
ChannelTable ContrastTable(int amount);
ChannelTable LightnessTable(int amount);
ChannelTable DarknessTable(int amount);
// Throws PapyraError for level 0 (a division by zero).
ChannelTable PosterizeTable(int level);
// The sine curve applied k times.
ChannelTable SplitlightTable(int k);

void Invert(Bitmap& s);
void AddColorNoise(Bitmap& s, int amount);
void AddMonoNoise(Bitmap& s, int amount);
void Saturation(Bitmap& s, int amount);
void GrayScale(Bitmap& s);
void Solorize(Bitmap& s, int threshold);

void AntiAlias(Bitmap& s);
void SplitBlur(Bitmap& s, int distance);
void Emboss(Bitmap& s);
void Mosaic(Bitmap& s, int size);
void Trace(Bitmap& s, int intensity);

// Read `s`, write every pixel of `d` (same size, 24-bit). Fish eye throws
// PapyraError on a division by zero; Twist throws for amount 0.
void FishEye(const Bitmap& s, Bitmap& d, int amount);
void Twist(const Bitmap& s, Bitmap& d, int amount);
// The fixed-point bilinear resampling of `source` into all of `target`.
void ResampleFixedPoint(const Bitmap& source, Bitmap& target);
void Tile(Bitmap& s, int amount);
void SpotLight(Bitmap& s, int amount, const EffectRect& rect);

}  // namespace papyra::effects
