#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/Bitmap.h"

namespace papyra {

// Facts from a JPEG file's headers (everything before the first scan).
struct JpegHeader {
    int width = 0;  // as stored
    int height = 0;
    int components = 0;   // 1 grey, 3 colour, 4 CMYK or YCCK
    int orientation = 1;  // Exif orientation 1..8 (1 when absent or invalid)

    // Size as displayed: orientations 5 to 8 swap width and height.
    int displayWidth() const { return orientation >= 5 ? height : width; }
    int displayHeight() const { return orientation >= 5 ? width : height; }
};

// Limits checked after the header and before any pixel is decoded: at most
// kMaxImagePixels pixels (platform/ImageLimits.h), and, for Huffman-coded
// files, at least one bit of compressed data for every 8x8 block of the
// component with the fewest blocks (a Huffman code is never shorter; the rule
// refuses tiny files that declare huge images). Decoding refuses a file with
// more than kMaxJpegScans scans (encoders write about ten) before the first
// pass, and gives libjpeg at most kMaxJpegDecoderMemory. A decode stops when
// a cancellation is requested (platform/Cancellation.h).
inline constexpr int kMaxJpegScans = 100;

// Reads the headers of a JPEG file; never decodes pixels and reads only as
// far as the first scan. Throws PapyraError (naming the path).
JpegHeader ReadJpegHeaderFile(const std::string& path);
JpegHeader ReadJpegHeader(const std::uint8_t* data, std::size_t size);

// Decodes a whole JPEG at full scale, shown upright by its Exif orientation.
// Colour files give 24 bits (blue, green, red); CMYK and YCCK files are
// converted to 24 bits; grey files give 8 bits with a grey palette. With a
// screen depth of 8 or less, colour files are quantised to 8 bits with a
// 256-colour palette. Data cut inside a scan is an error; a missing end
// marker after complete data is not. Throws PapyraError.
Bitmap DecodeJpeg(const std::uint8_t* data, std::size_t size, int screenDepth = 24);
Bitmap ReadJpegFile(const std::string& path, int screenDepth = 24);

}  // namespace papyra
