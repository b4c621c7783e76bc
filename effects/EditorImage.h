#pragma once

#include "effects/TProEffectImage.h"
#include "platform/Bitmap.h"

// The editor's picture operations besides the effects.
namespace papyra {

// Turns the bitmap a quarter turn anticlockwise in place: the new pixel at
// column x, row y is the old one at column W-1-y, row x. Pixel format,
// palette and masks stay (1- and 4-bit pictures are turned pixel by pixel).
// Throws PapyraError("error.") for a custom format, and on failure leaves the
// bitmap unchanged.
void RotateAnticlockwise(Bitmap& bitmap);

// Adds the offsets to the red, green and blue bytes, each result clamped to
// 0..255. A picture that is not 24-bit is converted to 24 bits first.
void AdjustRGB(int red, int green, int blue, Bitmap& bitmap);

// Mirror images. A picture that is not 24-bit is converted to 24 bits first.
void FlipHorizontally(Bitmap& bitmap);
void FlipVertically(Bitmap& bitmap);

// The crop dialog's step: a new picture of (right - left) x (bottom - top)
// pixels in the picture's own format and palette, holding the pixels of the
// rectangle; parts of the rectangle outside the picture are black (palette
// index 0 for palette formats). An empty rectangle gives an empty picture.
// An inverted rectangle (right < left or bottom < top) is refused: the result
// is an unchanged copy of the picture.
bool IsCropRectInverted(const EffectRect& rect);
Bitmap CropPicture(const Bitmap& picture, const EffectRect& rect);

}  // namespace papyra
