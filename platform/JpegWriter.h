#pragma once

#include <string>

#include "platform/Bitmap.h"

namespace papyra {

// Encodes the bitmap as a baseline JFIF file with three components (any
// pixel format is converted to colour first). Throws PapyraError for an empty
// bitmap, a custom pixel format or a side above 65500 pixels.
std::string EncodeJpeg(const Bitmap& bitmap, int quality = 90);

}  // namespace papyra
