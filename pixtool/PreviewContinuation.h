#pragma once

#include "effects/TProEffectImage.h"

namespace papyra::editor {

// Some filters are one step repeated with the slider: Anti alias and Emboss
// run their method n times, Gaussian blur n + 1 split-blur passes. A picture
// that already shows such a filter at slider value `from` reaches value `to`
// (larger) by the missing steps alone, with exactly the pixels ApplyEffect
// would give. Returns false, changing nothing, for every other effect or a
// smaller `to`.
bool ContinuePreview(int effectNumber, int from, int to, TProEffectImage& image);

// Whether ContinuePreview continues this effect: value n is then value 1
// followed by n - 1 continuations of one step.
bool PreviewContinues(int effectNumber);

}  // namespace papyra::editor
