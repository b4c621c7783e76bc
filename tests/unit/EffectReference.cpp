/*
 * Straight per-pixel versions of the picture effects: each converts its input with toBgr24, works
 * on that copy and returns it. At addresses three bytes per pixel in blue, green, red order, and
 * Byte clamps any value that can leave 0..255. PerChannel, SplitBlurStep, Sample and Darkness are
 * each shared by more than one effect. The noise effects draw from the shared Random generator in
 * a fixed order, and the effects that would divide by zero throw PapyraError.
 */
#include "EffectReference.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "effects/EffectMath.h"
#include "effects/Random.h"
#include "effects/TracePalette.h"
#include "platform/Error.h"

namespace papyra::reference {

namespace {

// Byte 3x + c of row y, with channel 0 blue and 2 red as GrayScale weighs them; nothing is
// bounds-checked, so callers keep x, y and c inside the picture.
std::uint8_t& At(Bitmap& b, int x, int y, int c) {
    return b.row(y)[3 * x + c];
}
std::uint8_t At(const Bitmap& b, int x, int y, int c) {
    return b.row(y)[3 * x + c];
}
// Goes through ClampByte, so rules may return negative or over-255 values, as Darkness(400) and
// Contrast(300) do.
std::uint8_t Byte(std::int64_t v) {
    return static_cast<std::uint8_t>(ClampByte(v));
}

// Rounds half to even by comparing with the floor, without the library's trick.
std::int64_t RoundEven(double x) {
    // Ties go to the even neighbour at either sign: 2.5 gives 2, 3.5 gives 4, and -0.5 has floor
    // -1, which is odd, so it gives 0.
    const double f = std::floor(x);
    const double diff = x - f;
    if (diff > 0.5 || (diff == 0.5 && std::fmod(f, 2.0) != 0.0))
        return static_cast<std::int64_t>(f) + 1;
    return static_cast<std::int64_t>(f);
}

// The rule sees each byte widened to int64 and its result is clamped, so rules need no range
// checks of their own.
template <class Rule>
Bitmap PerChannel(const Bitmap& picture, Rule rule) {
    Bitmap s = picture.toBgr24();
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x)
            for (int c = 0; c < 3; ++c) At(s, x, y, c) = Byte(rule(At(s, x, y, c)));
    return s;
}

}  // namespace

Bitmap Invert(const Bitmap& picture) {
    return PerChannel(picture, [](std::int64_t v) { return 255 - v; });
}

// Three draws per pixel in row, column, channel order, each Random(amount) minus amount/2 (75 for
// 150, -3 for -7); the library must draw in the same order to match and to end at the same seed.
Bitmap AddColorNoise(const Bitmap& picture, int amount) {
    Bitmap s = picture.toBgr24();
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x)
            for (int c = 0; c < 3; ++c)
                At(s, x, y, c) =
                    Byte(At(s, x, y, c) + static_cast<std::int64_t>(Random(amount)) - amount / 2);
    return s;
}

// One draw per pixel, added to all three channels, so a grey pixel stays grey until the clamp.
Bitmap AddMonoNoise(const Bitmap& picture, int amount) {
    Bitmap s = picture.toBgr24();
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x) {
            const std::int64_t d = static_cast<std::int64_t>(Random(amount)) - amount / 2;
            for (int c = 0; c < 3; ++c) At(s, x, y, c) = Byte(At(s, x, y, c) + d);
        }
    return s;
}

Bitmap AntiAlias(const Bitmap& picture) {
    Bitmap s = picture.toBgr24();
    // The bounds shrink to a one-pixel margin, so with the inclusive loops x runs 1..width-2, and
    // pictures under three pixels wide or high are unchanged. Writing in place means the upper and
    // left neighbours read are already smoothed; four bytes sum to at most 1020, so >> 2 fits a
    // byte.
    int x1 = 0, y1 = 0, x2 = s.width(), y2 = s.height();
    x1 = std::max(1, x1);
    y1 = std::max(1, y1);
    x2 = std::min(s.width() - 2, x2);
    y2 = std::min(s.height() - 2, y2);
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
            for (int c = 0; c < 3; ++c)
                At(s, x, y, c) =
                    static_cast<std::uint8_t>((At(s, x, y - 1, c) + At(s, x, y + 1, c) +
                                               At(s, x - 1, y, c) + At(s, x + 1, y, c)) >>
                                              2);
    return s;
}

Bitmap Contrast(const Bitmap& picture, int amount) {
    return PerChannel(picture, [amount](std::int64_t v) {
        // v = 200 with amount 150 gives 73*150/255 = 42, so 242; 127 never moves, and a negative
        // amount pulls toward 127 and can carry a value past it.
        const std::int64_t d = (std::abs(127 - v) * amount) / 255;
        return v > 127 ? v + d : v - d;
    });
}

Bitmap Lightness(const Bitmap& picture, int amount) {
    // v = 100 with amount 100 adds 155*100/255 = 60, giving 160; amount 255 sends every value to
    // 255.
    return PerChannel(picture, [amount](std::int64_t v) { return v + (amount * (255 - v)) / 255; });
}

Bitmap Darkness(const Bitmap& picture, int amount) {
    return PerChannel(picture, [amount](std::int64_t v) { return v - (amount * v) / 255; });
}

Bitmap Saturation(const Bitmap& picture, int amount) {
    Bitmap s = picture.toBgr24();
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x) {
            // The grey is taken before any channel is written, so all three move relative to one
            // value: for (10, 20, 90), g = 40 and amount 127 turns 10 into 40 + (-30*127)/255 =
            // 26. Amount 0 gives grey and 255 keeps the pixel.
            const std::int64_t g = (At(s, x, y, 0) + At(s, x, y, 1) + At(s, x, y, 2)) / 3;
            for (int c = 0; c < 3; ++c)
                At(s, x, y, c) = Byte(g + ((At(s, x, y, c) - g) * amount) / 255);
        }
    return s;
}

Bitmap GrayScale(const Bitmap& picture) {
    Bitmap s = picture.toBgr24();
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x) {
            // 0.30 R + 0.59 G + 0.11 B in hundredths, rounded exactly.
            const int hundredths = 30 * At(s, x, y, 2) + 59 * At(s, x, y, 1) + 11 * At(s, x, y, 0);
            // 12350 hundredths gives whole 123 with a tie and an odd whole, so 124, while 12250
            // stays 122; the sum is at most 25500, so int is enough.
            const int whole = hundredths / 100;
            const int twiceRest = 2 * (hundredths % 100);
            const bool up = twiceRest > 100 || (twiceRest == 100 && whole % 2 == 1);
            const std::uint8_t g = Byte(whole + (up ? 1 : 0));
            for (int c = 0; c < 3; ++c) At(s, x, y, c) = g;
        }
    return s;
}

Bitmap Solorize(const Bitmap& picture, int threshold) {
    const Bitmap s = picture.toBgr24();
    Bitmap d = s;
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x) {
            // Reads the unchanged s and writes d; only means strictly above threshold are
            // inverted, so 253 touches means 254 and 255 only.
            const int m = (At(s, x, y, 0) + At(s, x, y, 1) + At(s, x, y, 2)) / 3;
            if (m > threshold)
                for (int c = 0; c < 3; ++c)
                    At(d, x, y, c) = static_cast<std::uint8_t>(255 - At(s, x, y, c));
        }
    return d;
}

Bitmap Posterize(const Bitmap& picture, int level) {
    // Level 0 throws before any conversion. Level 40: 220/40 = 5.5 rounds to 6, giving 240, and
    // 100/40 = 2.5 rounds to 2, giving 80; level 256 sends 129..255 to 256, capped at 255, and
    // 0..128 to 0.
    if (level == 0) throw PapyraError("Division by zero.");
    const Bitmap s = picture.toBgr24();
    Bitmap d = s;
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x)
            for (int c = 0; c < 3; ++c)
                At(d, x, y, c) = Byte(std::min<std::int64_t>(
                    255, level * RoundEven(static_cast<double>(At(s, x, y, c)) / level)));
    return d;
}

Bitmap Splitlight(const Bitmap& picture, int amount) {
    Bitmap s = picture.toBgr24();
    // Each pass maps v to sin(v/255 * pi/2) * 255 rounded half to even, which keeps 0 and 255 and
    // lifts the values between; an amount of 0 or less only converts.
    for (int k = 0; k < amount; ++k)
        s = PerChannel(s, [](std::int64_t v) {
            // v = 85 gives sin(pi/6) * 255 = 127.5 exactly; doubles miss it by
            // one unit, so that one value is taken as the half it is.
            const double value =
                std::sin(static_cast<double>(v) / 255 * std::numbers::pi / 2) * 255;
            return RoundEven(v == 85 ? 127.5 : value);
        });
    return s;
}

namespace {

// Works in place, row by row: each pixel becomes the truncated mean of the four corners of a
// square a away, so corners above or to the left may already hold this pass's results. a = 0
// changes nothing.
void SplitBlurStep(Bitmap& s, int a) {
    if (a == 0) return;
    const int w = s.width(), h = s.height();
    for (int y = 0; y < h; ++y) {
        // An offset that falls outside is replaced: above the top by the pixel's own row, below
        // the bottom by row h - y (h = 6, a = 2, y = 5 uses row 1). For y = 0 that is h, which the
        // next check pulls back to h - 1.
        const int u = y - a >= 0 ? y - a : y;
        int l = y + a < h ? y + a : h - y;
        if (l >= h) l = h - 1;  // the first row when the distance passes the picture
        for (int x = 0; x < w; ++x) {
            const int c = x - a >= 0 ? x - a : x;
            int m = x + a < w ? x + a : w - x;
            if (m >= w) m = w - 1;
            for (int k = 0; k < 3; ++k)
                At(s, x, y, k) = static_cast<std::uint8_t>(
                    (At(s, c, u, k) + At(s, c, l, k) + At(s, m, u, k) + At(s, m, l, k)) >> 2);
        }
    }
}

}  // namespace

Bitmap SplitBlur(const Bitmap& picture, int amount) {
    Bitmap s = picture.toBgr24();
    SplitBlurStep(s, amount);
    return s;
}

// amount + 1 passes at distance 3: amount 4 gives five passes, and -1 or less gives none.
Bitmap GaussianBlur(const Bitmap& picture, int amount) {
    Bitmap s = picture.toBgr24();
    for (int i = 0; i < amount + 1; ++i) SplitBlurStep(s, 3);
    return s;
}

Bitmap Emboss(const Bitmap& picture) {
    Bitmap s = picture.toBgr24();
    // The pixel three right and one down lies in a row this loop writes only later, so every read
    // sees original values. The last row and the last three columns stay, as do pictures under two
    // rows or four columns; the sum is at most 510, so >> 1 fits.
    for (int y = 0; y <= s.height() - 2; ++y)
        for (int x = 0; x <= s.width() - 4; ++x)
            for (int c = 0; c < 3; ++c)
                At(s, x, y, c) = static_cast<std::uint8_t>(
                    ((255 - At(s, x + 3, y + 1, c)) + At(s, x, y, c)) >> 1);
    return s;
}

Bitmap Mosaic(const Bitmap& picture, int size) {
    if (picture.height() == 0) throw PapyraError("Scan line index out of range");
    Bitmap s = picture.toBgr24();
    if (size <= 1) return s;
    // Blocks start at multiples of size and take their top-left colour; edge blocks are cut short,
    // e.g. width 13 with size 7 gives blocks of 7 and 6 columns.
    for (int by = 0; by < s.height(); by += size)
        for (int bx = 0; bx < s.width(); bx += size) {
            std::uint8_t colour[3];
            for (int c = 0; c < 3; ++c) colour[c] = At(s, bx, by, c);
            for (int y = by; y < std::min(s.height(), by + size); ++y)
                for (int x = bx; x < std::min(s.width(), bx + size); ++x)
                    for (int c = 0; c < 3; ++c) At(s, x, y, c) = colour[c];
        }
    return s;
}

Bitmap Trace(const Bitmap& picture, int intensity) {
    Bitmap s = picture.toBgr24();
    const int w = s.width(), h = s.height();
    // t keeps the original pixels' trace indices and is never rewritten, so the comparisons see
    // the original classes while s is being blackened.
    Bitmap t(w, h, PixelFormat::Bpp8);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            t.row(y)[x] = effects::TraceIndexOf(At(s, x, y, 0), At(s, x, y, 1), At(s, x, y, 2));
    // chosen and tc last for the whole call: the first differing pair in any pass fixes tc as that
    // neighbour's index for every later decision.
    bool chosen = false;
    std::uint8_t tc = 0;
    auto blacken = [&](int x, int y) {
        for (int c = 0; c < 3; ++c) At(s, x, y, c) = 0;
    };
    auto compare = [&](int x, int y, int nx, int ny) {
        // Only the horizontal neighbour is checked; the row ranges of both scans keep ny inside.
        if (nx < 0 || nx >= w) return;
        const std::uint8_t here = t.row(y)[x], there = t.row(ny)[nx];
        if (there == here) return;
        if (!chosen) {
            tc = there;
            chosen = true;
            blacken(x, y);
        } else if (here == tc) {
            blacken(nx, ny);
        } else {
            blacken(x, y);
        }
    };
    // Every pass scans forward against the right and lower neighbours; from pass 2 on it also
    // scans backward against the left and upper ones.
    for (int pass = 1; pass <= intensity; ++pass) {
        for (int y = 0; y <= h - 2; ++y) {
            int x = 0;
            // The do-while visits x = 0 even when w - 2 is 0 or less, so forward columns are
            // 0..max(0, w - 3), e.g. 0..4 for w = 7; backward columns run from w - 1 down to 2.
            do {
                compare(x, y, x + 1, y);
                compare(x, y, x, y + 1);
                ++x;
            } while (x < w - 2);
        }
        if (pass >= 2)
            for (int y = h - 1; y >= 1; --y) {
                int x = w - 1;
                do {
                    compare(x, y, x - 1, y);
                    compare(x, y, x, y - 1);
                    --x;
                } while (x > 1);
            }
    }
    return s;
}

namespace {

// Bilinear read with wraparound into out[0..2]. trunc moves negative coordinates toward zero, so
// for them the truncated pixel's weight is its distance to the point: sx = -0.25 gives column 0
// weight 0.25 and column 1 weight 0.75.
void Sample(const Bitmap& s, float sx, float sy, std::uint8_t* out) {
    const int w = s.width(), h = s.height();
    long long ix = static_cast<long long>(std::trunc(sx));
    long long iy = static_cast<long long>(std::trunc(sy));
    float wx0, wx1, wy0, wy1;
    if (sy >= 0) {
        wy1 = sy - static_cast<float>(iy);
        wy0 = 1 - wy1;
    } else {
        wy0 = static_cast<float>(iy) - sy;
        wy1 = 1 - wy0;
    }
    if (sx >= 0) {
        wx1 = sx - static_cast<float>(ix);
        wx0 = 1 - wx1;
    } else {
        wx0 = static_cast<float>(ix) - sx;
        wx1 = 1 - wx0;
    }
    // With w = 10, ix = -3 wraps to 6 and ix = 12 wraps to 2.
    if (ix < 0) ix = (w - 1) - ((-ix) % w);
    if (ix > w - 1) ix = ix % w;
    if (iy < 0) iy = (h - 1) - ((-iy) % h);
    if (iy > h - 1) iy = iy % h;
    const float wx[2] = {wx0, wx1}, wy[2] = {wy0, wy1};
    float sum[3] = {0, 0, 0};
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) {
            // At ix = w - 1 the second column wraps to w - ix - 1 = 0, and a one-pixel-wide
            // picture reads column 0 twice.
            const long long column = ix + i < w ? ix + i : w - ix - i;
            const long long row = iy + j < h ? iy + j : h - iy - j;
            for (int c = 0; c < 3; ++c)
                sum[c] +=
                    wx[i] * wy[j] *
                    static_cast<float>(At(s, static_cast<int>(column), static_cast<int>(row), c));
        }
    for (int c = 0; c < 3; ++c) out[c] = Byte(RoundEven(sum[c]));
}

}  // namespace

Bitmap FishEye(const Bitmap& picture, int amount) {
    const Bitmap s = picture.toBgr24();
    Bitmap d = s;
    // The centre is width/2, height/2 and f = width * amount; a pixel at distance r reads from
    // radius (1/(1 - r/f) - 1) * f/2 in the same direction, which turns negative past r = f.
    const float mx = static_cast<float>(s.width()) / 2, my = static_cast<float>(s.height()) / 2;
    const float f = static_cast<float>(s.width()) * static_cast<float>(amount);
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x) {
            const float dx = static_cast<float>(x) - mx, dy = static_cast<float>(y) - my;
            const float r = std::sqrt(dx * dx + dy * dy);
            float sx = mx, sy = my;
            if (r != 0) {
                // Zero amount, or a pixel exactly at distance f, throws: on 2x8 with amount 1, f =
                // 2 and the centre is (1, 4), so pixel (1, 2) has r = 2.
                if (f == 0 || 1 - r / f == 0) throw PapyraError("Floating point division by zero");
                const float rn = (1 / (1 - r / f) - 1) * (f / 2);
                sx = dx * rn / r + mx;
                sy = dy * rn / r + my;
            }
            Sample(s, sx, sy, &At(d, x, y, 0));
        }
    return d;
}

Bitmap Twist(const Bitmap& picture, int amount) {
    const Bitmap s = picture.toBgr24();
    Bitmap d = s;
    // Twist turns around the middle pixel's centre, not FishEye's width/2 point.
    const float cx = static_cast<float>(s.width() - 1) / 2,
                cy = static_cast<float>(s.height() - 1) / 2;
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x) {
            const float dx = static_cast<float>(x) - cx, dy = static_cast<float>(y) - cy;
            const float r = std::sqrt(dx * dx + dy * dy);
            float sx = cx, sy = cy;
            if (r != 0) {
                // atan with quadrant corrections: plus or minus pi/2 on the vertical axis and pi
                // added when dx < 0, so theta lies in [-pi/2, 3pi/2).
                float theta;
                if (dx == 0)
                    theta = dy > 0 ? 1.5707964f : -1.5707964f;
                else if (dx > 0)
                    theta = std::atan(dy / dx);
                else
                    theta = std::atan(dy / dx) + static_cast<float>(std::numbers::pi);
                // The radius is kept and the angle shifts by pi/2 - r/amount, so the turn changes
                // with distance; a negative amount reverses its growth.
                const float a = theta - r / static_cast<float>(amount) + 1.5707964f;
                sx = r * std::cos(a) + cx;
                sy = r * std::sin(a) + cy;
            }
            Sample(s, sx, sy, &At(d, x, y, 0));
        }
    return d;
}

Bitmap Tile(const Bitmap& picture, int amount) {
    const Bitmap s = picture.toBgr24();
    Bitmap d = s;
    const int w = s.width(), h = s.height();
    // Each tile must be at least 5 pixels each way: 31x9 with amount 6 gives 5 columns but only 1
    // row, so the copy comes back unchanged.
    if (amount <= 0 || w / amount < 5 || h / amount < 5) return d;
    const int tw = w / amount, th = h / amount;
    Bitmap tile(tw, th, PixelFormat::Bpp24);
    // Steps are in 1/32768 units: w = 60 and tw = 30 give 59*32768/30 = 64443. The last position
    // (tw - 1) * xs stays under (w - 1) * 32768, so c + 1 and r1 + 1 stay inside.
    const unsigned xs = ((w - 1u) * 32768u) / tw, ys = ((h - 1u) * 32768u) / th;
    unsigned fy = 0;
    for (int y = 0; y < th; ++y) {
        const int r1 = static_cast<int>(fy >> 15), r2 = h == 1 ? r1 : r1 + 1;
        const unsigned wy = fy & 32767, wyi = 32768 - wy;
        unsigned fx = 0;
        for (int x = 0; x < tw; ++x) {
            const int c = static_cast<int>(fx >> 15);
            const unsigned wx = fx & 32767;
            // w1 + w2 = wyi and w3 + w4 = wy, so the weights total 32768 and >> 15 gives at most
            // 255.
            const unsigned w1 = (wx * wyi) >> 15, w2 = wyi - w1, w3 = (wx * wy) >> 15, w4 = wy - w3;
            for (int k = 0; k < 3; ++k)
                At(tile, x, y, k) =
                    static_cast<std::uint8_t>((At(s, c + 1, r1, k) * w1 + At(s, c, r1, k) * w2 +
                                               At(s, c, r2, k) * w4 + At(s, c + 1, r2, k) * w3) >>
                                              15);
            fx += xs;
        }
        fy += ys;
    }
    // The leftover columns and rows at the right and bottom keep their original pixels, e.g. one
    // column for width 31 with amount 6.
    for (int r = 0; r < amount; ++r)
        for (int c = 0; c < amount; ++c)
            for (int y = 0; y < th; ++y)
                for (int x = 0; x < tw; ++x)
                    for (int k = 0; k < 3; ++k)
                        At(d, c * tw + x, r * th + y, k) = At(tile, x, y, k);
    return d;
}

Bitmap SpotLight(const Bitmap& picture, int amount, EffectRect rect) {
    Bitmap s = Darkness(picture, amount);
    // The corners are sorted, so reversed corners give the same area.
    const long long left = std::min(rect.left, rect.right), right = std::max(rect.left, rect.right);
    const long long top = std::min(rect.top, rect.bottom), bottom = std::max(rect.top, rect.bottom);
    // Tests whether the pixel centre x + 0.5 lies in the ellipse inscribed in the rectangle,
    // scaled to -1..1: for 10..100, pixel 55 gives u = 1/90. A rectangle of zero width or height
    // covers nothing, so the whole picture goes black.
    auto covered = [&](long long x, long long y) {
        if (right == left || bottom == top) return false;
        const double u =
            static_cast<double>(2 * x + 1 - left - right) / static_cast<double>(right - left);
        const double v =
            static_cast<double>(2 * y + 1 - top - bottom) / static_cast<double>(bottom - top);
        return u * u + v * v <= 1.0;
    };
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x) {
            // A pixel keeps its darkened colour only if it and its four edge neighbours are all
            // covered, which trims the spot's rim.
            const bool inside = covered(x, y) && covered(x - 1, y) && covered(x + 1, y) &&
                                covered(x, y - 1) && covered(x, y + 1);
            if (!inside)
                for (int c = 0; c < 3; ++c) At(s, x, y, c) = 0;
        }
    return s;
}

}  // namespace papyra::reference
