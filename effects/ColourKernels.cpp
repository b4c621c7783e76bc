// The per-pixel colour effects: each one a pass over the rows of one bitmap.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

#include "effects/EffectKernels.h"
#include "effects/EffectMath.h"
#include "effects/Random.h"
#include "effects/VectorClones.h"
#include "effects/WideKernels.h"
#include "platform/Error.h"

namespace papyra::effects {

namespace {

std::size_t RowBytes(const Bitmap& s) {
    return static_cast<std::size_t>(s.width()) * 3;
}

template <class Rule>
ChannelTable MakeTable(Rule rule) {
    ChannelTable table{};
    for (int v = 0; v < 256; ++v) table[v] = static_cast<std::uint8_t>(ClampByte(rule(v)));
    return table;
}

inline std::int64_t Draw(std::uint32_t seed, std::uint32_t n) {
    return static_cast<std::int32_t>(
        static_cast<std::uint32_t>((static_cast<std::uint64_t>(seed) * n) >> 32));
}

}  // namespace

void ApplyChannelTable(Bitmap& s, const ChannelTable& table) {
    if (wide::Available()) {
        for (int y = 0; y < s.height(); ++y) wide::TableRow(s.row(y), RowBytes(s), table.data());
        return;
    }
    // Two bytes per look-up: a table of every byte pair (128 KiB, made once
    // per call) halves the look-ups.
    std::vector<std::uint16_t> pairs(65536);
    for (unsigned hi = 0; hi < 256; ++hi)
        for (unsigned lo = 0; lo < 256; ++lo)
            pairs[hi << 8 | lo] = static_cast<std::uint16_t>(table[hi] << 8 | table[lo]);
    const std::size_t bytes = RowBytes(s);
    for (int y = 0; y < s.height(); ++y) {
        std::uint8_t* p = s.row(y);
        auto lookUpWord = [&](std::size_t at) {
            std::uint32_t word;
            std::memcpy(&word, p + at, 4);
            word = static_cast<std::uint32_t>(pairs[word & 0xFFFF]) |
                   static_cast<std::uint32_t>(pairs[word >> 16]) << 16;
            std::memcpy(p + at, &word, 4);
        };
        std::size_t i = 0;
        // A cache line at a time, asking for the bytes 2 KiB ahead: on large
        // pictures the hardware prefetcher falls behind this loop.
        for (; i + 64 <= bytes; i += 64) {
            __builtin_prefetch(p + i + 2048, 1);
            for (std::size_t k = 0; k < 64; k += 4) lookUpWord(i + k);
        }
        for (; i + 4 <= bytes; i += 4) lookUpWord(i);
        for (; i < bytes; ++i) p[i] = table[p[i]];
    }
}

ChannelTable ContrastTable(int amount) {
    return MakeTable([amount](std::int64_t v) {
        const std::int64_t d = Div((v > 127 ? v - 127 : 127 - v) * amount, 255);
        return v > 127 ? v + d : v - d;
    });
}

ChannelTable LightnessTable(int amount) {
    return MakeTable([amount](std::int64_t v) { return v + Div(amount * (255 - v), 255); });
}

ChannelTable DarknessTable(int amount) {
    return MakeTable([amount](std::int64_t v) { return v - Div(amount * v, 255); });
}

ChannelTable PosterizeTable(int level) {
    if (level == 0) throw PapyraError("Division by zero.");
    return MakeTable([level](std::int64_t v) {
        const double q = RoundHalfEven(static_cast<double>(v) / level);
        return std::min<std::int64_t>(255, level * static_cast<std::int64_t>(q));
    });
}

ChannelTable SplitlightTable(int k) {
    ChannelTable table;
    for (int v = 0; v < 256; ++v) table[v] = static_cast<std::uint8_t>(v);
    // sin(v / 255 * pi / 2) * 255 is an exact half only for v = 85 (sin of
    // pi/6 is 1/2; at other rational multiples of pi the sine is irrational
    // or 0 or 1), where doubles land one unit below 127.5. Every other value
    // lies at least 0.0019 from a half, so snapping values within 1e-9 of a
    // half onto it gives the exact rounding: 127.5 goes to the even 128.
    const ChannelTable curve = MakeTable([](std::int64_t v) {
        const double x = static_cast<double>(v) / 255 * std::numbers::pi / 2;
        double value = std::sin(x) * 255;
        const double half = std::floor(value) + 0.5;
        if (std::fabs(value - half) < 1e-9) value = half;
        return static_cast<std::int64_t>(RoundHalfEven(value));
    });
    // The curve only raises values, so repeating it soon stops changing
    // anything; later repetitions are skipped.
    for (int i = 0; i < k; ++i) {
        ChannelTable next;
        for (int v = 0; v < 256; ++v) next[v] = curve[table[v]];
        if (next == table) break;
        table = next;
    }
    return table;
}

void Invert(Bitmap& s) {
    const std::size_t bytes = RowBytes(s);
    for (int y = 0; y < s.height(); ++y) {
        std::uint8_t* p = s.row(y);
        for (std::size_t i = 0; i < bytes; ++i) p[i] = static_cast<std::uint8_t>(~p[i]);
    }
}

namespace {

// Seed increments for draw j of a run that starts at seed s0: seed_j =
// a[j] * s0 + c[j]. All draws of a row then come from the row's first seed
// independently, which lets the compiler vectorise the generator.
struct SeedRun {
    std::vector<std::uint32_t> a, c;
    explicit SeedRun(std::size_t length) : a(length), c(length) {
        std::uint32_t ak = 1, ck = 0;
        for (std::size_t j = 0; j < length; ++j) {
            ak *= kRandomMultiplier;
            ck = ck * kRandomMultiplier + 1u;
            a[j] = ak;
            c[j] = ck;
        }
    }
};

// The seeds of draws 1 to 32 of a run that starts at s0, and the step of 32
// draws. Needs a run of at least 32 draws.
wide::SeedLanes SeedLanesFrom(const SeedRun& run, std::uint32_t s0) {
    wide::SeedLanes lanes{};
    for (std::size_t j = 0; j < 32; ++j) lanes.seed[j] = run.a[j] * s0 + run.c[j];
    lanes.multiplier = run.a[31];
    lanes.increment = run.c[31];
    return lanes;
}

// Noise offsets fit 32 bits when |amount| < 2^30; others take 64 bits.
bool SmallAmount(int amount) {
    return amount > -(1 << 30) && amount < (1 << 30);
}

}  // namespace

namespace {

PAPYRA_VECTOR_CLONES
void ColourNoiseRow(std::uint8_t* p, std::size_t bytes, const std::uint32_t* a,
                    const std::uint32_t* c, std::uint32_t s0, std::uint32_t n, std::int32_t half) {
    for (std::size_t i = 0; i < bytes; ++i) {
        const std::uint32_t si = a[i] * s0 + c[i];
        const auto draw = static_cast<std::int32_t>((static_cast<std::uint64_t>(si) * n) >> 32);
        const std::int32_t v = p[i] + draw - half;
        p[i] = static_cast<std::uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v));
    }
}

PAPYRA_VECTOR_CLONES
void MonoNoiseRow(std::uint8_t* p, std::size_t w, const std::uint32_t* a, const std::uint32_t* c,
                  std::uint32_t s0, std::uint32_t n, std::int32_t half, std::int32_t* offsets) {
    for (std::size_t x = 0; x < w; ++x)
        offsets[x] =
            static_cast<std::int32_t>((static_cast<std::uint64_t>(a[x] * s0 + c[x]) * n) >> 32) -
            half;
    for (std::size_t x = 0; x < w; ++x) {
        for (std::size_t k = 0; k < 3; ++k) {
            const std::int32_t v = p[3 * x + k] + offsets[x];
            p[3 * x + k] = static_cast<std::uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v));
        }
    }
}

PAPYRA_VECTOR_CLONES
void SolorizeRow(std::uint8_t* p, int w, int bound) {
    for (int x = 0; x < w; ++x, p += 3) {
        const auto flip = static_cast<std::uint8_t>(-static_cast<int>(p[0] + p[1] + p[2] > bound));
        p[0] ^= flip;
        p[1] ^= flip;
        p[2] ^= flip;
    }
}

// The grey value of every pixel of a row: 100 times it is the integer
// s = 30 R + 59 G + 11 B, rounded to the nearest hundred, an exact half (s
// ending in 50) to the even neighbour.
PAPYRA_VECTOR_CLONES
void GreyRow(const std::uint8_t* p, std::size_t w, std::uint16_t* sums, std::uint8_t* grey) {
    // t = s + 50 <= 25550 and u = t div 100 = (t * 41944) shr 22 round half
    // up; a tie (t a multiple of 100) with u odd goes back down to even.
    for (std::size_t x = 0; x < w; ++x)
        sums[x] =
            static_cast<std::uint16_t>(30 * p[3 * x + 2] + 59 * p[3 * x + 1] + 11 * p[3 * x] + 50);
    for (std::size_t x = 0; x < w; ++x) {
        const std::uint32_t t = sums[x];
        const std::uint32_t u = (t * 41944u) >> 22;
        const std::uint32_t down = static_cast<std::uint32_t>(t == 100 * u) & u;
        grey[x] = static_cast<std::uint8_t>(u - down);
    }
}

PAPYRA_VECTOR_CLONES
void SpreadGreyRow(std::uint8_t* p, std::size_t w, const std::uint8_t* grey) {
    for (std::size_t x = 0; x < w; ++x) {
        p[3 * x] = grey[x];
        p[3 * x + 1] = grey[x];
        p[3 * x + 2] = grey[x];
    }
}

}  // namespace

void AddColorNoise(Bitmap& s, int amount) {
    const std::uint32_t n = static_cast<std::uint32_t>(amount);
    const std::size_t bytes = RowBytes(s);
    std::uint32_t seed = RandomSeed();
    if (bytes == 0 || s.height() == 0) return;
    const SeedRun run(bytes);
    const std::uint32_t* a = run.a.data();
    const std::uint32_t* c = run.c.data();
    const bool small = SmallAmount(amount) && amount >= 0;
    const std::size_t blocks = small && wide::Available() ? bytes / 32 : 0;
    for (int y = 0; y < s.height(); ++y) {
        std::uint8_t* p = s.row(y);
        const std::uint32_t s0 = seed;
        if (blocks > 0) {
            // 32 bytes at a time from 32 seeds that each step 32 draws on;
            // the rest of the row from the row's first seed.
            wide::SeedLanes lanes = SeedLanesFrom(run, s0);
            wide::ColourNoiseBlocks(p, blocks, lanes, n, amount / 2);
            const std::size_t done = blocks * 32;
            ColourNoiseRow(p + done, bytes - done, a + done, c + done, s0, n, amount / 2);
        } else if (small) {
            ColourNoiseRow(p, bytes, a, c, s0, n, amount / 2);
        } else {
            for (std::size_t i = 0; i < bytes; ++i)
                p[i] = static_cast<std::uint8_t>(
                    ClampByte(p[i] + Draw(a[i] * s0 + c[i], n) - amount / 2));
        }
        seed = a[bytes - 1] * s0 + c[bytes - 1];
    }
    SetRandomSeed(seed);
}

void AddMonoNoise(Bitmap& s, int amount) {
    const std::uint32_t n = static_cast<std::uint32_t>(amount);
    const std::size_t w = static_cast<std::size_t>(s.width());
    std::uint32_t seed = RandomSeed();
    if (w == 0 || s.height() == 0) return;
    const SeedRun run(w);
    std::vector<std::int32_t> offsets(w);
    const bool small = SmallAmount(amount) && amount >= 0;
    const std::size_t blocks = small && wide::Available() ? w / 32 : 0;
    for (int y = 0; y < s.height(); ++y) {
        std::uint8_t* p = s.row(y);
        const std::uint32_t s0 = seed;
        if (blocks > 0) {
            wide::SeedLanes lanes = SeedLanesFrom(run, s0);
            wide::MonoNoiseBlocks(p, blocks, lanes, n, amount / 2);
            const std::size_t done = blocks * 32;
            MonoNoiseRow(p + 3 * done, w - done, run.a.data() + done, run.c.data() + done, s0, n,
                         amount / 2, offsets.data());
        } else if (small) {
            MonoNoiseRow(p, w, run.a.data(), run.c.data(), s0, n, amount / 2, offsets.data());
        } else {
            for (std::size_t x = 0; x < w; ++x, p += 3) {
                const std::int64_t d = Draw(run.a[x] * s0 + run.c[x], n) - amount / 2;
                for (int k = 0; k < 3; ++k) p[k] = static_cast<std::uint8_t>(ClampByte(p[k] + d));
            }
        }
        seed = run.a[w - 1] * s0 + run.c[w - 1];
    }
    SetRandomSeed(seed);
}

void Saturation(Bitmap& s, int amount) {
    if (amount >= 0 && amount <= 257 && wide::Available()) {
        for (int y = 0; y < s.height(); ++y)
            wide::SaturationRow(s.row(y), static_cast<std::size_t>(s.width()), amount);
        return;
    }
    // The result for every grey g and channel v: ClampByte(g + ((v - g) *
    // amount) div 255), a 64 KiB table made once per call.
    std::vector<std::uint8_t> result(65536);
    for (int g = 0; g < 256; ++g)
        for (int v = 0; v < 256; ++v)
            result[static_cast<std::size_t>(g) << 8 | static_cast<std::size_t>(v)] =
                static_cast<std::uint8_t>(
                    ClampByte(g + Div(static_cast<std::int64_t>(v - g) * amount, 255)));
    const int w = s.width();
    for (int y = 0; y < s.height(); ++y) {
        std::uint8_t* p = s.row(y);
        for (int x = 0; x < w; ++x, p += 3) {
            const std::uint8_t* forGrey =
                result.data() + (static_cast<std::size_t>((p[0] + p[1] + p[2]) / 3) << 8);
            p[0] = forGrey[p[0]];
            p[1] = forGrey[p[1]];
            p[2] = forGrey[p[2]];
        }
    }
}

void GrayScale(Bitmap& s) {
    // y = Round(0.30 R + 0.59 G + 0.11 B) with the weights taken as the
    // decimals they are: the sum is a whole number of hundredths, so it is
    // rounded exactly, halves to even (76.5 gives 76, 31.5 gives 32). Binary
    // floating point cannot hold 0.30, 0.59 or 0.11 and lands on the wrong
    // side of about one half in nine (31.5 comes out as 31.499999999999996).
    const std::size_t w = static_cast<std::size_t>(s.width());
    if (wide::Available()) {
        for (int y = 0; y < s.height(); ++y) wide::GreyRow(s.row(y), w);
        return;
    }
    std::vector<std::uint16_t> sums(w);
    std::vector<std::uint8_t> grey(w);
    for (int y = 0; y < s.height(); ++y) {
        std::uint8_t* p = s.row(y);
        GreyRow(p, w, sums.data(), grey.data());
        SpreadGreyRow(p, w, grey.data());
    }
}

void Solorize(Bitmap& s, int threshold) {
    // Reading S and writing D pixel by pixel equals an in-place pass: every
    // pixel of D depends on the same pixel of S only. The mean exceeds the
    // threshold exactly when the sum exceeds 3 * threshold + 2.
    const std::int64_t limit = 3 * static_cast<std::int64_t>(threshold) + 2;
    const int bound = static_cast<int>(std::clamp<std::int64_t>(limit, -1, 765));
    if (wide::Available()) {
        for (int y = 0; y < s.height(); ++y)
            wide::SolorizeRow(s.row(y), static_cast<std::size_t>(s.width()), bound);
        return;
    }
    for (int y = 0; y < s.height(); ++y) SolorizeRow(s.row(y), s.width(), bound);
}

}  // namespace papyra::effects
