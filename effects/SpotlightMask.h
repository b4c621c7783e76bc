#pragma once

#include <cstdint>

#include "effects/TProEffectImage.h"

namespace papyra::effects {

// Spotlight's mask, row by row. The ellipse inscribed in the rectangle (an
// inverted rectangle is first put the right way round) covers the pixels whose
// centres lie inside or on it: ((2x + 1 - left - right) / width)^2 +
// ((2y + 1 - top - bottom) / height)^2 <= 1, in double. Its one-pixel outline
// is every covered pixel with a left, right, upper or lower neighbour that is
// not covered; the rest is the white inside that the spotlight keeps.
struct MaskSpan {
    std::int64_t first = 0;  // inclusive; first > last means an empty row
    std::int64_t last = -1;
};

class SpotlightMask {
  public:
    explicit SpotlightMask(const EffectRect& rect);
    // The covered pixels of row y, outline included.
    MaskSpan coveredRow(std::int64_t y) const;
    // The pixels of row y inside the outline.
    MaskSpan insideRow(std::int64_t y) const;

  private:
    bool covers(std::int64_t x, std::int64_t y) const;

    std::int64_t mLeft, mTop, mRight, mBottom;
};

}  // namespace papyra::effects
