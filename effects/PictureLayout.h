#pragma once

#include "effects/TProEffectImage.h"

namespace papyra {

// Where the effect image draws its picture in a client area of the given size
// (centred and proportional): a picture that fits is drawn at its own size; a
// larger one is shrunk to fit, keeping its aspect ratio (sizes truncated);
// either way centred with the spare width and height halved (integer
// division). An empty picture or client area gives an empty rectangle.
EffectRect PictureDisplayRect(int pictureWidth, int pictureHeight, int clientWidth,
                              int clientHeight);

}  // namespace papyra
