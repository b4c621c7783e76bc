/*
 * Computes, row by row, the pixels of the ellipse inscribed in a normalised rectangle and the
 * pixels inside its one-pixel outline. coveredRow estimates each end of a row's span from the
 * ellipse equation, then steps it onto the exact test in covers. insideRow intersects the spans of
 * three neighbouring rows.
 */
#include "effects/SpotlightMask.h"

#include <algorithm>
#include <cmath>

namespace papyra::effects {

SpotlightMask::SpotlightMask(const EffectRect& rect)
    : mLeft(std::min(rect.left, rect.right)),
      mTop(std::min(rect.top, rect.bottom)),
      mRight(std::max(rect.left, rect.right)),
      mBottom(std::max(rect.top, rect.bottom)) {}

bool SpotlightMask::covers(std::int64_t x, std::int64_t y) const {
    // u and v place the pixel centre relative to the rectangle's middle, in half-widths: with left
    // 0 and right 4, x 0 gives u -0.75 and x 3 gives 0.75.
    const double u =
        static_cast<double>(2 * x + 1 - mLeft - mRight) / static_cast<double>(mRight - mLeft);
    const double v =
        static_cast<double>(2 * y + 1 - mTop - mBottom) / static_cast<double>(mBottom - mTop);
    return u * u + v * v <= 1.0;
}

MaskSpan SpotlightMask::coveredRow(std::int64_t y) const {
    // A flat rectangle would divide by zero in covers; such a rectangle, and any row outside it,
    // gives the empty span.
    if (mRight == mLeft || mBottom == mTop || y < mTop || y >= mBottom) return {};
    // The column whose centre is nearest the middle is covered first.
    const std::int64_t middle = (mLeft + mRight - 1) >> 1;
    // If the column nearest the middle is uncovered, the whole row is uncovered.
    if (!covers(middle, y)) return {};
    const double v =
        static_cast<double>(2 * y + 1 - mTop - mBottom) / static_cast<double>(mBottom - mTop);
    const double half =
        0.5 * static_cast<double>(mRight - mLeft) * std::sqrt(std::max(0.0, 1.0 - v * v));
    const double centre = 0.5 * static_cast<double>(mLeft + mRight) - 0.5;
    // Estimate the ends from the square root, then settle them on the exact
    // rule (a step or two at most).
    std::int64_t first =
        std::clamp(static_cast<std::int64_t>(std::floor(centre - half)), mLeft, middle);
    std::int64_t last =
        std::clamp(static_cast<std::int64_t>(std::ceil(centre + half)), middle, mRight - 1);
    while (first > mLeft && covers(first - 1, y)) --first;
    while (!covers(first, y)) ++first;
    while (last < mRight - 1 && covers(last + 1, y)) ++last;
    while (!covers(last, y)) --last;
    return {first, last};
}

MaskSpan SpotlightMask::insideRow(std::int64_t y) const {
    const MaskSpan here = coveredRow(y);
    const MaskSpan above = coveredRow(y - 1);
    const MaskSpan below = coveredRow(y + 1);
    // Spans are contiguous, so this keeps only pixels whose left, right, upper and lower
    // neighbours are covered. A row next to an empty row comes out empty: first is then at least 0
    // and last at most -1.
    return {std::max({here.first + 1, above.first, below.first}),
            std::min({here.last - 1, above.last, below.last})};
}

}  // namespace papyra::effects
