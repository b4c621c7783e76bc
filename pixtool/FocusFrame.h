#pragma once

#include "effects/TProEffectImage.h"
#include "platform/Bitmap.h"

namespace papyra::editor {

// Draws a dotted frame along the inside of `rect` by inverting every bit of
// the pixels of every other dot, clipped to the picture. The frame is `unit`
// pixels thick and its dots are unit x unit squares, in a checkerboard (the
// pixels with x div unit + y div unit even); unit 1 is a one-pixel frame of
// alternate pixels. Drawing the same frame twice restores every pixel. An
// empty or inverted rectangle, or a unit below 1, draws nothing.
void InvertFocusFrame(Bitmap& picture, const EffectRect& rect, int unit = 1);

// The unit that keeps the frame visible where a picture is shown shrunk into
// `shown` (its display rectangle): 1 for a picture shown at its own size,
// else frame and dots two screen pixels large.
int FocusFrameUnit(int pictureWidth, int pictureHeight, const EffectRect& shown);

}  // namespace papyra::editor
