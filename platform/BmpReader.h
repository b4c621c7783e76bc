#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/Bitmap.h"

namespace papyra {

// Reads Windows and OS/2 bitmap files: 12 to 124-byte headers; 1, 2, 4 and 8
// bits with palettes (short palettes too), 16 and 32 bits with or without bit
// fields, 24 bits, RLE4 and RLE8, bottom-up and top-down rows. The bitmap keeps
// the file's pixel format, palette and channel masks (2-bit files become 4-bit
// with the same palette). Anything else, and every inconsistent header, throws
// PapyraError with the reason.
//
// Limits, checked before any pixel buffer is allocated: at most
// kMaxImagePixels pixels (platform/ImageLimits.h); uncompressed pixels must be
// present in the file; run-length files may declare at most
// kMaxRlePixelsPerByte pixels per byte of compressed data: two bytes encode
// at most 255 pixels, so data that cannot fill its declared size even so is
// refused. A read stops when a cancellation is requested
// (platform/Cancellation.h).
inline constexpr std::int64_t kMaxRlePixelsPerByte = 128;

Bitmap DecodeBmp(const std::uint8_t* data, std::size_t size);

// Reads a bitmap file; uncompressed rows go from the file straight into the
// bitmap's rows. Errors name the path.
Bitmap ReadBmpFile(const std::string& path);

}  // namespace papyra
