// The per-pixel colour effects: each one a pass over the rows of one bitmap.
#include <cmath>
#include <cstring>
#include <numbers>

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

// Seeds k steps ahead of s are A_k * s + C_k; drawing four at a time from the
// same s breaks the generator's chain of dependent multiplications.
struct SeedStep {
    std::uint32_t a;
    std::uint32_t c;
};
constexpr SeedStep StepOf(int k) {
    SeedStep step{1, 0};
    for (int i = 0; i < k; ++i)
        step = {step.a * kRandomMultiplier, step.c * kRandomMultiplier + 1u};
    return step;
}
constexpr SeedStep kStep1 = StepOf(1), kStep2 = StepOf(2), kStep3 = StepOf(3), kStep4 = StepOf(4);

inline std::int64_t Draw(std::uint32_t seed, std::uint32_t n) {
    return static_cast<std::int32_t>(
        static_cast<std::uint32_t>((static_cast<std::uint64_t>(seed) * n) >> 32));
}

}  // namespace

void ApplyChannelTable(Bitmap& s, const ChannelTable& table) {
    const std::size_t bytes = RowBytes(s);
    for (int y = 0; y < s.height(); ++y) {
        std::uint8_t* p = s.row(y);
        for (std::size_t i = 0; i < bytes; ++i) p[i] = table[p[i]];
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

void AddColorNoise(Bitmap& s, int amount) {
    const std::uint32_t n = static_cast<std::uint32_t>(amount);
    const std::int64_t half = amount / 2;
    const std::size_t bytes = RowBytes(s);
    std::uint32_t seed = RandomSeed();
    for (int y = 0; y < s.height(); ++y) {
        std::uint8_t* p = s.row(y);
        std::size_t i = 0;
        for (; i + 4 <= bytes; i += 4) {
            const std::uint32_t s1 = kStep1.a * seed + kStep1.c;
            const std::uint32_t s2 = kStep2.a * seed + kStep2.c;
            const std::uint32_t s3 = kStep3.a * seed + kStep3.c;
            const std::uint32_t s4 = kStep4.a * seed + kStep4.c;
            p[i] = static_cast<std::uint8_t>(ClampByte(p[i] + Draw(s1, n) - half));
            p[i + 1] = static_cast<std::uint8_t>(ClampByte(p[i + 1] + Draw(s2, n) - half));
            p[i + 2] = static_cast<std::uint8_t>(ClampByte(p[i + 2] + Draw(s3, n) - half));
            p[i + 3] = static_cast<std::uint8_t>(ClampByte(p[i + 3] + Draw(s4, n) - half));
            seed = s4;
        }
        for (; i < bytes; ++i) {
            seed = seed * kRandomMultiplier + 1u;
            p[i] = static_cast<std::uint8_t>(ClampByte(p[i] + Draw(seed, n) - half));
        }
    }
    SetRandomSeed(seed);
}

void AddMonoNoise(Bitmap& s, int amount) {
    const std::uint32_t n = static_cast<std::uint32_t>(amount);
    const std::int64_t half = amount / 2;
    const int w = s.width();
    std::uint32_t seed = RandomSeed();
    for (int y = 0; y < s.height(); ++y) {
        std::uint8_t* p = s.row(y);
        for (int x = 0; x < w; ++x, p += 3) {
            seed = seed * kRandomMultiplier + 1u;
            const std::int64_t d = Draw(seed, n) - half;
            p[0] = static_cast<std::uint8_t>(ClampByte(p[0] + d));
            p[1] = static_cast<std::uint8_t>(ClampByte(p[1] + d));
            p[2] = static_cast<std::uint8_t>(ClampByte(p[2] + d));
        }
    }
    SetRandomSeed(seed);
}

void Saturation(Bitmap& s, int amount) {
    // ((v - g) * amount) div 255 for every v - g in -255..255, limited to
    // +-511: beyond that the clamp to a byte gives the same result.
    std::int16_t scaled[511];
    for (int d = -255; d <= 255; ++d) {
        const std::int64_t t = Div(static_cast<std::int64_t>(d) * amount, 255);
        scaled[d + 255] = static_cast<std::int16_t>(t > 511 ? 511 : (t < -511 ? -511 : t));
    }
    const int w = s.width();
    for (int y = 0; y < s.height(); ++y) {
        std::uint8_t* p = s.row(y);
        for (int x = 0; x < w; ++x, p += 3) {
            const int g = (p[0] + p[1] + p[2]) / 3;
            p[0] = static_cast<std::uint8_t>(ClampByte(g + scaled[p[0] - g + 255]));
            p[1] = static_cast<std::uint8_t>(ClampByte(g + scaled[p[1] - g + 255]));
            p[2] = static_cast<std::uint8_t>(ClampByte(g + scaled[p[2] - g + 255]));
        }
    }
}

void GrayScale(Bitmap& s) {
    // The products 0.30 * R, 0.59 * G and 0.11 * B in double, looked up; the
    // sum is formed in the same order as the written expression.
    double red[256], green[256], blue[256];
    for (int v = 0; v < 256; ++v) {
        red[v] = 0.30 * v;
        green[v] = 0.59 * v;
        blue[v] = 0.11 * v;
    }
    const int w = s.width();
    for (int y = 0; y < s.height(); ++y) {
        std::uint8_t* p = s.row(y);
        for (int x = 0; x < w; ++x, p += 3) {
            const double sum = red[p[2]] + green[p[1]] + blue[p[0]];
            const auto g = static_cast<std::uint8_t>(RoundHalfEven(sum));
            p[0] = g;
            p[1] = g;
            p[2] = g;
        }
    }
}

void Solorize(Bitmap& s, int threshold) {
    // Reading S and writing D pixel by pixel equals an in-place pass: every
    // pixel of D depends on the same pixel of S only.
    const int w = s.width();
    for (int y = 0; y < s.height(); ++y) {
        std::uint8_t* p = s.row(y);
        for (int x = 0; x < w; ++x, p += 3) {
            const int m = (p[0] + p[1] + p[2]) / 3;
            if (m > threshold) {
                p[0] = static_cast<std::uint8_t>(255 - p[0]);
                p[1] = static_cast<std::uint8_t>(255 - p[1]);
                p[2] = static_cast<std::uint8_t>(255 - p[2]);
            }
        }
    }
}

}  // namespace papyra::effects
