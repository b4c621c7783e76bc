/*
 * Implements the pixel buffer behind Bitmap and the format rules it relies on. PixelAllocator
 * hands out zeroed memory, from calloc for small buffers and from an aligned anonymous mapping for
 * large ones, and reset builds each new buffer through it so fresh pixels need no clearing pass.
 * StrideFor pads rows to four bytes; pixel and toBgr24 read each format's own layout and resolve
 * palettes and channel masks, with Channel scaling one masked field to 0..255. BytesPerPixel gives
 * storage bytes per pixel and refuses Custom.
 */
#include "platform/Bitmap.h"

#include <sys/mman.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "platform/Error.h"

namespace papyra {

// Bpp15 reports 16 because each 5-5-5 pixel occupies a 16-bit word.
int BitsPerPixelOf(PixelFormat format) {
    switch (format) {
        case PixelFormat::Bpp1:
            return 1;
        case PixelFormat::Bpp4:
            return 4;
        case PixelFormat::Bpp8:
            return 8;
        case PixelFormat::Bpp15:
            return 16;
        case PixelFormat::Bpp16:
            return 16;
        case PixelFormat::Bpp24:
            return 24;
        case PixelFormat::Bpp32:
            return 32;
        case PixelFormat::Device:
        case PixelFormat::Custom:
            break;
    }
    // Device and custom bitmaps are held as 32-bit words.
    return 32;
}

// Masks exist only for the packed formats; palette formats and 24-bit get all-zero masks.
ChannelMasks DefaultMasksOf(PixelFormat format) {
    switch (format) {
        case PixelFormat::Bpp15:
            return {0x7C00, 0x03E0, 0x001F, 0};
        case PixelFormat::Bpp16:
            return {0xF800, 0x07E0, 0x001F, 0};
        case PixelFormat::Bpp32:
        case PixelFormat::Device:
        case PixelFormat::Custom:
            return {0x00FF0000, 0x0000FF00, 0x000000FF, 0};
        default:
            return {};
    }
}

#if defined(__SANITIZE_ADDRESS__)
#define PAPYRA_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PAPYRA_ASAN 1
#endif
#endif

namespace {
// Buffers from this size on are mapped directly. Under AddressSanitizer every
// buffer comes from the heap, so that overruns of pixel rows are caught.
#ifdef PAPYRA_ASAN
constexpr std::size_t kMapThreshold = SIZE_MAX;
#else
constexpr std::size_t kMapThreshold = std::size_t{1} << 20;
#endif
constexpr std::size_t kHugePage = std::size_t{2} << 20;
}  // namespace

std::uint8_t* PixelAllocator::allocate(std::size_t n) {
    if (n < kMapThreshold) {
        // A zero request still gets one byte, so the result is never null; calloc supplies the
        // zero bytes the allocator promises.
        void* p = std::calloc(n == 0 ? 1 : n, 1);
        if (!p) throw std::bad_alloc();
        return static_cast<std::uint8_t*>(p);
    }
    // Map a huge page more than needed and keep the aligned part, so that
    // transparent huge pages can back the whole buffer.
    const std::size_t mapped = n + kHugePage;
    void* raw = ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t>(raw);
    // Example: asking for 3 MiB maps 5 MiB; the start is rounded up to the next 2 MiB boundary,
    // which skips less than 2 MiB, so the aligned 3 MiB still lies inside the mapping and only the
    // head before it and the tail after it are unmapped.
    const std::uintptr_t aligned = (start + kHugePage - 1) & ~(kHugePage - 1);
    // The kept length is rounded up to whole 4096-byte pages, the unit in which munmap releases
    // memory.
    const std::uintptr_t end = aligned + ((n + 4095) & ~std::size_t{4095});
    if (aligned > start) ::munmap(raw, aligned - start);
    if (start + mapped > end) ::munmap(reinterpret_cast<void*>(end), start + mapped - end);
    ::madvise(reinterpret_cast<void*>(aligned), end - aligned, MADV_HUGEPAGE);
    return reinterpret_cast<std::uint8_t*>(aligned);
}

void PixelAllocator::deallocate(std::uint8_t* p, std::size_t n) noexcept {
    // The same threshold decides both paths, so a buffer is released by the call matching how
    // allocate obtained it.
    if (n < kMapThreshold)
        std::free(p);
    else
        ::munmap(p, n);
}

std::size_t Bitmap::StrideFor(int width, PixelFormat format) {
    const std::size_t bits = static_cast<std::size_t>(width) * BitsPerPixelOf(format);
    // Bits per row are rounded up to 32-bit words: width 10 at 24 bits is 240 bits, (240 + 31) /
    // 32 = 8 words, a stride of 32 bytes.
    return ((bits + 31) / 32) * 4;
}

Bitmap::Bitmap(int width, int height, PixelFormat format) {
    reset(width, height, format);
}

void Bitmap::reset(int width, int height, PixelFormat format) {
    // Both size checks throw before any member changes, so a refused size leaves the bitmap as it
    // was; the product is taken in 64 bits so it cannot overflow int.
    if (width < 0 || height < 0) throw PapyraError("Invalid bitmap size.");
    if (static_cast<std::int64_t>(width) * height > kMaxPixels)
        throw PapyraError("Bitmap too large: " + std::to_string(width) + "x" +
                          std::to_string(height) + " pixels.");
    // Masks set by the caller survive a reset that keeps the format; a format change, or masks
    // still all zero, brings the format's defaults.
    const bool keepMasks = format == mFormat && mMasks != ChannelMasks{};
    mWidth = width;
    mHeight = height;
    mFormat = format;
    mStride = StrideFor(width, format);
    // A fresh buffer is zero (see PixelAllocator); reusing the old one is not.
    decltype(mPixels) fresh;
    fresh.resize(mStride * static_cast<std::size_t>(height));
    mPixels.swap(fresh);
    if (!keepMasks) mMasks = DefaultMasksOf(format);
}

namespace {

// Scales the field of `mask` in `value` to 0..255.
std::uint8_t Channel(std::uint32_t value, std::uint32_t mask) {
    // A zero mask reads as 0 instead of dividing by a zero maximum below.
    if (mask == 0) return 0;
    const int shift = std::countr_zero(mask);
    const int width = std::popcount(mask >> shift);
    const std::uint64_t field = (value & mask) >> shift;
    // round(field * 255 / max), for fields narrower and wider than 8 bits.
    const std::uint64_t max = (std::uint64_t{1} << width) - 1;
    // Example for the 5-bit mask 0x7C00: shift 10, width 5, max 31; a field of 16 gives (4080 +
    // 15) / 31 = 132, and a field of 31 gives 255.
    return static_cast<std::uint8_t>((field * 255 + max / 2) / max);
}

}  // namespace

PaletteEntry Bitmap::pixel(int x, int y) const {
    const std::uint8_t* r = row(y);
    auto fromPalette = [this](unsigned index) {
        // An index past the palette reads as black instead of reading outside the vector.
        return index < mPalette.size() ? mPalette[index] : PaletteEntry{};
    };
    switch (mFormat) {
        case PixelFormat::Bpp1:
            // The leftmost pixel sits in the high bit: x = 10 reads byte 1 at bit 5.
            return fromPalette((r[x >> 3] >> (7 - (x & 7))) & 1);
        case PixelFormat::Bpp4:
            return fromPalette((r[x >> 1] >> ((x & 1) ? 0 : 4)) & 0x0F);
        case PixelFormat::Bpp8:
            return fromPalette(r[x]);
        case PixelFormat::Bpp24:
            return {r[3 * x], r[3 * x + 1], r[3 * x + 2], 0};
        case PixelFormat::Bpp15:
        case PixelFormat::Bpp16: {
            // 15 and 16-bit pixels are little-endian words, assembled byte by byte.
            const std::uint32_t v = r[2 * x] | (r[2 * x + 1] << 8);
            return {Channel(v, mMasks.blue), Channel(v, mMasks.green), Channel(v, mMasks.red), 0};
        }
        default: {
            std::uint32_t v;
            std::memcpy(&v, r + 4 * x, 4);
            return {Channel(v, mMasks.blue), Channel(v, mMasks.green), Channel(v, mMasks.red), 0};
        }
    }
}

Bitmap Bitmap::toBgr24() const {
    Bitmap out(mWidth, mHeight, PixelFormat::Bpp24);
    if (mFormat == PixelFormat::Bpp24) {
        out.mPixels = mPixels;
        return out;
    }
    const int bits = BitsPerPixelOf(mFormat);
    if (bits <= 8) {
        // Every index through a 256-entry table; indices past the palette are black.
        std::array<PaletteEntry, 256> lut{};
        std::copy_n(mPalette.begin(), std::min<std::size_t>(mPalette.size(), 256), lut.begin());
        const unsigned mask = (1u << bits) - 1;
        for (int y = 0; y < mHeight; ++y) {
            const std::uint8_t* src = row(y);
            std::uint8_t* dst = out.row(y);
            for (int x = 0; x < mWidth; ++x, dst += 3) {
                const int bit = x * bits;
                // Pixels pack from the high bits: at 4 bits, x = 2 starts at bit 8, byte 1, shift
                // 8 - 4 - 0 = 4 (the high nibble), and x = 3 gives shift 0.
                const unsigned index = (src[bit >> 3] >> (8 - bits - (bit & 7))) & mask;
                dst[0] = lut[index].blue;
                dst[1] = lut[index].green;
                dst[2] = lut[index].red;
            }
        }
        return out;
    }
    if (bits == 16) {
        // This branch serves both Bpp15 and Bpp16; a table of 65536 three-byte entries turns any
        // 16-bit value into blue, green, red with one copy per pixel.
        std::vector<std::uint8_t> lut(3 * 65536);
        for (std::uint32_t v = 0; v < 65536; ++v) {
            lut[3 * v] = Channel(v, mMasks.blue);
            lut[3 * v + 1] = Channel(v, mMasks.green);
            lut[3 * v + 2] = Channel(v, mMasks.red);
        }
        for (int y = 0; y < mHeight; ++y) {
            const std::uint8_t* src = row(y);
            std::uint8_t* dst = out.row(y);
            for (int x = 0; x < mWidth; ++x, src += 2, dst += 3)
                std::memcpy(dst, &lut[3 * static_cast<std::size_t>(src[0] | (src[1] << 8))], 3);
        }
        return out;
    }
    const bool plain =
        mMasks.red == 0x00FF0000 && mMasks.green == 0x0000FF00 && mMasks.blue == 0x000000FF;
    for (int y = 0; y < mHeight; ++y) {
        const std::uint8_t* src = row(y);
        std::uint8_t* dst = out.row(y);
        for (int x = 0; x < mWidth; ++x, src += 4, dst += 3) {
            if (plain) {
                dst[0] = src[0];
                dst[1] = src[1];
                dst[2] = src[2];
                continue;
            }
            std::uint32_t v;
            std::memcpy(&v, src, 4);
            dst[0] = Channel(v, mMasks.blue);
            dst[1] = Channel(v, mMasks.green);
            dst[2] = Channel(v, mMasks.red);
        }
    }
    return out;
}

void Bitmap::convertTo24() {
    // The assignment replaces the whole bitmap, so the palette ends up empty and the masks all
    // zero, as toBgr24's fresh 24-bit bitmap has them.
    if (mFormat == PixelFormat::Bpp24) return;
    *this = toBgr24();
}

}  // namespace papyra

namespace papyra {

int BytesPerPixel(const Bitmap& bitmap) {
    switch (bitmap.format()) {
        case PixelFormat::Bpp1:
        case PixelFormat::Bpp4:
        case PixelFormat::Bpp8:
            return 1;
        case PixelFormat::Bpp15:
        case PixelFormat::Bpp16:
            return 2;
        case PixelFormat::Bpp24:
            return 3;
        case PixelFormat::Bpp32:
        case PixelFormat::Device:
            return 4;
        case PixelFormat::Custom:
            break;
    }
    throw PapyraError("error.");
}

}  // namespace papyra
