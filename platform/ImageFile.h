#pragma once

#include <string>

#include "platform/Bitmap.h"
#include "platform/ImageKind.h"
#include "platform/Paths.h"

namespace papyra {

// Worker threads: InspectImage, LoadImageAsBitmap and the loaders and savers
// here are reentrant (no shared state), so a search worker may call them.

// Screen colour depth assumed when a program does not say otherwise.
inline constexpr int kDefaultScreenDepth = 24;

// Kind, size and colour text ("2 colors", "16 colors", "256 colors",
// "Highcolor", "Truecolor", "Unknown") of an image file. A JPEG is read up to
// its header only (its size is the upright size by its Exif orientation); its
// colour text depends on the screen depth: "256 colors" at 8 bits or less,
// else "Truecolor". Kind 0 does not open the file.
// Throws PapyraError when the file cannot be read or decoded.
struct ImageInfo {
    ImageKind kind = kImageNone;
    int width = 0;
    int height = 0;
    std::string colors = "Unknown";
};
ImageInfo InspectImage(const std::string& path, int screenDepth = kDefaultScreenDepth);

// Colour text of a bitmap's pixel format ("Unknown" for device and custom).
std::string ColorTextOf(PixelFormat format);

// Fills `bitmap` with the image: a bitmap file in its own pixel format, a JPEG
// decoded at full size and turned upright by its Exif orientation (24 bits;
// 8 bits with a grey palette for grey files; on screens of 8 bits or less,
// colour files quantised to 8 bits with a 256-colour palette). Kind 0 leaves
// the bitmap as it was; so does a failure. Throws PapyraError on failure.
void LoadImageAsBitmap(const std::string& path, Bitmap& bitmap,
                       int screenDepth = kDefaultScreenDepth);

// The editor's load rule: a ".bmp" name is read as a bitmap, every other name
// as JPEG. Throws PapyraError and leaves `picture` unchanged on failure (the
// caller tells the two readers apart by ImageKindOf(path) == kImageBitmap).
void LoadPictureFile(const std::string& path, Bitmap& picture);

// Write the picture as a BMP in its own pixel format, or as a baseline JPEG
// of quality 90 with three components. Replace the file atomically; throw
// PapyraError on failure.
void SavePictureAsBitmap(const Bitmap& picture, const std::string& path,
                         Durability durability = Durability::Synced);
void SavePictureAsJpeg(const Bitmap& picture, const std::string& path);

}  // namespace papyra
