#pragma once

// Plain, literal implementations of the effects, pixel by pixel in the order
// the algorithms describe, kept to prove the library's faster versions equal.
#include "effects/TProEffectImage.h"
#include "platform/Bitmap.h"

namespace papyra::reference {

Bitmap Invert(const Bitmap& picture);
Bitmap AddColorNoise(const Bitmap& picture, int amount);
Bitmap AddMonoNoise(const Bitmap& picture, int amount);
Bitmap AntiAlias(const Bitmap& picture);
Bitmap Contrast(const Bitmap& picture, int amount);
Bitmap FishEye(const Bitmap& picture, int amount);
Bitmap GrayScale(const Bitmap& picture);
Bitmap Lightness(const Bitmap& picture, int amount);
Bitmap Darkness(const Bitmap& picture, int amount);
Bitmap Saturation(const Bitmap& picture, int amount);
Bitmap SplitBlur(const Bitmap& picture, int amount);
Bitmap GaussianBlur(const Bitmap& picture, int amount);
Bitmap Mosaic(const Bitmap& picture, int size);
Bitmap Twist(const Bitmap& picture, int amount);
Bitmap Splitlight(const Bitmap& picture, int amount);
Bitmap Tile(const Bitmap& picture, int amount);
Bitmap SpotLight(const Bitmap& picture, int amount, EffectRect rect);
Bitmap Trace(const Bitmap& picture, int intensity);
Bitmap Emboss(const Bitmap& picture);
Bitmap Solorize(const Bitmap& picture, int threshold);
Bitmap Posterize(const Bitmap& picture, int level);

}  // namespace papyra::reference
