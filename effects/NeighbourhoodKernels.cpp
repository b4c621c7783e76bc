// The effects that read neighbouring pixels, all in place on one bitmap.
#include <algorithm>
#include <cstring>
#include <vector>

#include "effects/EffectKernels.h"
#include "effects/EffectStop.h"
#include "effects/TracePalette.h"
#include "platform/Error.h"

namespace papyra::effects {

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
    // Every distance of at least the picture's larger side reads the same
    // rows and columns (the edge rules), and so does its negative: limit it,
    // so that no index arithmetic can overflow. A negative distance reads
    // rows and columns on the other side; the reads stay inside the picture.
    const int most = std::max(w, h);
    a = std::clamp(a, -most, most);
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
    const std::atomic<bool>* stop = CurrentEffectStop();
    for (int pass = 1; pass <= passes; ++pass) {
        for (int y = 0; y <= h - 2; ++y) {
            if (y % 32 == 0) ThrowIfStopped(stop);
            // x runs while x < W - 2, at least once; a neighbour outside the
            // picture is no edge.
            for (int x = 0; x == 0 || x < w - 2; ++x) {
                if (x + 1 < w) marker.compare(x, y, x + 1, y);
                marker.compare(x, y, x, y + 1);
            }
        }
        if (pass < 2) continue;
        for (int y = h - 1; y >= 1; --y) {
            if (y % 32 == 0) ThrowIfStopped(stop);
            for (int x = w - 1; x == w - 1 || x > 1; --x) {
                if (x - 1 >= 0) marker.compare(x, y, x - 1, y);
                marker.compare(x, y, x, y - 1);
            }
        }
    }
}

}  // namespace papyra::effects
