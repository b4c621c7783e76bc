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

}  // namespace papyra
