// The remapping effects: Fish eye and Twist (32-bit floats, a wrapped
// bilinear sample per pixel) and Tile (fixed-point resampling).
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "effects/EffectKernels.h"
#include "effects/EffectMath.h"
#include "effects/RowBands.h"
#include "platform/Error.h"

namespace papyra::effects {

namespace {

// Trunc(s), wrapped into 0..n-1: a negative index counts back from the last
// one, an index past the end is taken modulo n. Values too large for an
// integer are wrapped exactly with fmod (a float that large is an integer).
// A value that is not finite cannot arise from finite coordinates; it reads 0.
inline int WrapIndex(float truncated, int n) {
    if (truncated >= 0.0f && truncated <= static_cast<float>(n - 1))
        return static_cast<int>(truncated);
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

// Trunc in float. Below 2^23 a float may have a fraction, and the conversion
// to an integer truncates it; from 2^23 on every float is an integer already.
inline float Truncate(float v) {
    return std::fabs(v) < 8388608.0f ? static_cast<float>(static_cast<std::int32_t>(v)) : v;
}

// The wrapped bilinear sample of s at (sx, sy), written to out[0..2].
inline void SampleWrapped(const Bitmap& s, float sx, float sy, std::uint8_t* out) {
    const int w = s.width();
    const int h = s.height();
    const float tx = Truncate(sx);
    const float ty = Truncate(sy);
    float wx[2], wy[2];
    Weights(sx, tx, wx[0], wx[1]);
    Weights(sy, ty, wy[0], wy[1]);
    const int ix = WrapIndex(tx, w);
    const int iy = WrapIndex(ty, h);
    const std::size_t column[2] = {static_cast<std::size_t>(ix) * 3,
                                   static_cast<std::size_t>(ix + 1 < w ? ix + 1 : w - ix - 1) * 3};
    const std::uint8_t* rows[2] = {s.row(iy), s.row(iy + 1 < h ? iy + 1 : h - iy - 1)};
#if defined(__SSE2__)
    // The three channel sums side by side in one vector: each lane does the
    // same float operations in the same order as a sum of its own.
    __m128 sum = _mm_setzero_ps();
    for (int i = 0; i < 2; ++i) {
        for (int j = 0; j < 2; ++j) {
            const std::uint8_t* p = rows[j] + column[i];
            const __m128i bytes = _mm_cvtsi32_si128(p[0] | p[1] << 8 | p[2] << 16);
            const __m128i words = _mm_unpacklo_epi8(bytes, _mm_setzero_si128());
            const __m128 channels = _mm_cvtepi32_ps(_mm_unpacklo_epi16(words, _mm_setzero_si128()));
            sum = _mm_add_ps(sum, _mm_mul_ps(_mm_set1_ps(wx[i] * wy[j]), channels));
        }
    }
    // Round half to even (|sum| < 2^22) and saturate to bytes.
    const __m128 magic = _mm_set1_ps(12582912.0f);
    const __m128i rounded = _mm_cvttps_epi32(_mm_sub_ps(_mm_add_ps(sum, magic), magic));
    const __m128i packed = _mm_packus_epi16(_mm_packs_epi32(rounded, rounded), _mm_setzero_si128());
    const std::uint32_t result = static_cast<std::uint32_t>(_mm_cvtsi128_si32(packed));
    out[0] = static_cast<std::uint8_t>(result);
    out[1] = static_cast<std::uint8_t>(result >> 8);
    out[2] = static_cast<std::uint8_t>(result >> 16);
#else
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
#endif
}

// Samples a row of points. The points wander over the whole picture, so the
// two source rows of a point a few pixels ahead are fetched into the cache
// while the current one is computed.
void SampleRow(const Bitmap& s, const float* sx, const float* sy, int count, std::uint8_t* out) {
    constexpr int kAhead = 8;
    const int w = s.width();
    const int h = s.height();
    for (int x = 0; x < count; ++x) {
        if (x + kAhead < count) {
            const float fx = std::clamp(sx[x + kAhead], 0.0f, static_cast<float>(w - 1));
            const float fy = std::clamp(sy[x + kAhead], 0.0f, static_cast<float>(h - 1));
            const std::uint8_t* p = s.row(static_cast<int>(fy)) + 3 * static_cast<std::size_t>(fx);
            __builtin_prefetch(p);
            if (static_cast<int>(fy) + 1 < h) __builtin_prefetch(p + s.stride());
        }
        SampleWrapped(s, sx[x], sy[x], out + 3 * static_cast<std::size_t>(x));
    }
}

}  // namespace

// Work per pixel of the remapping effects, for ForEachBand.
constexpr std::int64_t kRemapCost = 8;

void FishEye(const Bitmap& s, Bitmap& d, int amount) {
    const int w = s.width();
    const int h = s.height();
    const float mx = static_cast<float>(w) / 2.0f;
    const float my = static_cast<float>(h) / 2.0f;
    const float f = static_cast<float>(w) * static_cast<float>(amount);
    const float halfF = f / 2.0f;
    // Rows are independent: bands of them on all processors.
    ForEachBand(h, kRemapCost * w * h, [&](int firstRow, int endRow) {
        // The source point of every pixel of a row first (no dependencies, so
        // the compiler vectorises it), then the samples.
        std::vector<float> sxRow(static_cast<std::size_t>(w)), syRow(static_cast<std::size_t>(w));
        for (int y = firstRow; y < endRow; ++y) {
            const float dy = static_cast<float>(y) - my;
            int divisionByZero = 0;
            for (int x = 0; x < w; ++x) {
                const float dx = static_cast<float>(x) - mx;
                const float r = std::sqrt(dx * dx + dy * dy);
                const float q = 1.0f - r / f;
                divisionByZero |= static_cast<int>(r != 0.0f) &
                                  (static_cast<int>(q == 0.0f) | static_cast<int>(f == 0.0f));
                const float rn = (1.0f / q - 1.0f) * halfF;
                const float sx = dx * rn / r + mx;
                const float sy = dy * rn / r + my;
                sxRow[x] = r == 0.0f ? mx : sx;
                syRow[x] = r == 0.0f ? my : sy;
            }
            if (divisionByZero) throw PapyraError("Floating point division by zero");
            SampleRow(s, sxRow.data(), syRow.data(), w, d.row(y));
        }
    });
}

void Twist(const Bitmap& s, Bitmap& d, int amount) {
    const int w = s.width();
    const int h = s.height();
    const float cx = static_cast<float>(w - 1) / 2.0f;
    const float cy = static_cast<float>(h - 1) / 2.0f;
    const float amountF = static_cast<float>(amount);
    constexpr float kQuarterTurn = 1.5707964f;
    constexpr float kPi = 3.14159274f;
    if (amount == 0 && w * h > 1) throw PapyraError("Floating point division by zero");
    // arctan(|dy| / |dx|) for the columns right of the centre. Mirrored rows
    // and columns have the same |dx| and |dy| (x - cx and (W-1-x) - cx are
    // exact negatives), and arctan is odd, so the angles of all four come
    // from one arctangent: the rows are handled in mirrored pairs, bands of
    // pairs on all processors.
    const int firstRight = w / 2;  // the first column with dx > 0
    const int pairs = (h - 1) / 2 + 1;
    ForEachBand(pairs, kRemapCost * w * h, [&](int firstPair, int endPair) {
        std::vector<float> arctan(static_cast<std::size_t>(w));
        std::vector<float> sxRow(static_cast<std::size_t>(w)), syRow(static_cast<std::size_t>(w));
        for (int y = firstPair; y < endPair; ++y) {
            const float dy = static_cast<float>(y) - cy;
            for (int x = firstRight; x < w; ++x) {
                const float dx = static_cast<float>(x) - cx;
                if (dx > 0.0f) arctan[static_cast<std::size_t>(x)] = std::atan(std::fabs(dy) / dx);
            }
            const int rows[2] = {y, h - 1 - y};
            for (int k = 0; k < (rows[0] == rows[1] ? 1 : 2); ++k) {
                const int row = rows[k];
                const float rowDy = static_cast<float>(row) - cy;
                for (int x = 0; x < w; ++x) {
                    const float dx = static_cast<float>(x) - cx;
                    const float r = std::sqrt(dx * dx + rowDy * rowDy);
                    float sx = cx;
                    float sy = cy;
                    if (r != 0.0f) {
                        float theta;
                        if (dx == 0.0f) {
                            theta = rowDy > 0.0f ? kQuarterTurn : -kQuarterTurn;
                        } else {
                            const float base =
                                arctan[static_cast<std::size_t>(dx > 0.0f ? x : w - 1 - x)];
                            // The sign of dy / dx, as arctan(dy / dx) = sign * base.
                            const bool negative = (rowDy < 0.0f) != (dx < 0.0f);
                            const float angle = negative ? -base : base;
                            theta = dx > 0.0f ? angle : angle + kPi;
                        }
                        const float a = theta - r / amountF + kQuarterTurn;
                        sx = r * std::cos(a) + cx;
                        sy = r * std::sin(a) + cy;
                    }
                    sxRow[static_cast<std::size_t>(x)] = sx;
                    syRow[static_cast<std::size_t>(x)] = sy;
                }
                SampleRow(s, sxRow.data(), syRow.data(), w, d.row(row));
            }
        }
    });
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
