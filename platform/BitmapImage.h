#pragma once

#include <QImage>

#include "platform/Bitmap.h"

namespace papyra {

// A QImage over the bitmap's own pixels, without copying: 24-bit bitmaps as
// BGR888, 32-bit bitmaps with the default masks as RGB32; a null image for any
// other format. The image is valid while the bitmap lives and keeps its size
// and format. Painting on the first form changes the bitmap; the second is
// read-only (Qt copies before any write).
QImage BitmapAsImage(Bitmap& bitmap);
QImage BitmapAsImage(const Bitmap& bitmap);

// A QImage of its own holding the bitmap's picture, for every format the
// suite reads: palettes of 1, 4 and 8 bits, 15 and 16-bit pixels with their
// bit fields, 24 bits, 32 bits with any masks (an alpha mask is dropped, as
// for a wallpaper). A null image for an empty bitmap. This is the one way a
// read picture becomes something a window shows.
QImage BitmapToImage(const Bitmap& bitmap);

}  // namespace papyra
