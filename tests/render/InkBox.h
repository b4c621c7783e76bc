#pragma once

#include <QRect>

#include "platform/Bitmap.h"

namespace papyra {

// Bounding box of the pixels that differ between two bitmaps of one size.
inline QRect InkBox(const Bitmap& before, const Bitmap& after) {
    QRect box;
    for (int y = 0; y < before.height(); ++y)
        for (int x = 0; x < before.width(); ++x)
            if (!(before.pixel(x, y) == after.pixel(x, y))) box |= QRect(x, y, 1, 1);
    return box;
}

}  // namespace papyra
