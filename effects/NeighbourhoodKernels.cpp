// The effects that read neighbouring pixels, all in place on one bitmap.
#include <algorithm>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "effects/EffectKernels.h"
#include "effects/TracePalette.h"
#include "platform/Error.h"

namespace papyra::effects {

namespace {

// One row of Anti alias: bytes 3 .. last of `cur` (the pixels between the
// border columns). new[i] = (A[i] + new[i-3]) shr 2 with A[i] = up[i] +
// down[i] + old cur[i+3], `up` already rewritten. Unrolled three times the
// recurrence reads new[i] = (16 A[i] + 4 A[i-3] + A[i-6] + new[i-9]) shr 6
// (nested floors of quarters), so eight neighbouring bytes depend only on
// bytes at least nine to their left: one vector of 16-bit lanes at a time.
#if defined(__x86_64__) && defined(__has_attribute)
#if __has_attribute(target_clones)
__attribute__((target_clones("avx2", "default")))
#endif
#endif
void AntiAliasRow(const std::uint8_t* up, std::uint8_t* cur, const std::uint8_t* down,
                  std::size_t last, std::uint16_t* a) {
    for (std::size_t i = 3; i <= last; ++i)
        a[i] = static_cast<std::uint16_t>(up[i] + down[i] + cur[i + 3]);
    std::size_t i = 3;
    for (; i <= last && i < 9; ++i) cur[i] = static_cast<std::uint8_t>((a[i] + cur[i - 3]) >> 2);
#if defined(__SSE2__)
    if (i == 9 && last >= 16) {
        const __m128i zero = _mm_setzero_si128();
        __m128i before9 =
            _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(cur)), zero);
        __m128i before =
            _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(cur + 1)), zero);
        for (; i + 7 <= last; i += 8) {
            const __m128i a0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i));
            const __m128i a3 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i - 3));
            const __m128i a6 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i - 6));
            const __m128i weighted =
                _mm_add_epi16(_mm_add_epi16(_mm_slli_epi16(a0, 4), _mm_slli_epi16(a3, 2)), a6);
            const __m128i block = _mm_srli_epi16(_mm_add_epi16(weighted, before9), 6);
            _mm_storel_epi64(reinterpret_cast<__m128i*>(cur + i), _mm_packus_epi16(block, block));
            // new[i-1 .. i+6] for the next block: the last lane of the block
            // before this one, then this block's first seven.
            before9 = _mm_or_si128(_mm_slli_si128(block, 2), _mm_srli_si128(before, 14));
            before = block;
        }
    }
#endif
    for (; i <= last; ++i) cur[i] = static_cast<std::uint8_t>((a[i] + cur[i - 3]) >> 2);
}

}  // namespace

void AntiAlias(Bitmap& s) {
    const int w = s.width();
    const int h = s.height();
    if (w < 3 || h < 3) return;
    const std::size_t last = static_cast<std::size_t>(w - 2) * 3 + 2;
    std::vector<std::uint16_t> sums(last + 1);
    for (int y = 1; y <= h - 2; ++y)
        AntiAliasRow(s.row(y - 1), s.row(y), s.row(y + 1), last, sums.data());
}

namespace {

// One row of the split blur where neither source row is the row being
// written: only the edge columns need the special rules.
void SplitBlurRow(const std::uint8_t* u, const std::uint8_t* l, std::uint8_t* out, int w, int a) {
    auto pixel = [&](int x) {
        const int c = x - a >= 0 ? x - a : x;
        const int m = x + a < w ? x + a : std::min(w - x, w - 1);
        for (int k = 0; k < 3; ++k)
            out[3 * x + k] = static_cast<std::uint8_t>(
                (u[3 * c + k] + l[3 * c + k] + u[3 * m + k] + l[3 * m + k]) >> 2);
    };
    const int interiorBegin = std::min(a, w);
    const int interiorEnd = std::max(interiorBegin, w - a);
    for (int x = 0; x < interiorBegin; ++x) pixel(x);
    const std::size_t begin = static_cast<std::size_t>(interiorBegin) * 3;
    const std::size_t end = static_cast<std::size_t>(interiorEnd) * 3;
    const std::size_t shift = static_cast<std::size_t>(a) * 3;
    for (std::size_t i = begin; i < end; ++i)
        out[i] = static_cast<std::uint8_t>(
            (u[i - shift] + l[i - shift] + u[i + shift] + l[i + shift]) >> 2);
    for (int x = interiorEnd; x < w; ++x) pixel(x);
}

}  // namespace

void SplitBlur(Bitmap& s, int a) {
    const int w = s.width();
    const int h = s.height();
    if (a == 0 || w == 0) return;
    // A negative distance reads rows and columns on the other side; the
    // reads stay inside the picture by the same rules.
    for (int y = 0; y < h; ++y) {
        const int upper = y - a >= 0 && y - a < h ? y - a : y;
        const int lower = y + a < h && y + a >= 0 ? y + a : std::min(h - y, h - 1);
        std::uint8_t* cur = s.row(y);
        const std::uint8_t* u = s.row(upper);
        const std::uint8_t* l = s.row(lower);
        if (upper != y && lower != y && a > 0) {
            SplitBlurRow(u, l, cur, w, a);
            continue;
        }
        // The row reads itself: go pixel by pixel from the left, so that
        // pixels already rewritten are read with their new values.
        for (int x = 0; x < w; ++x) {
            const int c = x - a >= 0 && x - a < w ? x - a : x;
            const int m = x + a < w && x + a >= 0 ? x + a : std::min(w - x, w - 1);
            for (int k = 0; k < 3; ++k)
                cur[3 * x + k] = static_cast<std::uint8_t>(
                    (u[3 * c + k] + l[3 * c + k] + u[3 * m + k] + l[3 * m + k]) >> 2);
        }
    }
}

void Emboss(Bitmap& s) {
    const int w = s.width();
    const int h = s.height();
    if (w < 4) return;
    const std::size_t bytes = static_cast<std::size_t>(w - 3) * 3;
    for (int y = 0; y + 1 < h; ++y) {
        std::uint8_t* cur = s.row(y);
        const std::uint8_t* below = s.row(y + 1) + 9;
        for (std::size_t i = 0; i < bytes; ++i)
            cur[i] = static_cast<std::uint8_t>(((255 - below[i]) + cur[i]) >> 1);
    }
}

void Mosaic(Bitmap& s, int size) {
    if (s.height() == 0) throw PapyraError("Scan line index out of range");
    const int w = s.width();
    const int h = s.height();
    if (size <= 1) return;
    for (int top = 0; top < h; top += size) {
        const int bottom = std::min(h, top + size);
        std::uint8_t* first = s.row(top);
        // The first row of the band: every pixel takes its block's first pixel.
        for (int left = 0; left < w; left += size) {
            const int right = std::min(w, left + size);
            const std::uint8_t* c = first + 3 * static_cast<std::size_t>(left);
            for (int x = left + 1; x < right; ++x)
                std::memcpy(first + 3 * static_cast<std::size_t>(x), c, 3);
        }
        for (int y = top + 1; y < bottom; ++y)
            std::memcpy(s.row(y), first, static_cast<std::size_t>(w) * 3);
    }
}

namespace {

class TraceMarker {
  public:
    TraceMarker(Bitmap& s, const Bitmap& t) : mS(s), mT(t) {}

    // One comparison of the current pixel (x, y) with its neighbour (nx, ny).
    void compare(int x, int y, int nx, int ny) {
        const std::uint8_t here = mT.row(y)[x];
        const std::uint8_t there = mT.row(ny)[nx];
        if (there == here) return;
        if (!mChosen) {
            mTc = there;
            mChosen = true;
            blacken(x, y);
        } else if (here == mTc) {
            blacken(nx, ny);
        } else {
            blacken(x, y);
        }
    }

  private:
    void blacken(int x, int y) { std::memset(mS.row(y) + 3 * static_cast<std::size_t>(x), 0, 3); }

    Bitmap& mS;
    const Bitmap& mT;
    bool mChosen = false;
    std::uint8_t mTc = 0;
};

}  // namespace

void Trace(Bitmap& s, int intensity) {
    const int w = s.width();
    const int h = s.height();
    if (intensity <= 0 || w == 0 || h == 0) return;
    const Bitmap t = ReduceToTracePalette(s);
    TraceMarker marker(s, t);
    // From the third pass on the flag and tc are fixed and T never changes,
    // so every later pass repeats the marks of the second: stop there.
    const int passes = std::min(intensity, 2);
    for (int pass = 1; pass <= passes; ++pass) {
        for (int y = 0; y <= h - 2; ++y) {
            // x runs while x < W - 2, at least once; a neighbour outside the
            // picture is no edge.
            for (int x = 0; x == 0 || x < w - 2; ++x) {
                if (x + 1 < w) marker.compare(x, y, x + 1, y);
                marker.compare(x, y, x, y + 1);
            }
        }
        if (pass < 2) continue;
        for (int y = h - 1; y >= 1; --y) {
            for (int x = w - 1; x == w - 1 || x > 1; --x) {
                if (x - 1 >= 0) marker.compare(x, y, x - 1, y);
                marker.compare(x, y, x, y - 1);
            }
        }
    }
}

}  // namespace papyra::effects
