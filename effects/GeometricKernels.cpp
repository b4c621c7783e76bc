// The remapping effects: Fish eye and Twist (32-bit floats, a wrapped
// bilinear sample per pixel) and Tile (fixed-point resampling).
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "effects/EffectKernels.h"
#include "effects/EffectMath.h"
#include "platform/Error.h"

namespace papyra::effects {

namespace {

// Trunc(s), wrapped into 0..n-1: a negative index counts back from the last
// one, an index past the end is taken modulo n. Values too large for an
// integer are wrapped exactly with fmod (a float that large is an integer).
// A value that is not finite cannot arise from finite coordinates; it reads 0.
int WrapIndex(float truncated, int n) {
    if (!std::isfinite(truncated)) return 0;
    if (truncated < 0)
        return (n - 1) - static_cast<int>(std::fmod(-static_cast<double>(truncated), n));
    if (truncated > static_cast<float>(n - 1))
        return static_cast<int>(std::fmod(static_cast<double>(truncated), n));
    return static_cast<int>(truncated);
}

// Weights of the lower and upper neighbour of coordinate s, whose Trunc is t.
inline void Weights(float s, float t, float& w0, float& w1) {
    if (s >= 0) {
        w1 = s - t;
        w0 = 1.0f - w1;
    } else {
        w0 = t - s;
        w1 = 1.0f - w0;
    }
}

// The wrapped bilinear sample of s at (sx, sy), written to out[0..2].
inline void SampleWrapped(const Bitmap& s, float sx, float sy, std::uint8_t* out) {
    const int w = s.width();
    const int h = s.height();
    const float tx = std::trunc(sx);
    const float ty = std::trunc(sy);
    float wx[2], wy[2];
    Weights(sx, tx, wx[0], wx[1]);
    Weights(sy, ty, wy[0], wy[1]);
    const int ix = WrapIndex(tx, w);
    const int iy = WrapIndex(ty, h);
    const std::size_t column[2] = {static_cast<std::size_t>(ix) * 3,
                                   static_cast<std::size_t>(ix + 1 < w ? ix + 1 : w - ix - 1) * 3};
    const std::uint8_t* rows[2] = {s.row(iy), s.row(iy + 1 < h ? iy + 1 : h - iy - 1)};
    float sum[3] = {0.0f, 0.0f, 0.0f};
    for (int i = 0; i < 2; ++i) {
        for (int j = 0; j < 2; ++j) {
            const float weight = wx[i] * wy[j];
            const std::uint8_t* p = rows[j] + column[i];
            sum[0] += weight * static_cast<float>(p[0]);
            sum[1] += weight * static_cast<float>(p[1]);
            sum[2] += weight * static_cast<float>(p[2]);
        }
    }
    for (int k = 0; k < 3; ++k)
        out[k] =
            static_cast<std::uint8_t>(ClampByte(static_cast<std::int64_t>(RoundHalfEven(sum[k]))));
}

}  // namespace

void FishEye(const Bitmap& s, Bitmap& d, int amount) {
    const int w = s.width();
    const int h = s.height();
    const float mx = static_cast<float>(w) / 2.0f;
    const float my = static_cast<float>(h) / 2.0f;
    const float f = static_cast<float>(w) * static_cast<float>(amount);
    const float halfF = f / 2.0f;
    // The source point of every pixel of a row first (no dependencies, so the
    // compiler vectorises it), then the samples.
    std::vector<float> sxRow(static_cast<std::size_t>(w)), syRow(static_cast<std::size_t>(w));
    for (int y = 0; y < h; ++y) {
        const float dy = static_cast<float>(y) - my;
        bool divisionByZero = false;
        for (int x = 0; x < w; ++x) {
            const float dx = static_cast<float>(x) - mx;
            const float r = std::sqrt(dx * dx + dy * dy);
            const float q = 1.0f - r / f;
            divisionByZero |= r != 0.0f && (q == 0.0f || f == 0.0f);
            const float rn = (1.0f / q - 1.0f) * halfF;
            sxRow[x] = r == 0.0f ? mx : dx * rn / r + mx;
            syRow[x] = r == 0.0f ? my : dy * rn / r + my;
        }
        if (divisionByZero) throw PapyraError("Floating point division by zero");
        std::uint8_t* out = d.row(y);
        for (int x = 0; x < w; ++x)
            SampleWrapped(s, sxRow[x], syRow[x], out + 3 * static_cast<std::size_t>(x));
    }
}

void Twist(const Bitmap& s, Bitmap& d, int amount) {
    const int w = s.width();
    const int h = s.height();
    const float cx = static_cast<float>(w - 1) / 2.0f;
    const float cy = static_cast<float>(h - 1) / 2.0f;
    const float amountF = static_cast<float>(amount);
    constexpr float kQuarterTurn = 1.5707964f;
    constexpr float kPi = 3.14159274f;
    for (int y = 0; y < h; ++y) {
        const float dy = static_cast<float>(y) - cy;
        std::uint8_t* out = d.row(y);
        for (int x = 0; x < w; ++x) {
            const float dx = static_cast<float>(x) - cx;
            const float r = std::sqrt(dx * dx + dy * dy);
            float sx = cx;
            float sy = cy;
            if (r != 0.0f) {
                if (amount == 0) throw PapyraError("Floating point division by zero");
                float theta;
                if (dx == 0.0f)
                    theta = dy > 0.0f ? kQuarterTurn : -kQuarterTurn;
                else if (dx > 0.0f)
                    theta = std::atan(dy / dx);
                else
                    theta = std::atan(dy / dx) + kPi;
                const float a = theta - r / amountF + kQuarterTurn;
                sx = r * std::cos(a) + cx;
                sy = r * std::sin(a) + cy;
            }
            SampleWrapped(s, sx, sy, out + 3 * static_cast<std::size_t>(x));
        }
    }
}

void ResampleFixedPoint(const Bitmap& source, Bitmap& target) {
    // 64-bit positions: the same values as 32 bits for every real picture,
    // without wrapping for pictures wider than 131072 pixels.
    const std::uint64_t ws = static_cast<std::uint64_t>(source.width());
    const std::uint64_t hs = static_cast<std::uint64_t>(source.height());
    const int wt = target.width();
    const int ht = target.height();
    if (ws == 0 || hs == 0 || wt == 0 || ht == 0) return;
    const std::uint64_t xs = ((ws - 1) * 32768u) / static_cast<std::uint64_t>(wt);
    const std::uint64_t ys = ((hs - 1) * 32768u) / static_cast<std::uint64_t>(ht);
    std::uint64_t fy = 0;
    for (int y = 0; y < ht; ++y, fy += ys) {
        const std::uint64_t rowIndex = fy >> 15;
        const std::uint8_t* r1 = source.row(static_cast<int>(rowIndex));
        const std::uint8_t* r2 =
            rowIndex + 1 < hs ? source.row(static_cast<int>(rowIndex + 1)) : r1;
        const auto wy = static_cast<std::uint32_t>(fy & 32767u);
        const std::uint32_t wyInv = 32768u - wy;
        std::uint8_t* out = target.row(y);
        std::uint64_t fx = 0;
        for (int x = 0; x < wt; ++x, fx += xs, out += 3) {
            const std::size_t c = static_cast<std::size_t>(fx >> 15) * 3;
            // The right neighbour of the last column is the column itself.
            const std::size_t c1 = (fx >> 15) + 1 < ws ? c + 3 : c;
            const auto wx = static_cast<std::uint32_t>(fx & 32767u);
            const std::uint32_t w1 = (wx * wyInv) >> 15;
            const std::uint32_t w2 = wyInv - w1;
            const std::uint32_t w3 = (wx * wy) >> 15;
            const std::uint32_t w4 = wy - w3;
            for (int k = 0; k < 3; ++k)
                out[k] = static_cast<std::uint8_t>(
                    (r1[c1 + k] * w1 + r1[c + k] * w2 + r2[c + k] * w4 + r2[c1 + k] * w3) >> 15);
        }
    }
}

void Tile(Bitmap& s, int amount) {
    const int w = s.width();
    const int h = s.height();
    if (amount <= 0 || w / amount < 5 || h / amount < 5) return;
    const int tw = w / amount;
    const int th = h / amount;
    Bitmap tile(tw, th, PixelFormat::Bpp24);
    ResampleFixedPoint(s, tile);
    // The tile is complete before anything is written, so the copies can go
    // straight onto the picture; the uncovered right and bottom strips keep
    // their pixels.
    const std::size_t tileBytes = static_cast<std::size_t>(tw) * 3;
    for (int r = 0; r < amount; ++r)
        for (int y = 0; y < th; ++y) {
            std::uint8_t* out = s.row(r * th + y);
            for (int c = 0; c < amount; ++c)
                std::memcpy(out + static_cast<std::size_t>(c) * tileBytes, tile.row(y), tileBytes);
        }
}

}  // namespace papyra::effects
