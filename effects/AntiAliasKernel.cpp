// Anti alias: the four-neighbour smoothing in place.
//
// Within a row, new[i] = (A[i] + new[i-3]) shr 2 with A[i] = up[i] + down[i]
// + old cur[i+3] (the row above already rewritten): one chain per channel.
// Unrolled three times by nested floors of quarters it reads
//   new[i] = (16 A[i] + 4 A[i-3] + A[i-6] + new[i-9]) shr 6,
// so eight neighbouring bytes depend only on bytes at least nine to their
// left: one vector of 16-bit lanes at a time (16 A + 4 A + A <= 21420).
#include <algorithm>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "effects/EffectKernels.h"
#include "effects/VectorClones.h"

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

// A for bytes from .. to-1.
PAPYRA_VECTOR_CLONES
void SumsA(const RowJob& job, std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i)
        job.a[i] = static_cast<std::uint16_t>(job.up[i] + job.down[i] + job.cur[i + 3]);
}

// B for bytes from .. to-1 (from >= 9), from A of those and the two pixels
// to the left.
PAPYRA_VECTOR_CLONES
void SumsB(const RowJob& job, std::size_t from, std::size_t to) {
    const std::uint16_t* a = job.a;
    for (std::size_t i = from; i < to; ++i)
        job.b[i] = static_cast<std::uint16_t>(16 * a[i] + 4 * a[i - 3] + a[i - 6]);
}

// The first pixels (bytes 3 .. 8) in order, after their sums.
void StartRow(const RowJob& job, std::size_t last) {
    for (std::size_t i = 3; i <= last && i < 9; ++i)
        job.cur[i] = static_cast<std::uint8_t>((job.a[i] + job.cur[i - 3]) >> 2);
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
    __m128i last{};        // new[i-8 .. i-1]
    __m128i beforeLast{};  // lane 7: new[i-9]

    Chain() = default;
    explicit Chain(const std::uint8_t* cur) {
        const __m128i zero = _mm_setzero_si128();
        last = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(cur + 1)), zero);
        beforeLast = _mm_slli_si128(
            _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(cur)), zero), 14);
    }

    // new[i .. i+7], not yet stored, from the weighted sums b.
    __m128i next(const std::uint16_t* b, std::size_t i) {
        const __m128i weighted =
            _mm_add_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i)),
                          _mm_srli_si128(beforeLast, 14));
        const __m128i block = _mm_srli_epi16(_mm_add_epi16(weighted, _mm_slli_si128(last, 2)), 6);
        beforeLast = last;
        last = block;
        return block;
    }

    // Writes new[i .. i+7].
    void step(const std::uint16_t* b, std::uint8_t* cur, std::size_t i) {
        const __m128i block = next(b, i);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(cur + i), _mm_packus_epi16(block, block));
    }

    // Writes new[i .. i+15] with one store.
    void stepTwice(const std::uint16_t* b, std::uint8_t* cur, std::size_t i) {
        const __m128i first = next(b, i);
        const __m128i second = next(b, i + 8);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(cur + i), _mm_packus_epi16(first, second));
    }
};
#endif

// Rewrites one row.
void Run(const RowJob& job, std::size_t last) {
    SumsA(job, 3, last + 1);
    SumsB(job, 9, last + 1);
    StartRow(job, last);
    std::size_t i = 9;
#if defined(__SSE2__)
    if (last >= 16) {
        // Pointers in locals: the byte stores could otherwise alias the job.
        const std::uint16_t* b = job.b;
        std::uint8_t* cur = job.cur;
        Chain chain(cur);
        for (; i + 15 <= last; i += 16) chain.stepTwice(b, cur, i);
        for (; i + 7 <= last; i += 8) chain.step(b, cur, i);
    }
#endif
    Finish(job, i, last);
}

#if defined(__SSE2__)
// Rewrites two consecutive rows at once. Each chain step waits for the one
// before in its row, so the two rows run side by side and their steps
// interleave. The work goes in chunks; at every stage a row computes A of
// one chunk, B of the chunk before and the new pixels of the chunk before
// that (so that no sum is read back right after it was stored). The lower
// row runs kLag chunks behind the upper one, whose new pixels its sums read.
constexpr int kRows = 2;
constexpr std::size_t kChunkBlocks = 32;  // blocks of 8 bytes per chunk (even)
constexpr std::size_t kLag = 3;

// A row's progress through its chunks.
struct RowChunks {
    const RowJob& job;
    std::size_t last;
    std::size_t blocks;  // whole blocks of 8 bytes from byte 9
    std::size_t chunks;

    std::size_t start(std::size_t c) const { return 9 + 8 * kChunkBlocks * c; }
    std::size_t end(std::size_t c) const { return c + 1 == chunks ? last + 1 : start(c + 1); }
    // The sums of stage `stage` (counted from this row's first one).
    void sums(std::ptrdiff_t stage, Chain& chain) const {
        if (stage >= 0 && static_cast<std::size_t>(stage) < chunks) {
            const auto c = static_cast<std::size_t>(stage);
            SumsA(job, c == 0 ? 3 : start(c), end(c));
        }
        if (stage >= 1 && static_cast<std::size_t>(stage - 1) < chunks) {
            const auto c = static_cast<std::size_t>(stage - 1);
            SumsB(job, start(c), end(c));
            if (c == 0) {
                StartRow(job, last);
                chain = Chain(job.cur);
            }
        }
    }
    // The first block and the end of the blocks to step through at a stage.
    bool blocksAt(std::ptrdiff_t stage, std::size_t& first, std::size_t& end) const {
        if (stage < 2 || static_cast<std::size_t>(stage - 2) >= chunks) return false;
        first = static_cast<std::size_t>(stage - 2) * kChunkBlocks;
        end = std::min(blocks, first + kChunkBlocks);
        return true;
    }
    bool lastChunkAt(std::ptrdiff_t stage) const {
        return stage >= 2 && static_cast<std::size_t>(stage - 2) + 1 == chunks;
    }
};

void RunRows(const RowJob (&jobs)[kRows], std::size_t last) {
    const std::size_t blocks = (last + 1 - 9) / 8;
    const std::size_t chunks = (blocks + kChunkBlocks - 1) / kChunkBlocks;
    const std::size_t tail = 9 + 8 * blocks;
    const RowChunks upper{jobs[0], last, blocks, chunks};
    const RowChunks lower{jobs[1], last, blocks, chunks};
    Chain upperChain, lowerChain;
    const auto stages = static_cast<std::ptrdiff_t>(chunks + kLag + 2);
    for (std::ptrdiff_t stage = 0; stage < stages; ++stage) {
        const std::ptrdiff_t lowerStage = stage - static_cast<std::ptrdiff_t>(kLag);
        upper.sums(stage, upperChain);
        lower.sums(lowerStage, lowerChain);
        std::size_t u0 = 0, uEnd = 0, l0 = 0, lEnd = 0;
        const bool upperSteps = upper.blocksAt(stage, u0, uEnd);
        const bool lowerSteps = lower.blocksAt(lowerStage, l0, lEnd);
        // Pointers in locals: the byte stores could otherwise alias the jobs.
        const std::uint16_t* upperB = jobs[0].b;
        std::uint8_t* upperCur = jobs[0].cur;
        const std::uint16_t* lowerB = jobs[1].b;
        std::uint8_t* lowerCur = jobs[1].cur;
        if (upperSteps && lowerSteps && uEnd - u0 == kChunkBlocks && lEnd - l0 == kChunkBlocks) {
            for (std::size_t k = 0; k < kChunkBlocks; k += 2) {
                upperChain.stepTwice(upperB, upperCur, 9 + 8 * (u0 + k));
                lowerChain.stepTwice(lowerB, lowerCur, 9 + 8 * (l0 + k));
            }
        } else {
            if (upperSteps)
                for (std::size_t b = u0; b < uEnd; ++b)
                    upperChain.step(upperB, upperCur, 9 + 8 * b);
            if (lowerSteps)
                for (std::size_t b = l0; b < lEnd; ++b)
                    lowerChain.step(lowerB, lowerCur, 9 + 8 * b);
        }
        if (upper.lastChunkAt(stage)) Finish(jobs[0], tail, last);
        if (lower.lastChunkAt(lowerStage)) Finish(jobs[1], tail, last);
    }
}
#endif

}  // namespace

void AntiAlias(Bitmap& s) {
    const int w = s.width();
    const int h = s.height();
    if (w < 3 || h < 3) return;
    const std::size_t last = static_cast<std::size_t>(w - 2) * 3 + 2;
    int y = 1;
#if defined(__SSE2__)
    if (last >= 16) {
        std::vector<std::uint16_t> sums(kRows * 2 * (last + 1));
        for (; y + kRows - 1 <= h - 2; y += kRows) {
            RowJob jobs[kRows];
            for (int r = 0; r < kRows; ++r)
                jobs[r] = RowJob{s.row(y + r - 1), s.row(y + r), s.row(y + r + 1),
                                 sums.data() + (2 * r) * (last + 1),
                                 sums.data() + (2 * r + 1) * (last + 1)};
            RunRows(jobs, last);
        }
    }
#endif
    std::vector<std::uint16_t> sums(last + 1), weighted(last + 1);
    for (; y <= h - 2; ++y)
        Run(RowJob{s.row(y - 1), s.row(y), s.row(y + 1), sums.data(), weighted.data()}, last);
}

}  // namespace papyra::effects
