#pragma once

#include "effects/TProEffectImage.h"
#include "platform/Bitmap.h"

namespace papyra {

// Draws a dotted one-pixel frame along the inside of `rect` by inverting every
// bit of every other pixel (those with x + y even), clipped to the picture.
// Drawing the same frame twice restores every pixel. An empty or inverted
// rectangle draws nothing.
void InvertFocusFrame(Bitmap& picture, const EffectRect& rect);

}  // namespace papyra
