#include "pixtool/FocusFrame.h"

#include <algorithm>

namespace papyra {

namespace {

void InvertPixel(Bitmap& picture, int x, int y) {
    if ((x + y) % 2 != 0) return;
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

void InvertRow(Bitmap& picture, int y, int left, int right) {
    if (y < 0 || y >= picture.height()) return;
    for (int x = std::max(left, 0); x < std::min(right, picture.width()); ++x)
        InvertPixel(picture, x, y);
}

void InvertColumn(Bitmap& picture, int x, int top, int bottom) {
    if (x < 0 || x >= picture.width()) return;
    for (int y = std::max(top, 0); y < std::min(bottom, picture.height()); ++y)
        InvertPixel(picture, x, y);
}

}  // namespace

void InvertFocusFrame(Bitmap& picture, const EffectRect& rect) {
    if (rect.right <= rect.left || rect.bottom <= rect.top) return;
    // Each pixel of the frame once: the corners belong to the rows.
    const int last = rect.bottom - 1;
    InvertRow(picture, rect.top, rect.left, rect.right);
    if (last != rect.top) InvertRow(picture, last, rect.left, rect.right);
    InvertColumn(picture, rect.left, rect.top + 1, last);
    if (rect.right - 1 != rect.left) InvertColumn(picture, rect.right - 1, rect.top + 1, last);
}

}  // namespace papyra
