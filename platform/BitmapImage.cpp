/*
 * Wraps Bitmap pixels in a QImage without copying where Qt has a matching format, and otherwise
 * converts to 24 bits first; BitmapToImage copies either result so the image owns its pixels.
 */
#include "platform/BitmapImage.h"

namespace papyra {

namespace {

// Both overloads: QImage's constructor taking const pixels makes a read-only image.
template <typename Pixels>
QImage WrapPixels(const Bitmap& bitmap, Pixels* pixels) {
    // Only 24-bit bitmaps and 32-bit ones with the default masks line up with a Qt format;
    // anything else, or an empty bitmap, yields a null image.
    QImage::Format format = QImage::Format_Invalid;
    if (bitmap.format() == PixelFormat::Bpp24)
        format = QImage::Format_BGR888;
    else if (bitmap.format() == PixelFormat::Bpp32 &&
             bitmap.masks() == DefaultMasksOf(PixelFormat::Bpp32))
        format = QImage::Format_RGB32;
    if (format == QImage::Format_Invalid || bitmap.empty()) return {};
    return QImage(pixels, bitmap.width(), bitmap.height(), static_cast<qsizetype>(bitmap.stride()),
                  format);
}

}  // namespace

QImage BitmapAsImage(Bitmap& bitmap) {
    return WrapPixels(bitmap, bitmap.data());
}

QImage BitmapAsImage(const Bitmap& bitmap) {
    return WrapPixels(bitmap, bitmap.data());
}

QImage BitmapToImage(const Bitmap& bitmap) {
    if (bitmap.empty()) return {};
    // copy() detaches the image from the bitmap's buffer, so it stays valid after the bitmap
    // changes or dies.
    if (const QImage direct = BitmapAsImage(bitmap); !direct.isNull()) return direct.copy();
    const Bitmap bgr = bitmap.toBgr24();
    // bgr is destroyed on return, so the image wrapping it must be copied first.
    return BitmapAsImage(bgr).copy();
}

}  // namespace papyra
