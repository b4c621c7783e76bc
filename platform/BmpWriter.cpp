/*
 * Serialises a bitmap into an in-memory BMP file: a 14-byte file header, then a 40-byte info
 * header or a 124-byte version 5 header, optional mask table, palette and rows. Header size, mask
 * choice and palette length are settled first, so the pixel offset and the total size are known
 * before any byte is written.
 */
#include "platform/BmpWriter.h"

#include <algorithm>

#include "platform/Error.h"

namespace papyra {
namespace {

constexpr std::uint32_t kBiRgb = 0;
constexpr std::uint32_t kBiBitfields = 3;
constexpr std::uint32_t kSrgbColorSpace = 0x73524742;  // 'sRGB'
constexpr std::uint32_t kIntentImages = 4;             // LCS_GM_IMAGES
constexpr std::int32_t kPixelsPerMetre = 2835;         // 72 dots per inch

// Little-endian: low byte first, as BMP fields require.
void Put16(std::string& out, std::uint32_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>((v >> 8) & 0xFF));
}
void Put32(std::string& out, std::uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

}  // namespace

std::string EncodeBmp(const Bitmap& bitmap) {
    if (bitmap.empty()) throw PapyraError("Cannot save an empty image as a bitmap.");
    if (bitmap.format() == PixelFormat::Custom)
        throw PapyraError("Cannot save a bitmap of a custom pixel format.");
    const int bits = bitmap.bitsPerPixel();

    std::uint32_t paletteCount = 0;
    // Clamped to 1 through 2^bits entries: a 300-entry palette on 8 bits writes 256, and an empty
    // one still writes one entry.
    if (bits <= 8)
        paletteCount = static_cast<std::uint32_t>(
            std::clamp<std::size_t>(bitmap.palette().size(), 1, std::size_t{1} << bits));

    // Masks that plain (BI_RGB) 16 and 32-bit files imply.
    const ChannelMasks& m = bitmap.masks();
    const ChannelMasks implied =
        DefaultMasksOf(bits == 16 ? PixelFormat::Bpp15 : PixelFormat::Bpp32);
    // Bit fields are written only when the masks differ from the BI_RGB defaults, which are the
    // 15-bit layout for 16 bits, or when an alpha mask is set.
    const bool bitfields =
        (bits == 16 || bits == 32) && (m.red != implied.red || m.green != implied.green ||
                                       m.blue != implied.blue || m.alpha != 0);
    const bool v5 = bitfields && m.alpha != 0;
    const std::uint32_t headerSize = v5 ? 124 : 40;
    // A version 5 header carries its masks inside the header, so only the 40-byte header needs the
    // 12-byte mask table.
    const std::uint32_t tableBytes = paletteCount * 4 + (bitfields && !v5 ? 12 : 0);
    // For example, 8 bits with 256 colours gives 14 + 40 + 1024 = 1078.
    const std::uint32_t offBits = 14 + headerSize + tableBytes;
    const std::size_t stride = bitmap.stride();
    const std::uint64_t imageBytes = static_cast<std::uint64_t>(stride) * bitmap.height();
    const std::uint64_t fileSize = offBits + imageBytes;
    // The file size field is 32 bits wide.
    if (fileSize > 0xFFFFFFFFu) throw PapyraError("Image too large for a bitmap file.");

    std::string out;
    out.reserve(static_cast<std::size_t>(fileSize));
    out += "BM";
    Put32(out, static_cast<std::uint32_t>(fileSize));
    Put32(out, 0);
    Put32(out, offBits);

    Put32(out, headerSize);
    Put32(out, static_cast<std::uint32_t>(bitmap.width()));
    Put32(out, static_cast<std::uint32_t>(bitmap.height()));  // bottom-up
    Put16(out, 1);
    Put16(out, static_cast<std::uint32_t>(bits));
    Put32(out, bitfields ? kBiBitfields : kBiRgb);
    Put32(out, static_cast<std::uint32_t>(imageBytes));
    Put32(out, kPixelsPerMetre);
    Put32(out, kPixelsPerMetre);
    // Zero means all 2^bits colours, so a count is written only for a shorter palette: 16 entries
    // on 4 bits writes 0.
    Put32(out, bits <= 8 && paletteCount < (1u << bits) ? paletteCount : 0);
    Put32(out, 0);
    if (v5) {
        for (std::uint32_t mask : {m.red, m.green, m.blue, m.alpha}) Put32(out, mask);
        Put32(out, kSrgbColorSpace);
        out.append(36 + 12, '\0');  // endpoints, gamma
        Put32(out, kIntentImages);
        out.append(12, '\0');  // profile data, profile size, reserved
    } else if (bitfields) {
        for (std::uint32_t mask : {m.red, m.green, m.blue}) Put32(out, mask);
    }
    for (std::uint32_t i = 0; i < paletteCount; ++i) {
        // Entries past the bitmap's palette exist only because of the clamp's minimum of one; they
        // get a default-constructed entry.
        const PaletteEntry e = i < bitmap.palette().size() ? bitmap.palette()[i] : PaletteEntry{};
        out.push_back(static_cast<char>(e.blue));
        out.push_back(static_cast<char>(e.green));
        out.push_back(static_cast<char>(e.red));
        out.push_back('\0');
    }
    // Rows have the file's own layout (4-byte padded); the file stores them bottom-up.
    for (int y = bitmap.height() - 1; y >= 0; --y)
        out.append(reinterpret_cast<const char*>(bitmap.row(y)), stride);
    return out;
}

}  // namespace papyra
