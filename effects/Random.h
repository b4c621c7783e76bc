#pragma once

#include <cstdint>

namespace papyra {

namespace detail {
extern std::uint32_t gRandomSeed;
}

// The program's one pseudo-random generator: seed := seed * 134775813 + 1
// (mod 2^32), then the upper 32 bits of seed * n as unsigned 64-bit numbers.
// The seed is 0 when the program starts and the effects never reseed it.
// Not for worker threads: the one seed is shared and unguarded.
inline constexpr std::uint32_t kRandomMultiplier = 134775813u;

inline std::int32_t Random(std::int32_t n) {
    detail::gRandomSeed = detail::gRandomSeed * kRandomMultiplier + 1u;
    const std::uint64_t product =
        static_cast<std::uint64_t>(detail::gRandomSeed) * static_cast<std::uint32_t>(n);
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(product >> 32));
}

// The generator's state, for tools that start every run from seed 0 and for
// effects that draw many numbers in a local loop and store the seed back.
inline std::uint32_t RandomSeed() {
    return detail::gRandomSeed;
}
inline void SetRandomSeed(std::uint32_t seed) {
    detail::gRandomSeed = seed;
}

}  // namespace papyra
