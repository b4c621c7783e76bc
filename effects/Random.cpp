/*
 * Holds the generator's one shared seed, starting at 0.
 */
#include "effects/Random.h"

namespace papyra::detail {

std::uint32_t gRandomSeed = 0;

}  // namespace papyra::detail
