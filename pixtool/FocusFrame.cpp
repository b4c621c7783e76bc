/*
 * Draws and erases a dotted frame on a bitmap by inverting pixel bits, so two identical calls
 * restore the picture. FocusFrameUnit picks a dot size that stays visible when the picture is
 * displayed shrunk.
 */
#include "pixtool/FocusFrame.h"

#include <algorithm>
#include <cstdint>

namespace papyra::editor {

namespace {

void InvertPixel(Bitmap& picture, int x, int y, int unit) {
    // The checkerboard uses picture coordinates, not the frame's: with unit 2, pixel 3,1 gives 1 +
    // 0, which is odd, so it stays untouched.
    if ((x / unit + y / unit) % 2 != 0) return;
    std::uint8_t* row = picture.row(y);
    const int bits = picture.bitsPerPixel();
    if (bits == 1) {
        row[x >> 3] ^= static_cast<std::uint8_t>(0x80u >> (x & 7));
    } else if (bits == 4) {
        row[x >> 1] ^= static_cast<std::uint8_t>((x & 1) ? 0x0F : 0xF0);
    } else if (bits >= 8 && bits % 8 == 0) {
        std::uint8_t* p = row + static_cast<std::size_t>(x) * static_cast<std::size_t>(bits / 8);
        for (int k = 0; k < bits / 8; ++k) p[k] = static_cast<std::uint8_t>(~p[k]);
    }
}

void InvertSpan(Bitmap& picture, int y, int left, int right, int unit) {
    for (int x = std::max(left, 0); x < std::min(right, picture.width()); ++x)
        InvertPixel(picture, x, y, unit);
}

}  // namespace

void InvertFocusFrame(Bitmap& picture, const EffectRect& rect, int unit) {
    if (rect.right <= rect.left || rect.bottom <= rect.top || unit < 1) return;
    // Each pixel of the frame once: a row within `unit` of the top or bottom
    // is inverted across, any other row at both sides.
    const std::int64_t width = std::int64_t{rect.right} - rect.left;
    const std::int64_t height = std::int64_t{rect.bottom} - rect.top;
    // Computing width and height in 64 bits avoids overflow for extreme coordinates, and a band no
    // larger than either keeps a thin frame's sides inside it.
    const int band = static_cast<int>(std::min<std::int64_t>(unit, std::min(width, height)));
    for (int y = std::max(rect.top, 0); y < std::min(rect.bottom, picture.height()); ++y) {
        if (y - rect.top < band || rect.bottom - 1 - y < band) {
            InvertSpan(picture, y, rect.left, rect.right, unit);
        } else {
            InvertSpan(picture, y, rect.left, rect.left + band, unit);
            // Starting no further left than the left band's end stops a pixel from being inverted
            // twice, which would cancel out: width 6 with band 4 gives spans of 4 and 2 pixels.
            InvertSpan(picture, y, std::max(rect.right - band, rect.left + band), rect.right, unit);
        }
    }
}

int FocusFrameUnit(int pictureWidth, int pictureHeight, const EffectRect& shown) {
    const int shownWidth = shown.right - shown.left;
    const int shownHeight = shown.bottom - shown.top;
    if (shownWidth <= 0 || shownHeight <= 0) return 1;
    if (pictureWidth <= shownWidth && pictureHeight <= shownHeight) return 1;
    // Picture pixels per screen pixel, rounded up, in the direction shrunk most.
    const int across = (pictureWidth + shownWidth - 1) / shownWidth;
    const int down = (pictureHeight + shownHeight - 1) / shownHeight;
    // For example, 1200 x 800 shown in 500 x 333 gives across 3 and down 3 (800 / 333 rounded up),
    // so the unit is 6.
    return 2 * std::max(across, down);
}

}  // namespace papyra::editor
