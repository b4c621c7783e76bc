// Anti alias: the four-neighbour smoothing in place.
//
// Within a row, new[i] = (A[i] + new[i-3]) shr 2 with A[i] = up[i] + down[i]
// + old cur[i+3] (the row above already rewritten): one chain per channel.
// Unrolled three times by nested floors of quarters it reads
//   new[i] = (16 A[i] + 4 A[i-3] + A[i-6] + new[i-9]) shr 6,
// so eight neighbouring bytes depend only on bytes at least nine to their
// left: one vector of 16-bit lanes at a time (16 A + 4 A + A <= 21420).
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "effects/EffectKernels.h"

#if defined(__x86_64__) && defined(__has_attribute)
#if __has_attribute(target_clones)
#define PAPYRA_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#endif
#endif
#ifndef PAPYRA_VECTOR_CLONES
#define PAPYRA_VECTOR_CLONES
#endif

namespace papyra::effects {

namespace {

// One row to rewrite, with its sums A and weighted sums B.
struct RowJob {
    const std::uint8_t* up;
    std::uint8_t* cur;
    const std::uint8_t* down;
    std::uint16_t* a;
    std::uint16_t* b;
};

// A and B for bytes 3 .. last, and the first pixels (bytes 3 .. 8) in order.
PAPYRA_VECTOR_CLONES
void Prepare(const RowJob& job, std::size_t last) {
    std::uint16_t* a = job.a;
    std::uint16_t* b = job.b;
    for (std::size_t i = 3; i <= last; ++i)
        a[i] = static_cast<std::uint16_t>(job.up[i] + job.down[i] + job.cur[i + 3]);
    for (std::size_t i = 9; i <= last; ++i)
        b[i] = static_cast<std::uint16_t>(16 * a[i] + 4 * a[i - 3] + a[i - 6]);
    for (std::size_t i = 3; i <= last && i < 9; ++i)
        job.cur[i] = static_cast<std::uint8_t>((a[i] + job.cur[i - 3]) >> 2);
}

// Bytes `from` .. last one by one.
void Finish(const RowJob& job, std::size_t from, std::size_t last) {
    for (std::size_t i = from; i <= last; ++i)
        job.cur[i] = static_cast<std::uint8_t>((job.a[i] + job.cur[i - 3]) >> 2);
}

#if defined(__SSE2__)
// The vector state of one row: new[i-9 .. i-2] and new[i-8 .. i-1].
// new[i-9 .. i-2] is the block before (new[i-8 .. i-1]) moved up one lane
// plus the last lane of the block before that; the lanes do not overlap, so
// the latter joins the weighted sums ahead and only one shift and one add
// stand between consecutive blocks.
struct Chain {
    __m128i last;        // new[i-8 .. i-1]
    __m128i beforeLast;  // lane 7: new[i-9]

    explicit Chain(const std::uint8_t* cur) {
        const __m128i zero = _mm_setzero_si128();
        last = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(cur + 1)), zero);
        beforeLast = _mm_slli_si128(
            _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(cur)), zero), 14);
    }

    // new[i .. i+7], not yet stored.
    __m128i next(const RowJob& job, std::size_t i) {
        const __m128i weighted =
            _mm_add_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(job.b + i)),
                          _mm_srli_si128(beforeLast, 14));
        const __m128i block = _mm_srli_epi16(_mm_add_epi16(weighted, _mm_slli_si128(last, 2)), 6);
        beforeLast = last;
        last = block;
        return block;
    }

    // Writes new[i .. i+7].
    void step(const RowJob& job, std::size_t i) {
        const __m128i block = next(job, i);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(job.cur + i), _mm_packus_epi16(block, block));
    }

    // Writes new[i .. i+15] with one store.
    void stepTwice(const RowJob& job, std::size_t i) {
        const __m128i first = next(job, i);
        const __m128i second = next(job, i + 8);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(job.cur + i), _mm_packus_epi16(first, second));
    }
};
#endif

// Rewrites one row.
void Run(const RowJob& job, std::size_t last) {
    Prepare(job, last);
    std::size_t i = 9;
#if defined(__SSE2__)
    if (last >= 16) {
        Chain chain(job.cur);
        for (; i + 15 <= last; i += 16) chain.stepTwice(job, i);
        for (; i + 7 <= last; i += 8) chain.step(job, i);
    }
#endif
    Finish(job, i, last);
}

}  // namespace

void AntiAlias(Bitmap& s) {
    const int w = s.width();
    const int h = s.height();
    if (w < 3 || h < 3) return;
    const std::size_t last = static_cast<std::size_t>(w - 2) * 3 + 2;
    std::vector<std::uint16_t> sums(last + 1), weighted(last + 1);
    for (int y = 1; y <= h - 2; ++y)
        Run(RowJob{s.row(y - 1), s.row(y), s.row(y + 1), sums.data(), weighted.data()}, last);
}

}  // namespace papyra::effects
