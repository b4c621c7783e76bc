/*
 * Reads image facts and pixels, and writes pictures, for the two kinds the program knows, picking
 * a reader by the file's extension through ImageKindOf. Inspection and loading go to the BMP or
 * JPEG readers; saving encodes in memory and passes the bytes to WriteFileAtomically.
 */
#include "platform/ImageFile.h"

#include "platform/BmpReader.h"
#include "platform/BmpWriter.h"
#include "platform/JpegReader.h"
#include "platform/JpegWriter.h"
#include "platform/Paths.h"

namespace papyra {

// Maps bits per pixel to the colour text: 15 and 16 bits share "Highcolor", 24 and 32 share
// "Truecolor", and Device and Custom fall through to "Unknown".
std::string ColorTextOf(PixelFormat format) {
    switch (format) {
        case PixelFormat::Bpp1:
            return "2 colors";
        case PixelFormat::Bpp4:
            return "16 colors";
        case PixelFormat::Bpp8:
            return "256 colors";
        case PixelFormat::Bpp15:
        case PixelFormat::Bpp16:
            return "Highcolor";
        case PixelFormat::Bpp24:
        case PixelFormat::Bpp32:
            return "Truecolor";
        case PixelFormat::Device:
        case PixelFormat::Custom:
            break;
    }
    return "Unknown";
}

ImageInfo InspectImage(const std::string& path, int screenDepth) {
    ImageInfo info;
    info.kind = ImageKindOf(path);
    if (info.kind == kImageBitmap) {
        const Bitmap bitmap = ReadBmpFile(path);
        info.width = bitmap.width();
        info.height = bitmap.height();
        info.colors = ColorTextOf(bitmap.format());
    } else if (info.kind == kImageJpeg) {
        const JpegHeader header = ReadJpegHeaderFile(path);
        info.width = header.displayWidth();
        info.height = header.displayHeight();
        // A JPEG's colour text follows the screen depth, not the file's components: a grey JPEG
        // reads "Truecolor" at depth 24, and any JPEG reads "256 colors" at depth 8.
        info.colors = screenDepth <= 8 ? "256 colors" : "Truecolor";
    }
    return info;
}

void LoadImageAsBitmap(const std::string& path, Bitmap& bitmap, int screenDepth) {
    switch (ImageKindOf(path)) {
        case kImageBitmap:
            bitmap = ReadBmpFile(path);
            break;
        case kImageJpeg:
            bitmap = ReadJpegFile(path, screenDepth);
            break;
        case kImageNone:
            break;
    }
}

void LoadPictureFile(const std::string& path, Bitmap& picture) {
    // Every name that is not ".bmp" goes to the JPEG reader, kImageNone included, so any other
    // extension is reported as a JPEG read error.
    if (ImageKindOf(path) == kImageBitmap)
        picture = ReadBmpFile(path);
    else
        picture = ReadJpegFile(path);
}

void SavePictureAsBitmap(const Bitmap& picture, const std::string& path, Durability durability) {
    WriteFileAtomically(path, EncodeBmp(picture), durability);
}

void SavePictureAsJpeg(const Bitmap& picture, const std::string& path) {
    // Quality 90 is fixed here, and EncodeJpeg converts any picture that is not 24 bits before
    // encoding.
    WriteFileAtomically(path, EncodeJpeg(picture, 90));
}

}  // namespace papyra
