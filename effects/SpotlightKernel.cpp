#include <algorithm>
#include <cstring>

#include "effects/EffectKernels.h"
#include "effects/SpotlightMask.h"

namespace papyra::effects {

// Darkness on the pixels inside the mask's outline, black everywhere else:
// the same pixels as darkening the whole picture and then drawing the mask
// over it with white as the transparent colour.
void SpotLight(Bitmap& s, int amount, const EffectRect& rect) {
    const ChannelTable darker = DarknessTable(amount);
    const SpotlightMask mask(rect);
    const std::int64_t w = s.width();
    for (int y = 0; y < s.height(); ++y) {
        std::uint8_t* p = s.row(y);
        const MaskSpan inside = mask.insideRow(y);
        const std::int64_t first = std::clamp<std::int64_t>(inside.first, 0, w);
        const std::int64_t end = std::clamp<std::int64_t>(inside.last + 1, first, w);
        std::memset(p, 0, static_cast<std::size_t>(first) * 3);
        for (std::size_t i = static_cast<std::size_t>(first) * 3;
             i < static_cast<std::size_t>(end) * 3; ++i)
            p[i] = darker[p[i]];
        std::memset(p + end * 3, 0, static_cast<std::size_t>(w - end) * 3);
    }
}

}  // namespace papyra::effects
