#pragma once

#include <cstdint>

#include "common/Settings.h"
#include "common/WallpaperChoice.h"

namespace papyra {

inline constexpr std::uint8_t kSequenceForward = 0;
inline constexpr std::uint8_t kSequenceBackward = 1;
inline constexpr std::uint8_t kSequenceShuffle = 2;

// The index of the next wallpaper in a library of count (> 0) entries: forward
// and backward step and wrap (an index out of range restarts at the first or
// the last entry), shuffle takes randomDraw (0..count-1), any other sequence
// keeps the index.
int NextIndex(int current, int count, std::uint8_t sequence, int randomDraw);

// Milliseconds between automatic changes: IntervalSeconds x 1000 when
// ChangerMode is 2, else 0 (no timer). A period beyond the timer's range is
// held at its largest value; a negative interval stops the timer.
int ChangerPeriod(const TSettingsData& settings);

}  // namespace papyra
