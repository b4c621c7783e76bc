#pragma once

#include <string>

#include "platform/Bitmap.h"

namespace papyra {

// Encodes the bitmap as a bottom-up BMP file in its own pixel format: palette
// formats with their palette, 15 and 24 bits and plain 32 bits uncompressed,
// other channel masks as bit fields (a version 5 header when there is an
// alpha mask). Device bitmaps are written as 32 bits. Throws PapyraError for
// an empty bitmap or a custom pixel format.
std::string EncodeBmp(const Bitmap& bitmap);

}  // namespace papyra
