/*
 * Row kernels for 24-bit pixels stored as blue, green, red bytes, built with AVX-512 F, BW and
 * VBMI: byte-table lookup, colour and mono noise from 32 generator lanes, greyscale, solorize and
 * saturation. Available reports whether the processor has those features and SetSwitchedOff has
 * not turned them off. The kernels use those instructions, so that check must come first. The
 * pixel kernels take 64 pixels as three 64-byte vectors and use lane masks, so a short last block
 * reads zeros and writes back only its own bytes. They split and rejoin colour planes through the
 * PlaneIndices tables. Builds other than x86-64 with GCC-compatible compilers get empty stubs.
 */
#include "effects/WideKernels.h"

#if defined(__x86_64__) && defined(__GNUC__)
// Many intrinsics start from an undefined register (self-initialised), which
// GCC 12 reports as maybe uninitialised once they are inlined.
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <immintrin.h>
// This selects the AVX-512 kernels below; without it every kernel is an empty stub and Available
// returns false.
#define PAPYRA_WIDE 1
// The attribute lets the marked functions use AVX-512 byte and word instructions while the rest of
// the program keeps its baseline instruction set.
#define PAPYRA_WIDE_TARGET __attribute__((target("avx512f,avx512bw,avx512vbmi")))
#endif

namespace papyra::effects::wide {

namespace {
// Every Available call reads this switch, so turning it on applies to all later checks.
bool gSwitchedOff = false;
}

void SetSwitchedOff(bool off) {
    gSwitchedOff = off;
}

#if defined(PAPYRA_WIDE)

namespace {

// How far ahead of the bytes in work the loops prefetch: they are slow
// enough for the hardware prefetcher to fall behind on large pictures.
constexpr std::size_t kPrefetchAhead = 2048;

// Asks for the `lines` cache lines from p + kPrefetchAhead on.
PAPYRA_WIDE_TARGET inline void Prefetch(const std::uint8_t* p, int lines) {
    // A prefetch is only a hint, so addresses past the end of the row are allowed.
    for (int i = 0; i < lines; ++i)
        _mm_prefetch(reinterpret_cast<const char*>(p + kPrefetchAhead + 64 * i), _MM_HINT_T0);
}

// Byte masks for the first `count` of 64 lanes.
PAPYRA_WIDE_TARGET inline __mmask64 FirstLanes(std::size_t count) {
    // Shifting a 64-bit 1 by 64 is undefined, hence the full mask for counts of 64 or more. A
    // count of 3 gives 0b111, and 0 gives no lanes.
    return count >= 64 ? ~__mmask64{0} : (__mmask64{1} << count) - 1;
}

// The upper 32 bits of seed * n in every 32-bit lane.
PAPYRA_WIDE_TARGET inline __m512i Draws(__m512i seeds, __m512i n) {
    // _mm512_mul_epu32 multiplies the low 32 bits of each 64-bit lane. This line therefore handles
    // the even 32-bit lanes, shifting each product's high half down into the even slot.
    const __m512i even = _mm512_srli_epi64(_mm512_mul_epu32(seeds, n), 32);
    // Shifting the seeds down brings the odd lanes into multiply position. Each product's high
    // half then already sits in the odd slot, which blend mask 0xAAAA selects.
    const __m512i odd = _mm512_mul_epu32(_mm512_srli_epi64(seeds, 32), n);
    return _mm512_mask_blend_epi32(0xAAAA, even, odd);
}

// 32 draws minus half as 16-bit lanes (saturated; only the sign and whether
// the value passes -255 or 255 matter after the byte is added).
PAPYRA_WIDE_TARGET inline __m512i Offsets(__m512i s0, __m512i s1, __m512i n, __m512i half) {
    // A draw in [0, n) minus half lies in [-half, n - half), and signed saturation to 16 bits
    // keeps the sign of larger values. Lanes 0 to 15 come from s0 and lanes 16 to 31 from s1, one
    // per byte.
    const __m256i low = _mm512_cvtsepi32_epi16(_mm512_sub_epi32(Draws(s0, n), half));
    const __m256i high = _mm512_cvtsepi32_epi16(_mm512_sub_epi32(Draws(s1, n), half));
    return _mm512_inserti64x4(_mm512_castsi256_si512(low), high, 1);
}

// ClampByte(byte + offset) for 32 bytes.
PAPYRA_WIDE_TARGET inline __m256i AddClamped(__m256i bytes, __m512i offsets) {
    // The bytes are widened to 16 bits and the offsets added with saturation. Negatives become 0,
    // and the unsigned-saturating narrowing caps results at 255: 250 + 20 gives 255 and 5 - 20
    // gives 0.
    const __m512i sum = _mm512_adds_epi16(_mm512_cvtepu8_epi16(bytes), offsets);
    return _mm512_cvtusepi16_epi8(_mm512_max_epi16(sum, _mm512_setzero_si512()));
}

// Permutation indices that split 64 pixels (192 bytes in three vectors) into
// blue, green and red planes and join them again.
struct PlaneIndices {
    // Index i = 3k + c is byte c of pixel k. In the first two vectors, i & 127 picks that byte;
    // for i >= 128, thirdMask sends lane k to byte i & 63 of the third vector. For example, c = 0
    // and k = 43 give i = 129, which is byte 1 of the third vector.
    alignas(64) std::uint8_t fromFirstTwo[3][64];  // plane c, from bytes 0..127
    alignas(64) std::uint8_t fromThird[3][64];     // plane c, from bytes 128..191
    std::uint64_t thirdMask[3];
    alignas(64) std::uint8_t blueGreen[3][64];  // output vector j from the blue and green planes
    alignas(64) std::uint8_t red[3][64];
    std::uint64_t redMask[3];
    alignas(64) std::uint8_t spread[3][64];  // output vector j: the pixel of each byte

    PlaneIndices() : thirdMask{}, redMask{} {
        for (int c = 0; c < 3; ++c)
            for (int k = 0; k < 64; ++k) {
                const int i = 3 * k + c;
                fromFirstTwo[c][k] = static_cast<std::uint8_t>(i & 127);
                fromThird[c][k] = static_cast<std::uint8_t>(i & 63);
                if (i >= 128) thirdMask[c] |= std::uint64_t{1} << k;
            }
        for (int j = 0; j < 3; ++j)
            for (int t = 0; t < 64; ++t) {
                // Output byte i = 64j + t is channel i % 3 of pixel i / 3. Blue reads lane k of
                // the first plane and green reads lane k | 64, the second plane of the pair; red
                // lanes come from the red plane through redMask. For example, j = 0 and t = 5 give
                // the red byte of pixel 1.
                const int i = 64 * j + t;
                const int k = i / 3;
                const int c = i % 3;
                blueGreen[j][t] = static_cast<std::uint8_t>(k | (c == 1 ? 64 : 0));
                red[j][t] = static_cast<std::uint8_t>(k);
                spread[j][t] = static_cast<std::uint8_t>(k);
                if (c == 2) redMask[j] |= std::uint64_t{1} << t;
            }
    }
};

const PlaneIndices& Indices() {
    static const PlaneIndices indices;
    return indices;
}

// This is an aligned load, so the index tables are declared alignas(64).
PAPYRA_WIDE_TARGET inline __m512i Load(const std::uint8_t* p) {
    return _mm512_load_si512(reinterpret_cast<const void*>(p));
}

// One channel of 32 pixels moved from their grey: g + (t * amount) div 255
// with t = v - g, at least 0. |t| * amount <= 255 * 257 fits 16 unsigned
// bits, and (y * 0x8081) shr 23 is y div 255 for every such y.
PAPYRA_WIDE_TARGET inline __m512i Saturated(__m512i v, __m512i grey, __m512i amount) {
    const __m512i t = _mm512_sub_epi16(v, grey);
    const __m512i scaled = _mm512_mullo_epi16(_mm512_abs_epi16(t), amount);
    // -32639 is 0x8081 as a signed word; the high-word multiply and this shift of 7 make a shift
    // of 23 in all. Example: v 200, grey 100 and amount 128 give t 100, scaled 12800, q 50 and a
    // result of 150.
    const __m512i q = _mm512_srli_epi16(_mm512_mulhi_epu16(scaled, _mm512_set1_epi16(-32639)), 7);
    const __mmask32 negative = _mm512_cmplt_epi16_mask(t, _mm512_setzero_si512());
    // For a negative t the grey moves down by q instead. The max with 0 clears results below 0,
    // and Bytes later caps results above 255.
    const __m512i moved = _mm512_mask_sub_epi16(_mm512_add_epi16(grey, q), negative, grey, q);
    return _mm512_max_epi16(moved, _mm512_setzero_si512());
}

// The three channels of 32 pixels given as 16-bit lanes; the grey is
// (B + G + R) div 3 = (sum * 43691) shr 17.
PAPYRA_WIDE_TARGET inline void SaturateHalf(__m512i& b, __m512i& g, __m512i& r, __m512i amount) {
    const __m512i sum = _mm512_add_epi16(_mm512_add_epi16(b, g), r);
    // -21845 is 0xAAAB, that is 43691, as a signed word; the high-word multiply and the shift of 1
    // make a shift of 17. Sums reach at most 765, and 765 gives 255.
    const __m512i grey = _mm512_srli_epi16(_mm512_mulhi_epu16(sum, _mm512_set1_epi16(-21845)), 1);
    b = Saturated(b, grey, amount);
    g = Saturated(g, grey, amount);
    r = Saturated(r, grey, amount);
}

PAPYRA_WIDE_TARGET inline __m512i Words(__m256i bytes) {
    return _mm512_cvtepu8_epi16(bytes);
}

// Each word is narrowed with unsigned saturation; the words of low go to the first 32 bytes.
PAPYRA_WIDE_TARGET inline __m512i Bytes(__m512i low, __m512i high) {
    return _mm512_inserti64x4(_mm512_castsi256_si512(_mm512_cvtusepi16_epi8(low)),
                              _mm512_cvtusepi16_epi8(high), 1);
}

}  // namespace

bool Available() {
    // The processor is queried once; later calls read only the switch.
    static const bool supported = __builtin_cpu_supports("avx512f") &&
                                  __builtin_cpu_supports("avx512bw") &&
                                  __builtin_cpu_supports("avx512vbmi");
    return supported && !gSwitchedOff;
}

PAPYRA_WIDE_TARGET void TableRow(std::uint8_t* p, std::size_t bytes, const std::uint8_t* table) {
    const __m512i t0 = _mm512_loadu_si512(table);
    const __m512i t1 = _mm512_loadu_si512(table + 64);
    const __m512i t2 = _mm512_loadu_si512(table + 128);
    const __m512i t3 = _mm512_loadu_si512(table + 192);
    for (std::size_t i = 0; i < bytes; i += 64) {
        Prefetch(p + i, 1);
        // Masked loads and stores keep a short last piece from touching bytes past the row: a
        // 100-byte row is done as 64 bytes, then 36.
        const __mmask64 lanes = FirstLanes(bytes - i);
        const __m512i v = _mm512_maskz_loadu_epi8(lanes, p + i);
        // The 256-byte table sits in four vectors. Each lookup uses the byte's low 7 bits, reading
        // t0:t1 for 0 to 127 and t2:t3 for 128 to 255, and the byte's top bit picks between the
        // two results. For example, byte 200 reads entry 72 of t2:t3, which is table[200].
        const __m512i low = _mm512_permutex2var_epi8(t0, v, t1);
        const __m512i high = _mm512_permutex2var_epi8(t2, v, t3);
        const __m512i out = _mm512_mask_blend_epi8(_mm512_movepi8_mask(v), low, high);
        _mm512_mask_storeu_epi8(p + i, lanes, out);
    }
}

// Adds noise to whole 32-byte blocks, with byte k of each block drawing from lane k. The lanes'
// seeds are written back at the end, so the next call continues each sequence.
PAPYRA_WIDE_TARGET void ColourNoiseBlocks(std::uint8_t* p, std::size_t blocks, SeedLanes& lanes,
                                          std::uint32_t n, std::int32_t half) {
    __m512i s0 = _mm512_loadu_si512(lanes.seed);
    __m512i s1 = _mm512_loadu_si512(lanes.seed + 16);
    const __m512i mul = _mm512_set1_epi32(static_cast<int>(lanes.multiplier));
    const __m512i inc = _mm512_set1_epi32(static_cast<int>(lanes.increment));
    const __m512i vn = _mm512_set1_epi32(static_cast<int>(n));
    const __m512i vhalf = _mm512_set1_epi32(half);
    for (std::size_t b = 0; b < blocks; ++b, p += 32) {
        // One 64-byte cache line spans two blocks, so only every other block issues a prefetch.
        if (b % 2 == 0) Prefetch(p, 1);
        const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(p),
                            AddClamped(bytes, Offsets(s0, s1, vn, vhalf)));
        // Each lane steps its seed by seed * multiplier + increment after its draw, so the first
        // block uses the seeds as loaded.
        s0 = _mm512_add_epi32(_mm512_mullo_epi32(s0, mul), inc);
        s1 = _mm512_add_epi32(_mm512_mullo_epi32(s1, mul), inc);
    }
    _mm512_storeu_si512(lanes.seed, s0);
    _mm512_storeu_si512(lanes.seed + 16, s1);
}

// Makes one draw per pixel for each 96-byte block of 32 pixels and adds it alike to the pixel's
// blue, green and red. The seeds are handled as in ColourNoiseBlocks.
PAPYRA_WIDE_TARGET void MonoNoiseBlocks(std::uint8_t* p, std::size_t blocks, SeedLanes& lanes,
                                        std::uint32_t n, std::int32_t half) {
    // Offset of pixel k to the three words 3k, 3k+1, 3k+2 of 96.
    alignas(64) std::uint16_t spread[3][32];
    // Word w of the 96 belongs to pixel w / 3: for example, j = 1 and t = 0 give word 32, which
    // belongs to pixel 10.
    for (int j = 0; j < 3; ++j)
        for (int t = 0; t < 32; ++t) spread[j][t] = static_cast<std::uint16_t>((32 * j + t) / 3);
    const __m512i spread0 = _mm512_load_si512(spread[0]);
    const __m512i spread1 = _mm512_load_si512(spread[1]);
    const __m512i spread2 = _mm512_load_si512(spread[2]);
    __m512i s0 = _mm512_loadu_si512(lanes.seed);
    __m512i s1 = _mm512_loadu_si512(lanes.seed + 16);
    const __m512i mul = _mm512_set1_epi32(static_cast<int>(lanes.multiplier));
    const __m512i inc = _mm512_set1_epi32(static_cast<int>(lanes.increment));
    const __m512i vn = _mm512_set1_epi32(static_cast<int>(n));
    const __m512i vhalf = _mm512_set1_epi32(half);
    for (std::size_t b = 0; b < blocks; ++b, p += 96) {
        Prefetch(p, 2);
        const __m512i offsets = Offsets(s0, s1, vn, vhalf);
        const __m512i spreads[3] = {_mm512_permutexvar_epi16(spread0, offsets),
                                    _mm512_permutexvar_epi16(spread1, offsets),
                                    _mm512_permutexvar_epi16(spread2, offsets)};
        for (int j = 0; j < 3; ++j) {
            auto* q = reinterpret_cast<__m256i*>(p + 32 * j);
            _mm256_storeu_si256(q, AddClamped(_mm256_loadu_si256(q), spreads[j]));
        }
        s0 = _mm512_add_epi32(_mm512_mullo_epi32(s0, mul), inc);
        s1 = _mm512_add_epi32(_mm512_mullo_epi32(s1, mul), inc);
    }
    _mm512_storeu_si512(lanes.seed, s0);
    _mm512_storeu_si512(lanes.seed + 16, s1);
}

namespace {

// The bytes of the first (half 0) or second 32 pixels of a plane as words.
PAPYRA_WIDE_TARGET inline __m512i HalfWords(__m512i plane, int half) {
    return Words(half == 0 ? _mm512_castsi512_si256(plane) : _mm512_extracti64x4_epi64(plane, 1));
}

// The 192 bytes of 64 pixels (fewer at the end of a row: the missing bytes
// read as 0 and are not written back).
struct PixelBlock {
    __mmask64 mask[3];
    __m512i bytes[3];

    PAPYRA_WIDE_TARGET PixelBlock(const std::uint8_t* p, std::size_t pixels) {
        const std::size_t count = 3 * (pixels < 64 ? pixels : 64);
        for (std::size_t j = 0; j < 3; ++j) {
            // Mask j covers the block's bytes in vector j. For example, 30 pixels make 90 bytes:
            // 64 lanes in vector 0, 26 in vector 1 and none in vector 2.
            mask[j] = FirstLanes(count > 64 * j ? count - 64 * j : 0);
            bytes[j] = _mm512_maskz_loadu_epi8(mask[j], p + 64 * j);
        }
    }
    // Blue, green or red of the 64 pixels.
    PAPYRA_WIDE_TARGET __m512i plane(const PlaneIndices& ix, int c) const {
        // The two-vector permute fills every lane from bytes 0 to 127; the lanes in thirdMask are
        // then replaced from the third vector.
        return _mm512_mask_permutexvar_epi8(
            _mm512_permutex2var_epi8(bytes[0], Load(ix.fromFirstTwo[c]), bytes[1]), ix.thirdMask[c],
            Load(ix.fromThird[c]), bytes[2]);
    }
    // Writes vector j of the block.
    PAPYRA_WIDE_TARGET void store(std::uint8_t* p, std::size_t j, __m512i out) const {
        _mm512_mask_storeu_epi8(p + 64 * j, mask[j], out);
    }
};

}  // namespace

// Each pixel's three channels are set to its rounded grey.
PAPYRA_WIDE_TARGET void GreyRow(std::uint8_t* p, std::size_t pixels) {
    const PlaneIndices& ix = Indices();
    for (std::size_t k = 0; k < pixels; k += 64, p += 192) {
        Prefetch(p, 3);
        const PixelBlock block(p, pixels - k);
        const __m512i planes[3] = {block.plane(ix, 0), block.plane(ix, 1), block.plane(ix, 2)};
        __m512i grey[2];
        for (int half = 0; half < 2; ++half) {
            // t = 30 R + 59 G + 11 B + 50 <= 25550; u = t div 100 = (t * 41944)
            // shr 22; on a tie (t = 100 u) an odd u steps back to even.
            const __m512i t = _mm512_add_epi16(
                _mm512_add_epi16(
                    _mm512_mullo_epi16(HalfWords(planes[2], half), _mm512_set1_epi16(30)),
                    _mm512_mullo_epi16(HalfWords(planes[1], half), _mm512_set1_epi16(59))),
                _mm512_add_epi16(
                    _mm512_mullo_epi16(HalfWords(planes[0], half), _mm512_set1_epi16(11)),
                    _mm512_set1_epi16(50)));
            // -23592 is 0xA3D8, that is 41944; the high-word multiply and the shift of 6 make a
            // shift of 22. A weighted sum of 150 gives t 200 and u 2, a tie kept at 2. A sum of
            // 250 gives t 300 and u 3, a tie moved to 2.
            const __m512i u =
                _mm512_srli_epi16(_mm512_mulhi_epu16(t, _mm512_set1_epi16(-23592)), 6);
            const __mmask32 tie =
                _mm512_cmpeq_epi16_mask(_mm512_mullo_epi16(u, _mm512_set1_epi16(100)), t);
            grey[half] =
                _mm512_mask_sub_epi16(u, tie, u, _mm512_and_si512(u, _mm512_set1_epi16(1)));
        }
        // The 64 greys are packed as bytes, and spread copies each one to its pixel's three bytes.
        const __m512i plane = Bytes(grey[0], grey[1]);
        for (std::size_t j = 0; j < 3; ++j)
            block.store(p, j, _mm512_permutexvar_epi8(Load(ix.spread[j]), plane));
    }
}

// A pixel whose B + G + R exceeds bound has all three bytes inverted by xor with 0xFF. With bound
// 382, a sum of 400 is inverted and a sum of 382 is not.
PAPYRA_WIDE_TARGET void SolorizeRow(std::uint8_t* p, std::size_t pixels, int bound) {
    const PlaneIndices& ix = Indices();
    const __m512i vbound = _mm512_set1_epi16(static_cast<short>(bound));
    for (std::size_t k = 0; k < pixels; k += 64, p += 192) {
        Prefetch(p, 3);
        const PixelBlock block(p, pixels - k);
        const __m512i planes[3] = {block.plane(ix, 0), block.plane(ix, 1), block.plane(ix, 2)};
        __mmask32 brighter[2];
        for (int half = 0; half < 2; ++half) {
            const __m512i sum = _mm512_add_epi16(
                _mm512_add_epi16(HalfWords(planes[0], half), HalfWords(planes[1], half)),
                HalfWords(planes[2], half));
            brighter[half] = _mm512_cmpgt_epi16_mask(sum, vbound);
        }
        // movm turns each mask bit into a byte of 0xFF or 0. brighter[1] holds pixels 32 to 63,
        // hence the shift by 32.
        const __m512i flip = _mm512_movm_epi8(static_cast<__mmask64>(brighter[0]) |
                                              static_cast<__mmask64>(brighter[1]) << 32);
        for (std::size_t j = 0; j < 3; ++j)
            block.store(p, j,
                        _mm512_xor_si512(block.bytes[j],
                                         _mm512_permutexvar_epi8(Load(ix.spread[j]), flip)));
    }
}

// Moves each channel of a pixel relative to its grey by amount / 255, as in Saturated, on planes
// split from the block, then rejoins the planes.
PAPYRA_WIDE_TARGET void SaturationRow(std::uint8_t* p, std::size_t pixels, int amount) {
    const PlaneIndices& ix = Indices();
    const __m512i vamount = _mm512_set1_epi16(static_cast<short>(amount));
    for (std::size_t k = 0; k < pixels; k += 64, p += 192) {
        Prefetch(p, 3);
        // Lanes past the row load as 0; their results are computed, but m0 to m2 keep them from
        // being stored.
        const std::size_t bytes = 3 * (pixels - k < 64 ? pixels - k : 64);
        const __mmask64 m0 = FirstLanes(bytes);
        const __mmask64 m1 = FirstLanes(bytes > 64 ? bytes - 64 : 0);
        const __mmask64 m2 = FirstLanes(bytes > 128 ? bytes - 128 : 0);
        const __m512i r0 = _mm512_maskz_loadu_epi8(m0, p);
        const __m512i r1 = _mm512_maskz_loadu_epi8(m1, p + 64);
        const __m512i r2 = _mm512_maskz_loadu_epi8(m2, p + 128);
        __m512i plane[3];
        for (int c = 0; c < 3; ++c)
            plane[c] = _mm512_mask_permutexvar_epi8(
                _mm512_permutex2var_epi8(r0, Load(ix.fromFirstTwo[c]), r1), ix.thirdMask[c],
                Load(ix.fromThird[c]), r2);
        __m512i low[3], high[3];
        for (int c = 0; c < 3; ++c) {
            low[c] = Words(_mm512_castsi512_si256(plane[c]));
            high[c] = Words(_mm512_extracti64x4_epi64(plane[c], 1));
        }
        SaturateHalf(low[0], low[1], low[2], vamount);
        SaturateHalf(high[0], high[1], high[2], vamount);
        for (int c = 0; c < 3; ++c) plane[c] = Bytes(low[c], high[c]);
        const __mmask64 masks[3] = {m0, m1, m2};
        for (int j = 0; j < 3; ++j) {
            // Blue and green come from one two-plane permute, and the red lanes are then replaced
            // from the red plane.
            const __m512i joined = _mm512_mask_permutexvar_epi8(
                _mm512_permutex2var_epi8(plane[0], Load(ix.blueGreen[j]), plane[1]), ix.redMask[j],
                Load(ix.red[j]), plane[2]);
            _mm512_mask_storeu_epi8(p + 64 * j, masks[j], joined);
        }
    }
}

#else

// Stubs for builds without the AVX-512 kernels: Available returns false here, and the other
// functions do nothing.
bool Available() {
    return false;
}
void TableRow(std::uint8_t*, std::size_t, const std::uint8_t*) {}
void ColourNoiseBlocks(std::uint8_t*, std::size_t, SeedLanes&, std::uint32_t, std::int32_t) {}
void MonoNoiseBlocks(std::uint8_t*, std::size_t, SeedLanes&, std::uint32_t, std::int32_t) {}
void SaturationRow(std::uint8_t*, std::size_t, int) {}
void GreyRow(std::uint8_t*, std::size_t) {}
void SolorizeRow(std::uint8_t*, std::size_t, int) {}

#endif

}  // namespace papyra::effects::wide
