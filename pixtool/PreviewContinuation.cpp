#include "pixtool/PreviewContinuation.h"

#include "effects/EffectTable.h"

namespace papyra::editor {

namespace {

constexpr int kGaussianBlur = 11;
// Gaussian blur(n) is n + 1 passes of Split blur at distance 3.
constexpr int kGaussianPassDistance = 3;

}  // namespace

bool PreviewContinues(int effectNumber) {
    const EffectInfo* effect = FindEffectByNumber(effectNumber);
    if (effect == nullptr) return false;
    // Gaussian blur, or a method without parameters that the slider repeats n times.
    return effect->number == kGaussianBlur ||
           (effect->parameters.empty() && effect->callsForSlider(2) == 2);
}

bool ContinuePreview(int effectNumber, int from, int to, TProEffectImage& image) {
    if (from < 1 || to <= from || to > 100 || !PreviewContinues(effectNumber)) return false;
    if (effectNumber == kGaussianBlur) {
        for (int pass = from; pass < to; ++pass) image.Effect_SplitBlur(kGaussianPassDistance);
        return true;
    }
    const EffectInfo* effect = FindEffectByNumber(effectNumber);
    for (int call = from; call < to; ++call) effect->call(image, {});
    return true;
}

}  // namespace papyra::editor
