#pragma once

#include <cstdint>
#include <functional>

namespace papyra::effects {

// Runs work(first, end) over the items [0, count) split into contiguous
// bands, one per processor (the calling thread takes the first band), when
// `cost` (the whole work, in pixel operations) pays for the threads; else
// work(0, count) here. The work of one item must not depend on another's. A
// failure of any band is rethrown, the first band's first, after every band
// has ended. Each band goes in pieces of a few items, and between them looks
// at the caller's stop request (EffectStop.h).
void ForEachBand(int count, std::int64_t cost, const std::function<void(int, int)>& work);

}  // namespace papyra::effects
