#include "pixtool/PreviewContinuation.h"

#include "effects/EffectTable.h"

namespace papyra {

namespace {

constexpr int kGaussianBlur = 11;
// Gaussian blur(n) is n + 1 passes of Split blur at distance 3.
constexpr int kGaussianPassDistance = 3;

}  // namespace

bool ContinuePreview(int effectNumber, int from, int to, TProEffectImage& image) {
    if (from < 1 || to <= from || to > 100) return false;
    const EffectInfo* effect = FindEffectByNumber(effectNumber);
    if (effect == nullptr) return false;
    if (effect->number == kGaussianBlur) {
        for (int pass = from; pass < to; ++pass) image.Effect_SplitBlur(kGaussianPassDistance);
        return true;
    }
    // A method without parameters that the slider repeats n times.
    const bool repeated = effect->parameters.empty() && effect->callsForSlider(from) == from &&
                          effect->callsForSlider(to) == to;
    if (!repeated) return false;
    for (int call = from; call < to; ++call) effect->call(image, {});
    return true;
}

}  // namespace papyra
