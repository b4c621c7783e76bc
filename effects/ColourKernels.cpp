// The per-pixel colour effects: each one a pass over the rows of one bitmap.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

#include "effects/EffectKernels.h"
#include "effects/EffectMath.h"
#include "effects/Random.h"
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
    // Two bytes per look-up: a table of every byte pair (128 KiB, made once
    // per call) halves the look-ups.
    std::vector<std::uint16_t> pairs(65536);
    for (unsigned hi = 0; hi < 256; ++hi)
        for (unsigned lo = 0; lo < 256; ++lo)
            pairs[hi << 8 | lo] = static_cast<std::uint16_t>(table[hi] << 8 | table[lo]);
    const std::size_t bytes = RowBytes(s);
    for (int y = 0; y < s.height(); ++y) {
        std::uint8_t* p = s.row(y);
        std::size_t i = 0;
        for (; i + 4 <= bytes; i += 4) {
            std::uint32_t word;
            std::memcpy(&word, p + i, 4);
            word = static_cast<std::uint32_t>(pairs[word & 0xFFFF]) |
                   static_cast<std::uint32_t>(pairs[word >> 16]) << 16;
            std::memcpy(p + i, &word, 4);
        }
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
    const ChannelTable curve = MakeTable([](std::int64_t v) {
        const double x = static_cast<double>(v) / 255 * std::numbers::pi / 2;
        return static_cast<std::int64_t>(RoundHalfEven(std::sin(x) * 255));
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

// Noise offsets fit 32 bits when |amount| < 2^30; others take 64 bits.
bool SmallAmount(int amount) {
    return amount > -(1 << 30) && amount < (1 << 30);
}

}  // namespace

// Row loops written for the vectoriser. Where the compiler supports it they
// are also built for AVX2 and the processor picks the version at load time;
// integer arithmetic only, so both give the same bytes.
#if defined(__x86_64__) && defined(__has_attribute)
#if __has_attribute(target_clones)
#define PAPYRA_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#endif
#endif
#ifndef PAPYRA_VECTOR_CLONES
#define PAPYRA_VECTOR_CLONES
#endif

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

// 100 times the grey value, 30 R + 59 G + 11 B, and its rounded hundredth;
// `tie` marks sums that end in 50.
PAPYRA_VECTOR_CLONES
void GreyRow(const std::uint8_t* p, std::size_t w, std::uint16_t* sums, std::uint8_t* grey,
             std::uint8_t* tie) {
    for (std::size_t x = 0; x < w; ++x)
        sums[x] = static_cast<std::uint16_t>(30 * p[3 * x + 2] + 59 * p[3 * x + 1] + 11 * p[3 * x]);
    for (std::size_t x = 0; x < w; ++x) {
        grey[x] = static_cast<std::uint8_t>((sums[x] + 50) / 100);
        tie[x] = static_cast<std::uint8_t>(sums[x] % 100 == 50);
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
    for (int y = 0; y < s.height(); ++y) {
        std::uint8_t* p = s.row(y);
        const std::uint32_t s0 = seed;
        if (SmallAmount(amount) && amount >= 0) {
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
    for (int y = 0; y < s.height(); ++y) {
        std::uint8_t* p = s.row(y);
        const std::uint32_t s0 = seed;
        if (SmallAmount(amount) && amount >= 0) {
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
    // y = Round(0.30 R + 0.59 G + 0.11 B) in double. 100 times the sum is the
    // integer 30 R + 59 G + 11 B; unless its last two digits are 50 the exact
    // value is at least 0.01 from a half, far beyond the rounding error of the
    // double expression, so both round alike. On exact halves the double
    // expression itself decides.
    const std::size_t w = static_cast<std::size_t>(s.width());
    std::vector<std::uint16_t> sums(w);
    std::vector<std::uint8_t> grey(w), tie(w + 8);
    for (int y = 0; y < s.height(); ++y) {
        std::uint8_t* p = s.row(y);
        GreyRow(p, w, sums.data(), grey.data(), tie.data());
        for (std::size_t x = 0; x < w; x += 8) {
            std::uint64_t any;
            std::memcpy(&any, tie.data() + x, 8);
            if (any == 0) continue;
            for (std::size_t k = x; k < std::min(w, x + 8); ++k)
                if (tie[k])
                    grey[k] = static_cast<std::uint8_t>(
                        RoundHalfEven(0.30 * p[3 * k + 2] + 0.59 * p[3 * k + 1] + 0.11 * p[3 * k]));
        }
        SpreadGreyRow(p, w, grey.data());
    }
}

void Solorize(Bitmap& s, int threshold) {
    // Reading S and writing D pixel by pixel equals an in-place pass: every
    // pixel of D depends on the same pixel of S only. The mean exceeds the
    // threshold exactly when the sum exceeds 3 * threshold + 2.
    const std::int64_t limit = 3 * static_cast<std::int64_t>(threshold) + 2;
    const int bound = static_cast<int>(std::clamp<std::int64_t>(limit, -1, 765));
    for (int y = 0; y < s.height(); ++y) SolorizeRow(s.row(y), s.width(), bound);
}

}  // namespace papyra::effects
