#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace papyra {

// Pixel formats of a bitmap. Device is the screen's own depth; Custom is any
// layout the suite cannot address pixel by pixel.
enum class PixelFormat { Device, Bpp1, Bpp4, Bpp8, Bpp15, Bpp16, Bpp24, Bpp32, Custom };

int BitsPerPixelOf(PixelFormat format);

// One palette colour in the byte order of a Windows RGBQUAD.
struct PaletteEntry {
    std::uint8_t blue = 0;
    std::uint8_t green = 0;
    std::uint8_t red = 0;
    std::uint8_t reserved = 0;
    friend bool operator==(const PaletteEntry&, const PaletteEntry&) = default;
};

// Channel masks of a 15, 16 or 32-bit pixel (a little-endian word per pixel).
struct ChannelMasks {
    std::uint32_t red = 0;
    std::uint32_t green = 0;
    std::uint32_t blue = 0;
    std::uint32_t alpha = 0;
    friend bool operator==(const ChannelMasks&, const ChannelMasks&) = default;
};

ChannelMasks DefaultMasksOf(PixelFormat format);

// Allocator of pixel buffers. Memory comes zeroed, and large buffers come
// straight from the kernel (already zero, on huge pages where the system
// allows), so a new bitmap costs no separate zero-filling pass over its pixels.
struct PixelAllocator {
    using value_type = std::uint8_t;
    template <class U>
    struct rebind {
        using other = PixelAllocator;
    };
    std::uint8_t* allocate(std::size_t n);
    void deallocate(std::uint8_t* p, std::size_t n) noexcept;
    // Value-initialisation leaves the (already zero) byte alone.
    void construct(std::uint8_t*) noexcept {}
    void construct(std::uint8_t* p, std::uint8_t value) noexcept { *p = value; }
    friend bool operator==(const PixelAllocator&, const PixelAllocator&) { return true; }
};

// A device-independent bitmap: rows addressed from the top, each row padded to
// a multiple of four bytes as in a BMP file, pixels stored in the format's own
// layout (24 bits: blue, green, red). One contiguous buffer.
class Bitmap {
  public:
    // Refuse sizes whose pixel buffer exceeds this many pixels.
    static constexpr std::int64_t kMaxPixels = std::int64_t{1} << 28;

    Bitmap() = default;
    Bitmap(int width, int height, PixelFormat format = PixelFormat::Bpp24);

    int width() const { return mWidth; }
    int height() const { return mHeight; }
    PixelFormat format() const { return mFormat; }
    int bitsPerPixel() const { return BitsPerPixelOf(mFormat); }
    bool empty() const { return mWidth == 0 || mHeight == 0; }
    std::size_t stride() const { return mStride; }
    static std::size_t StrideFor(int width, PixelFormat format);

    std::uint8_t* row(int y) { return mPixels.data() + static_cast<std::size_t>(y) * mStride; }
    const std::uint8_t* row(int y) const {
        return mPixels.data() + static_cast<std::size_t>(y) * mStride;
    }
    std::uint8_t* data() { return mPixels.data(); }
    const std::uint8_t* data() const { return mPixels.data(); }
    std::size_t byteSize() const { return mPixels.size(); }

    std::vector<PaletteEntry>& palette() { return mPalette; }
    const std::vector<PaletteEntry>& palette() const { return mPalette; }
    ChannelMasks& masks() { return mMasks; }
    const ChannelMasks& masks() const { return mMasks; }

    // New size and format; pixels become zero, the palette is kept.
    // Throws PapyraError when the size is negative or above kMaxPixels.
    void reset(int width, int height, PixelFormat format);
    // New size, same format and palette; pixels become zero.
    void setSize(int width, int height) { reset(width, height, mFormat); }

    // Colour of pixel (x, y) whatever the format. Slow path for tests and odd formats.
    PaletteEntry pixel(int x, int y) const;

    // A 24-bit (blue, green, red) copy; palette and masks are resolved.
    Bitmap toBgr24() const;
    // Converts this bitmap to 24 bits in place (no-op when already 24-bit).
    void convertTo24();

    friend bool operator==(const Bitmap&, const Bitmap&) = default;

  private:
    int mWidth = 0;
    int mHeight = 0;
    PixelFormat mFormat = PixelFormat::Bpp24;
    std::size_t mStride = 0;
    std::vector<std::uint8_t, PixelAllocator> mPixels;
    std::vector<PaletteEntry> mPalette;
    ChannelMasks mMasks;
};

}  // namespace papyra

namespace papyra {

// Bytes per pixel of a bitmap's format: 1 for 1, 4 and 8 bits, 2 for 15 and
// 16, 3 for 24, 4 for 32 and device bitmaps. Throws PapyraError("error.") for
// a custom format.
int BytesPerPixel(const Bitmap& bitmap);

}  // namespace papyra
