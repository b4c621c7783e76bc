/*
 * Decodes BMP data from a memory block or a file into a Bitmap. ParseHeaders reads the file and
 * info headers, checks size, compression, bit masks and palette, and fills a Layout; Decode then
 * makes sure enough pixel data exists, allocates the bitmap, and either reads uncompressed rows
 * straight into its rows or loads the run-length stream and expands it with DecodeRle. Palette
 * bitmaps are finally scanned so that no pixel names a missing colour. Format problems go through
 * Fail as a PapyraError, and the long loops call ThrowIfCancelled between batches or lines.
 */
#include "platform/BmpReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/Cancellation.h"
#include "platform/Error.h"
#include "platform/ImageLimits.h"

namespace papyra {
namespace {

// Every format problem gets the same prefix and a closing full stop, e.g. "Invalid bitmap file:
// file is truncated."
[[noreturn]] void Fail(const std::string& why) {
    throw PapyraError("Invalid bitmap file: " + why + ".");
}

// BMP fields are little-endian; assembling them byte by byte makes the result independent of the
// host's byte order.
std::uint16_t U16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
std::uint32_t U32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
// Reinterprets the bits as signed, so a stored height of 0xFFFFFF9C reads as -100, marking a
// top-down bitmap.
std::int32_t I32(const std::uint8_t* p) {
    return static_cast<std::int32_t>(U32(p));
}

// Where the bytes come from: memory, or a file read with positioned reads so
// that uncompressed rows land directly in the bitmap.
class BmpInput {
  public:
    virtual ~BmpInput() = default;
    virtual std::uint64_t size() const = 0;
    // Copies n bytes at offset; the caller has checked the range.
    virtual void read(std::uint64_t offset, std::uint8_t* dst, std::size_t n) = 0;
    // Reads `count` consecutive rows of `stride` bytes starting at `offset`,
    // row i into rows[i]; the last row holds only `lastBytes` bytes.
    virtual void readRows(std::uint64_t offset, std::size_t stride, std::size_t lastBytes,
                          std::uint8_t* const* rows, std::size_t count) = 0;
};

class MemoryInput final : public BmpInput {
  public:
    // The block is not copied; it must outlive the input.
    MemoryInput(const std::uint8_t* data, std::size_t size) : mData(data), mSize(size) {}
    std::uint64_t size() const override { return mSize; }
    void read(std::uint64_t offset, std::uint8_t* dst, std::size_t n) override {
        if (n != 0) std::memcpy(dst, mData + offset, n);
    }
    void readRows(std::uint64_t offset, std::size_t stride, std::size_t lastBytes,
                  std::uint8_t* const* rows, std::size_t count) override {
        // Row i begins at offset + i * stride; only the last row is shortened to lastBytes.
        for (std::size_t i = 0; i < count; ++i)
            read(offset + i * stride, rows[i], i + 1 == count ? lastBytes : stride);
    }

  private:
    const std::uint8_t* mData;
    std::size_t mSize;
};

class FileInput final : public BmpInput {
  public:
    explicit FileInput(const std::string& path) {
        // Non-blocking, so that a FIFO with an image's name cannot stall the open.
        mFd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (mFd < 0)
            throw PapyraError(std::string("Cannot open the file: ") + std::strerror(errno) + ".");
        struct stat st {};
        // The constructor has not finished, so the destructor will not close the descriptor; it is
        // closed here before throwing.
        if (::fstat(mFd, &st) != 0 || !S_ISREG(st.st_mode)) {
            ::close(mFd);
            throw PapyraError("Cannot read the file: not a regular file.");
        }
        mSize = static_cast<std::uint64_t>(st.st_size);
    }
    ~FileInput() override { ::close(mFd); }
    FileInput(const FileInput&) = delete;
    FileInput& operator=(const FileInput&) = delete;

    std::uint64_t size() const override { return mSize; }
    void read(std::uint64_t offset, std::uint8_t* dst, std::size_t n) override {
        // pread may return fewer bytes than asked, so the loop continues where it stopped; EINTR
        // retries, 0 means the file ended early and a negative result reports errno.
        while (n > 0) {
            const ssize_t got = ::pread(mFd, dst, n, static_cast<off_t>(offset));
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) ReadFailed(got);
            dst += got;
            offset += static_cast<std::uint64_t>(got);
            n -= static_cast<std::size_t>(got);
        }
    }
    void readRows(std::uint64_t offset, std::size_t stride, std::size_t lastBytes,
                  std::uint8_t* const* rows, std::size_t count) override {
        // One vectored read per batch of rows: the kernel copies each row from
        // the page cache into its place in the bitmap.
        constexpr std::size_t kBatch = 1024;
        // The iovec array lives on the stack and holds one batch of rows.
        iovec vec[kBatch];
        std::size_t done = 0;
        while (done < count) {
            ThrowIfCancelled();
            const std::size_t batch = std::min(kBatch, count - done);
            std::size_t bytes = 0;
            for (std::size_t i = 0; i < batch; ++i) {
                vec[i].iov_base = rows[done + i];
                vec[i].iov_len = done + i + 1 == count ? lastBytes : stride;
                bytes += vec[i].iov_len;
            }
            // Rows lie stride bytes apart in the file, so a batch starts done rows past the first
            // one.
            const ssize_t got = ::preadv(mFd, vec, static_cast<int>(batch),
                                         static_cast<off_t>(offset + done * stride));
            // An interrupted call retries the same batch.
            if (got < 0 && errno == EINTR) continue;
            // A failed call returns -1, which becomes a huge size here, so it also takes the
            // row-by-row path, where read throws the error.
            if (static_cast<std::size_t>(got) != bytes) {
                // Short vectored read (a signal or a file shrinking): finish row by row.
                for (std::size_t i = 0; i < batch; ++i)
                    read(offset + (done + i) * stride, rows[done + i],
                         done + i + 1 == count ? lastBytes : stride);
            }
            done += batch;
        }
    }

  private:
    [[noreturn]] static void ReadFailed(ssize_t got) {
        // Zero bytes read means the file ended before the requested range.
        if (got == 0) Fail("file is truncated");
        throw PapyraError(std::string("Cannot read the file: ") + std::strerror(errno) + ".");
    }

    int mFd = -1;
    std::uint64_t mSize = 0;
};

// Values of the info header's compression field.
enum Compression : std::uint32_t {
    kBiRgb = 0,
    kBiRle8 = 1,
    kBiRle4 = 2,
    kBiBitfields = 3,
    kBiJpeg = 4,
    kBiPng = 5,
    kBiAlphaBitfields = 6,
};

// What ParseHeaders learns and Decode needs: size, row order, storage layout, where the pixels
// start and the palette.
struct Layout {
    int width = 0;
    int height = 0;
    bool topDown = false;
    int bitCount = 0;
    std::uint32_t compression = kBiRgb;
    std::uint64_t pixelOffset = 0;
    std::uint64_t dataSize = 0;  // bytes of pixel data available in the file
    PixelFormat format = PixelFormat::Bpp24;
    ChannelMasks masks;
    std::vector<PaletteEntry> palette;
};

// Header bytes read up front: the largest header, four masks and 256 palette
// entries fit.
constexpr std::size_t kHeadBytes = 14 + 124 + 16 + 256 * 4;

// Shifts the mask's lowest set bit to bit 0; a contiguous run then becomes 2^k - 1, for which
// value & (value + 1) is zero. Example: 0x07E0 gives 0x3F, contiguous; 0x0500 gives 0x5, and 5 & 6
// = 4, so not.
bool IsContiguous(std::uint32_t mask) {
    if (mask == 0) return true;
    const std::uint32_t shifted = mask >> std::countr_zero(mask);
    return (shifted & (shifted + 1)) == 0;
}

// Red, green and blue must each be non-empty, contiguous and disjoint; alpha may be zero but must
// not overlap them. For 16 bits no mask may reach the upper half of the word.
void CheckMasks(const ChannelMasks& m, int bitCount) {
    if (m.red == 0 || m.green == 0 || m.blue == 0) Fail("a colour channel has an empty bit mask");
    const std::uint32_t all = m.red | m.green | m.blue | m.alpha;
    if (bitCount == 16 && (all & 0xFFFF0000u) != 0) Fail("bit masks exceed the pixel size");
    for (std::uint32_t mask : {m.red, m.green, m.blue, m.alpha})
        if (!IsContiguous(mask)) Fail("bit masks are not contiguous");
    if ((m.red & m.green) || (m.red & m.blue) || (m.green & m.blue) ||
        ((m.red | m.green | m.blue) & m.alpha))
        Fail("bit masks overlap");
}

// Two-bit files map to Bpp4 because ReadUncompressed widens each pixel to a nibble. A 16-bit file
// is Bpp15 only when its masks are exactly 5-5-5; any other layout stays Bpp16 with the file's
// masks. After ParseHeaders' checks the default case sees only 32.
PixelFormat FormatOf(int bitCount, const ChannelMasks& masks) {
    switch (bitCount) {
        case 1:
            return PixelFormat::Bpp1;
        case 2:
        case 4:
            return PixelFormat::Bpp4;
        case 8:
            return PixelFormat::Bpp8;
        case 16: {
            const ChannelMasks m555 = DefaultMasksOf(PixelFormat::Bpp15);
            const bool is555 =
                masks.red == m555.red && masks.green == m555.green && masks.blue == m555.blue;
            return is555 ? PixelFormat::Bpp15 : PixelFormat::Bpp16;
        }
        case 24:
            return PixelFormat::Bpp24;
        default:
            return PixelFormat::Bpp32;
    }
}

Layout ParseHeaders(BmpInput& in) {
    const std::uint64_t fileSize = in.size();
    // The 14-byte file header plus the 12-byte core header, the smallest one accepted.
    if (fileSize < 14 + 12) Fail("file is too short");
    std::uint8_t head[kHeadBytes];
    // A file shorter than kHeadBytes is read whole; later offsets into head are checked against
    // headLen.
    const std::size_t headLen =
        static_cast<std::size_t>(std::min<std::uint64_t>(fileSize, kHeadBytes));
    in.read(0, head, headLen);
    if (head[0] != 'B' || head[1] != 'M') Fail("not a BMP file");
    // A smaller size field is common (some writers store the header size);
    // a larger one means the file was cut short.
    if (U32(head + 2) > fileSize) Fail("file is truncated");

    Layout l;
    l.pixelOffset = U32(head + 10);
    const std::uint32_t headerSize = U32(head + 14);
    // 12 is the OS/2 core header and 16 and 64 the OS/2 2.x headers; 40 to 124 are the Windows
    // info headers.
    const bool core = headerSize == 12;
    const bool os2v2 = headerSize == 16 || headerSize == 64;
    switch (headerSize) {
        case 12:
        case 16:
        case 40:
        case 52:
        case 56:
        case 64:
        case 108:
        case 124:
            break;
        default:
            Fail("unknown header size " + std::to_string(headerSize));
    }
    // The whole info header must lie within the bytes already read.
    if (14 + headerSize > headLen) Fail("file is truncated");
    const std::uint8_t* h = head + 14;

    std::int64_t width, height;
    int planes;
    std::uint32_t sizeImage = 0;
    std::uint32_t colorsUsed = 0;
    if (core) {
        // Core headers store width and height as unsigned 16-bit values and have no compression
        // field, so they are always bottom-up and uncompressed.
        width = U16(h + 4);
        height = U16(h + 6);
        planes = U16(h + 8);
        l.bitCount = U16(h + 10);
    } else {
        width = I32(h + 4);
        height = I32(h + 8);
        planes = U16(h + 12);
        l.bitCount = U16(h + 14);
        if (headerSize >= 40) {
            l.compression = U32(h + 16);
            sizeImage = U32(h + 20);
            const std::int32_t xDensity = I32(h + 24);
            const std::int32_t yDensity = I32(h + 28);
            colorsUsed = U32(h + 32);
            // Example: densities of 3780 and 30 give 3780 / 30 = 126, above 100, so the file is
            // refused.
            if (xDensity > 0 && yDensity > 0 &&
                std::max(xDensity, yDensity) / std::min(xDensity, yDensity) > 100)
                Fail("absurd pixel density");
        }
    }
    if (planes != 1) Fail("plane count is not 1");
    // In OS/2 2.x headers the compression values 3 and 4 mean Huffman and RLE24, not bit fields
    // and JPEG.
    if (os2v2 && (l.compression == 3 || l.compression == 4))
        Fail("OS/2 Huffman and RLE24 compression are not supported");
    // Excluding INT32_MIN keeps the flipped height within int range for the casts below.
    if (width <= 0 || height == 0 || height == INT32_MIN) Fail("invalid image size");
    if (height < 0) {
        l.topDown = true;
        height = -height;
    }
    // Both factors are below 2^31 and held in 64 bits, so the product cannot overflow.
    if (width * height > kMaxImagePixels)
        Fail("image of " + std::to_string(width) + "x" + std::to_string(height) +
             " pixels exceeds the limit");
    l.width = static_cast<int>(width);
    l.height = static_cast<int>(height);

    switch (l.compression) {
        case kBiRgb:
            if (l.bitCount != 1 && l.bitCount != 2 && l.bitCount != 4 && l.bitCount != 8 &&
                l.bitCount != 16 && l.bitCount != 24 && l.bitCount != 32)
                Fail("unsupported bit count " + std::to_string(l.bitCount));
            break;
        case kBiRle8:
        case kBiRle4:
            if (l.bitCount != (l.compression == kBiRle8 ? 8 : 4))
                Fail("run-length compression does not match the bit count");
            // Run-length data is read only as bottom-up rows.
            if (l.topDown) Fail("run-length bitmaps cannot be top-down");
            break;
        case kBiBitfields:
        case kBiAlphaBitfields:
            if (l.bitCount != 16 && l.bitCount != 32)
                Fail("bit fields need 16 or 32 bits per pixel");
            break;
        case kBiJpeg:
        case kBiPng:
            // Fail never returns, so neither case falls through.
            Fail("embedded JPEG or PNG images are not supported");
        default:
            Fail("unknown compression " + std::to_string(l.compression));
    }

    // Masks start at byte 40 of the header; those that the header has no room
    // for follow it.
    std::uint64_t tableStart = 14 + headerSize;
    if (l.compression == kBiBitfields || l.compression == kBiAlphaBitfields) {
        // The alpha mask is read when the compression says so or when the header is large enough
        // (56 bytes or more) to hold an alpha field.
        const bool withAlpha = l.compression == kBiAlphaBitfields || headerSize >= 56;
        const std::uint8_t* m = h + 40;
        const std::uint32_t maskEnd = 40 + (withAlpha ? 16 : 12);
        // Example: a 40-byte header with three masks gives maskEnd 52, so 12 mask bytes follow the
        // header and the palette or pixels start at 14 + 40 + 12 = 66.
        if (maskEnd > headerSize) {
            const std::uint64_t maskBytes = maskEnd - headerSize;
            if (tableStart + maskBytes > l.pixelOffset || tableStart + maskBytes > headLen)
                Fail("bit masks are missing");
            tableStart += maskBytes;
        }
        // Masks are read from h + 40 whether they sit inside the header or just after it, since
        // both are the same bytes of head.
        l.masks = {U32(m), U32(m + 4), U32(m + 8), withAlpha ? U32(m + 12) : 0};
        CheckMasks(l.masks, l.bitCount);
    } else if (l.bitCount == 16 || l.bitCount == 32) {
        // Without bit fields, 16-bit pixels are 5-5-5 and 32-bit pixels 8-8-8.
        l.masks = DefaultMasksOf(l.bitCount == 16 ? PixelFormat::Bpp15 : PixelFormat::Bpp32);
    }
    l.format = FormatOf(l.bitCount, l.masks);

    // The pixels may start neither before the end of the headers and masks nor past the file's
    // end; this also keeps pixelOffset - tableStart below from going negative.
    if (l.pixelOffset < tableStart || l.pixelOffset > fileSize)
        Fail("pixel data offset is out of range");

    if (l.bitCount <= 8) {
        // Core headers hold 3-byte palette entries; all later headers hold 4-byte ones.
        const std::uint64_t entrySize = core ? 3 : 4;
        // Example: pixelOffset 1078 and tableStart 54 leave room for (1078 - 54) / 4 = 256
        // entries.
        const std::uint64_t room = (l.pixelOffset - tableStart) / entrySize;
        const std::uint64_t full = std::uint64_t{1} << l.bitCount;
        std::uint64_t count;
        if (colorsUsed == 0) {
            count = std::min(full, room);  // a short table ends where the pixels start
        } else {
            if (colorsUsed > room) Fail("palette does not fit before the pixel data");
            // A colour count above 2^bitCount is clipped to it, though the whole declared table
            // still had to fit before the pixels.
            count = std::min<std::uint64_t>(colorsUsed, full);
        }
        if (count == 0) Fail("palette is missing");
        l.palette.resize(static_cast<std::size_t>(count));
        const std::uint8_t* p = head + tableStart;
        for (auto& e : l.palette) {
            // The fourth byte of each entry is ignored and stored as zero.
            e = {p[0], p[1], p[2], 0};
            p += entrySize;
        }
    }

    // Everything from the pixel offset to the end of the file counts as pixel data.
    l.dataSize = fileSize - l.pixelOffset;
    if (sizeImage != 0 && sizeImage > l.dataSize) Fail("image size field exceeds the file");
    // For run-length data a non-zero image size field, already checked against the file, limits
    // the stream.
    if ((l.compression == kBiRle8 || l.compression == kBiRle4) && sizeImage != 0)
        l.dataSize = sizeImage;
    return l;
}

// Rows of the file in storage order, as pointers into the bitmap.
std::vector<std::uint8_t*> RowsInFileOrder(Bitmap& bitmap, bool topDown) {
    // Bottom-up files store the last picture row first, so file row i goes to bitmap row height -
    // 1 - i.
    std::vector<std::uint8_t*> rows(static_cast<std::size_t>(bitmap.height()));
    for (int i = 0; i < bitmap.height(); ++i)
        rows[static_cast<std::size_t>(i)] = bitmap.row(topDown ? i : bitmap.height() - 1 - i);
    return rows;
}

void ReadUncompressed(BmpInput& in, const Layout& l, Bitmap& bitmap) {
    // The file's stride uses the file's bit count, which for 2-bit files differs from the Bpp4
    // bitmap's: width 10 is 20 bits, 4 bytes, in the file but 40 bits, 8 bytes, in the bitmap.
    const std::size_t stride =
        static_cast<std::size_t>((static_cast<std::uint64_t>(l.width) * l.bitCount + 31) / 32 * 4);
    // Decode() has checked that every row but the last one's padding is there.
    const std::size_t lastBytes = static_cast<std::size_t>(std::min<std::uint64_t>(
        stride, l.dataSize - stride * static_cast<std::uint64_t>(l.height - 1)));

    // Every other bit count stores rows exactly as the bitmap does, so whole rows are read into
    // place.
    if (l.bitCount != 2) {
        const std::vector<std::uint8_t*> rows = RowsInFileOrder(bitmap, l.topDown);
        in.readRows(l.pixelOffset, stride, lastBytes, rows.data(), rows.size());
        return;
    }
    // Two bits per pixel: widen each pixel to a nibble.
    std::vector<std::uint8_t> src(stride);
    for (int i = 0; i < l.height; ++i) {
        const std::size_t n = i + 1 == l.height ? lastBytes : stride;
        in.read(l.pixelOffset + static_cast<std::uint64_t>(i) * stride, src.data(), n);
        std::uint8_t* dst = bitmap.row(l.topDown ? i : l.height - 1 - i);
        for (int x = 0; x < l.width; ++x) {
            // Pixel x sits in byte x / 4, highest bits first: x = 5 reads byte 1 at shift 4. The
            // bitmap is fresh and zero, so OR-ing the nibble in is enough.
            const int index = (src[static_cast<std::size_t>(x >> 2)] >> (6 - 2 * (x & 3))) & 3;
            dst[x >> 1] |= static_cast<std::uint8_t>((x & 1) ? index : index << 4);
        }
    }
}

// Expands an RLE8 or RLE4 stream into the zeroed bitmap: runs and absolute blocks write pixels,
// escape codes end a line, jump or finish, and pixels the stream skips stay index 0.
void DecodeRle(const std::uint8_t* d, std::size_t n, const Layout& l, Bitmap& bitmap) {
    const bool rle4 = l.compression == kBiRle4;
    const std::int64_t w = l.width;
    const std::int64_t h = l.height;
    std::int64_t x = 0;
    std::int64_t y = 0;  // file row: 0 is the bottom row
    // Maps file row y to bitmap row h - 1 - y; for RLE4 it replaces one nibble and keeps the
    // other.
    auto put = [&](std::int64_t px, int value) {
        std::uint8_t* row = bitmap.row(static_cast<int>(h - 1 - y));
        if (rle4) {
            std::uint8_t& b = row[px >> 1];
            b = (px & 1) ? static_cast<std::uint8_t>((b & 0xF0) | value)
                         : static_cast<std::uint8_t>((b & 0x0F) | (value << 4));
        } else {
            row[px] = static_cast<std::uint8_t>(value);
        }
    };
    std::size_t pos = 0;
    while (pos < n) {
        if (pos + 2 > n) Fail("run-length data is truncated");
        const int count = d[pos];
        const int code = d[pos + 1];
        pos += 2;
        if (count > 0) {
            // Checked before each run, since an end of line can move y past the last row.
            if (y >= h) Fail("run-length data continues past the last row");
            // Pixels past the row end are dropped: some writers encode the row
            // padding as part of the last run.
            for (int i = 0; i < count && x < w; ++i, ++x)
                put(x, rle4 ? ((i & 1) ? code & 0x0F : code >> 4) : code);
            continue;
        }
        if (code == 0) {  // end of line
            ThrowIfCancelled();
            x = 0;
            ++y;
        } else if (code == 1) {  // end of bitmap
            return;
        } else if (code == 2) {  // delta
            if (pos + 2 > n) Fail("run-length data is truncated");
            x += d[pos];
            y += d[pos + 1];
            pos += 2;
            // x may equal w, the end of the row; later runs there write nothing because of the x <
            // w guards.
            if (x > w || y >= h) Fail("run-length delta moves outside the image");
        } else {  // absolute run of `code` pixels, padded to a 16-bit boundary
            // RLE4 packs two pixels per byte: code 5 needs (5 + 1) / 2 = 3 bytes, padded to 4 by
            // the step below.
            const std::size_t bytes =
                rle4 ? static_cast<std::size_t>(code + 1) / 2 : static_cast<std::size_t>(code);
            if (pos + bytes > n) Fail("run-length data is truncated");
            if (y >= h) Fail("run-length data continues past the last row");
            for (int i = 0; i < code && x < w; ++i, ++x) {
                const std::uint8_t b =
                    d[pos + (rle4 ? static_cast<std::size_t>(i / 2) : static_cast<std::size_t>(i))];
                put(x, rle4 ? ((i & 1) ? b & 0x0F : b >> 4) : b);
            }
            // Rounds the block up to an even byte count, keeping the escapes on 16-bit boundaries.
            pos += (bytes + 1) & ~std::size_t{1};
        }
    }
    // Data that ends without an end-of-bitmap code leaves the rest unwritten.
}

// Every pixel of a palette bitmap must name an entry of its palette.
void CheckIndices(const Bitmap& bitmap) {
    const std::size_t entries = bitmap.palette().size();
    const int bits = bitmap.bitsPerPixel();
    // A palette with 2^bits entries covers every index, so the scan is skipped; an 8-bit bitmap
    // with 200 entries instead fails on any byte of 200 or more.
    if (entries >= (std::size_t{1} << bits)) return;
    for (int y = 0; y < bitmap.height(); ++y) {
        // Cancellation is checked once every 256 rows.
        if (y % 256 == 0) ThrowIfCancelled();
        const std::uint8_t* row = bitmap.row(y);
        unsigned highest = 0;
        if (bits == 8) {
            for (int x = 0; x < bitmap.width(); ++x) highest = std::max<unsigned>(highest, row[x]);
        } else {
            for (int x = 0; x < bitmap.width(); ++x) {
                const unsigned v = bits == 4 ? (row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0x0F
                                             : (row[x >> 3] >> (7 - (x & 7))) & 1;
                highest = std::max(highest, v);
            }
        }
        if (highest >= entries) Fail("a pixel refers to a colour missing from the palette");
    }
}

Bitmap Decode(BmpInput& in) {
    Layout l = ParseHeaders(in);
    const bool rle = l.compression == kBiRle8 || l.compression == kBiRle4;
    // Refuses a declared size the data could not fill at kMaxRlePixelsPerByte pixels per byte,
    // before the bitmap is allocated.
    if (rle && static_cast<std::int64_t>(l.width) * l.height >
                   static_cast<std::int64_t>(l.dataSize) * kMaxRlePixelsPerByte)
        Fail("run-length data is too short for the declared size");

    if (!rle) {
        // The last row's padding may be missing; its pixels may not.
        const std::uint64_t bits = static_cast<std::uint64_t>(l.width) * l.bitCount;
        // Example: width 10 at 24 bits and height 3 is 240 bits per row, a 32-byte stride, so 32 *
        // 2 + 30 = 94 bytes are needed.
        const std::uint64_t needed = (bits + 31) / 32 * 4 * (l.height - 1) + (bits + 7) / 8;
        if (needed > l.dataSize) Fail("file is truncated");
    }

    Bitmap bitmap(l.width, l.height, l.format);
    bitmap.palette() = std::move(l.palette);
    // Palette formats keep the bitmap's own zero masks; only 16 and 32-bit pixels take the file's.
    if (l.bitCount == 16 || l.bitCount == 32) bitmap.masks() = l.masks;
    if (rle) {
        // The whole run-length stream is read into memory once, then decoded.
        std::vector<std::uint8_t> data(static_cast<std::size_t>(l.dataSize));
        in.read(l.pixelOffset, data.data(), data.size());
        DecodeRle(data.data(), data.size(), l, bitmap);
    } else {
        ReadUncompressed(in, l, bitmap);
    }
    // For 2-bit files the bitmap reports 4 bits, so even a full 4-entry palette is scanned; the
    // widened indices then stay below 4.
    if (l.bitCount <= 8) CheckIndices(bitmap);
    return bitmap;
}

}  // namespace

Bitmap DecodeBmp(const std::uint8_t* data, std::size_t size) {
    MemoryInput in(data, size);
    // No path is added to errors on this path.
    return Decode(in);
}

Bitmap ReadBmpFile(const std::string& path) {
    try {
        FileInput in(path);
        return Decode(in);
    } catch (const PapyraError& e) {
        // The message gains the path, e.g. "photo.bmp: Invalid bitmap file: not a BMP file."; open
        // and read failures get it too.
        throw PapyraError(path + ": " + e.what());
    }
}

}  // namespace papyra
