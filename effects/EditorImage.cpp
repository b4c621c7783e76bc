/*
 * Rotates, flips, recolours and crops bitmaps. Rotation and cropping build a new bitmap through
 * BlankLike with the source's format, palette and masks, then copy into it: whole pixels by memcpy
 * for byte-sized formats, or single palette indices through IndexAt and SetIndexAt for 1- and
 * 4-bit formats. AdjustRGB and the flips first convert to 24 bits and then rewrite rows of 3-byte
 * pixels in place. Rotation assigns the new bitmap only once it is complete.
 */
#include "effects/EditorImage.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "effects/EffectMath.h"
#include "platform/Error.h"

namespace papyra {

namespace {

// A blank bitmap of the given size with the format, palette and masks of `like`.
Bitmap BlankLike(const Bitmap& like, int width, int height) {
    Bitmap out;
    out.palette() = like.palette();
    out.masks() = like.masks();
    out.reset(width, height, like.format());
    out.masks() = like.masks();
    return out;
}

bool IsSubByte(PixelFormat format) {
    return format == PixelFormat::Bpp1 || format == PixelFormat::Bpp4;
}

// Palette index of pixel x in a row of a 1- or 4-bit bitmap, and its writer.
unsigned IndexAt(const std::uint8_t* row, std::int64_t x, int bits) {
    // The leftmost pixel is the highest bit: x = 10 reads byte 1, bit 5. In 4-bit rows an even x
    // is the high nibble, so x = 3 reads the low nibble of byte 1.
    if (bits == 1) return (row[x >> 3] >> (7 - (x & 7))) & 1u;
    return (row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0x0Fu;
}
void SetIndexAt(std::uint8_t* row, std::int64_t x, int bits, unsigned index) {
    if (bits == 1) {
        const auto mask = static_cast<std::uint8_t>(0x80u >> (x & 7));
        // Any nonzero index sets the bit; the other seven pixels of the byte keep their bits.
        row[x >> 3] = static_cast<std::uint8_t>(index ? row[x >> 3] | mask : row[x >> 3] & ~mask);
    } else {
        const int shift = (x & 1) ? 0 : 4;
        // Clears only this pixel's nibble, leaving its neighbour in the same byte intact.
        row[x >> 1] =
            static_cast<std::uint8_t>((row[x >> 1] & ~(0x0F << shift)) | ((index & 0x0F) << shift));
    }
}

}  // namespace

void RotateAnticlockwise(Bitmap& bitmap) {
    // The only call that can throw comes before out is built and before the assignment at the end,
    // so a throw leaves the bitmap as it was.
    const int b = BytesPerPixel(bitmap);  // raises for a custom format
    const int w = bitmap.width();
    const int h = bitmap.height();
    // Width and height swap: the new picture is h wide and w tall. With w = 4, new row 0 takes old
    // column 3, read down old rows 0 to h-1.
    Bitmap out = BlankLike(bitmap, h, w);
    if (IsSubByte(bitmap.format())) {
        const int bits = bitmap.bitsPerPixel();
        for (int y = 0; y < w; ++y)
            for (int x = 0; x < h; ++x)
                SetIndexAt(out.row(y), x, bits, IndexAt(bitmap.row(x), w - 1 - y, bits));
    } else {
        // In tiles of 64 source rows, so that the rows read stay in the cache
        // while the columns are written.
        constexpr int kTile = 64;
        const std::size_t bytes = static_cast<std::size_t>(b);
        for (int x0 = 0; x0 < h; x0 += kTile) {
            const int x1 = std::min(h, x0 + kTile);
            for (int y = 0; y < w; ++y) {
                std::uint8_t* dst = out.row(y);
                const std::size_t srcOffset = static_cast<std::size_t>(w - 1 - y) * bytes;
                for (int x = x0; x < x1; ++x)
                    std::memcpy(dst + static_cast<std::size_t>(x) * bytes,
                                bitmap.row(x) + srcOffset, bytes);
            }
        }
    }
    bitmap = std::move(out);
}

void AdjustRGB(int red, int green, int blue, Bitmap& bitmap) {
    bitmap.convertTo24();
    std::uint8_t table[3][256];
    // Bytes are stored blue, green, red, so table 0 holds the blue offset. For example, 250 with
    // offset 10 clamps to 255, and 5 with offset -10 clamps to 0.
    const int offsets[3] = {blue, green, red};
    for (int k = 0; k < 3; ++k)
        for (int v = 0; v < 256; ++v)
            table[k][v] =
                static_cast<std::uint8_t>(ClampByte(static_cast<std::int64_t>(v) + offsets[k]));
    for (int y = 0; y < bitmap.height(); ++y) {
        std::uint8_t* p = bitmap.row(y);
        for (int x = 0; x < bitmap.width(); ++x, p += 3) {
            p[0] = table[0][p[0]];
            p[1] = table[1][p[1]];
            p[2] = table[2][p[2]];
        }
    }
}

void FlipHorizontally(Bitmap& bitmap) {
    bitmap.convertTo24();
    const int w = bitmap.width();
    for (int y = 0; y < bitmap.height(); ++y) {
        std::uint8_t* row = bitmap.row(y);
        // Stopping where x meets mirror swaps each pair once; on odd widths the middle pixel stays
        // put.
        for (int x = 0, mirror = w - 1; x < mirror; ++x, --mirror) {
            std::uint8_t* a = row + 3 * static_cast<std::size_t>(x);
            std::uint8_t* c = row + 3 * static_cast<std::size_t>(mirror);
            std::swap(a[0], c[0]);
            std::swap(a[1], c[1]);
            std::swap(a[2], c[2]);
        }
    }
}

void FlipVertically(Bitmap& bitmap) {
    bitmap.convertTo24();
    // Whole rows, padding included, are swapped through the spare buffer; the middle row of an odd
    // height is left alone.
    const std::size_t bytes = bitmap.stride();
    std::vector<std::uint8_t> spare(bytes);
    for (int y = 0, mirror = bitmap.height() - 1; y < mirror; ++y, --mirror) {
        std::memcpy(spare.data(), bitmap.row(y), bytes);
        std::memcpy(bitmap.row(y), bitmap.row(mirror), bytes);
        std::memcpy(bitmap.row(mirror), spare.data(), bytes);
    }
}

bool IsCropRectInverted(const EffectRect& rect) {
    return rect.right < rect.left || rect.bottom < rect.top;
}

Bitmap CropPicture(const Bitmap& picture, const EffectRect& rect) {
    if (IsCropRectInverted(rect)) return picture;
    // Differences are taken in 64 bits so that extreme int edges cannot overflow.
    const std::int64_t newWidth = static_cast<std::int64_t>(rect.right) - rect.left;
    const std::int64_t newHeight = static_cast<std::int64_t>(rect.bottom) - rect.top;
    // Each side is checked before the product, which keeps that product within 64 bits.
    if (newWidth > Bitmap::kMaxPixels || newHeight > Bitmap::kMaxPixels ||
        newWidth * newHeight > Bitmap::kMaxPixels)
        throw PapyraError("The selected region is too large.");
    Bitmap out = BlankLike(picture, static_cast<int>(newWidth), static_cast<int>(newHeight));
    // The part of the rectangle that lies on the picture.
    const std::int64_t x0 = std::max<std::int64_t>(rect.left, 0);
    const std::int64_t x1 = std::min<std::int64_t>(rect.right, picture.width());
    const std::int64_t y0 = std::max<std::int64_t>(rect.top, 0);
    const std::int64_t y1 = std::min<std::int64_t>(rect.bottom, picture.height());
    if (x0 >= x1 || y0 >= y1) return out;
    const int bits = picture.bitsPerPixel();
    for (std::int64_t y = y0; y < y1; ++y) {
        const std::uint8_t* src = picture.row(static_cast<int>(y));
        // A negative top shifts rows down: with top = -5, picture row 0 lands in output row 5, and
        // rows above it stay blank.
        std::uint8_t* dst = out.row(static_cast<int>(y - rect.top));
        if (IsSubByte(picture.format())) {
            for (std::int64_t x = x0; x < x1; ++x)
                SetIndexAt(dst, x - rect.left, bits, IndexAt(src, x, bits));
        } else {
            const std::size_t b = static_cast<std::size_t>(bits / 8);
            // One copy covers the clipped span of the row; columns outside it stay blank.
            std::memcpy(dst + static_cast<std::size_t>(x0 - rect.left) * b,
                        src + static_cast<std::size_t>(x0) * b,
                        static_cast<std::size_t>(x1 - x0) * b);
        }
    }
    return out;
}

}  // namespace papyra
