#pragma once

#include <span>
#include <string_view>

#include "effects/TProEffectImage.h"
#include "platform/Bitmap.h"

namespace papyra {

// One parameter of an effect method, with the range the tools accept (wider
// than the editor's slider gives, but bounded so that no call runs for hours).
struct EffectParameter {
    const char* name;
    int minimum;
    int maximum;
};

// One of the 21 effects: its number (the filter menu's and ApplyEffect's),
// menu caption, method name without "Effect_", parameters, how the filter
// dialog's slider value n (1..100) becomes its call, and the call itself.
struct EffectInfo {
    int number;
    const char* caption;
    const char* name;
    std::span<const EffectParameter> parameters;
    // The parameter values passed for slider value n.
    void (*parametersForSlider)(int n, std::span<int> out);
    // How many times the editor calls the method for slider value n (1 for
    // all but Anti alias and Emboss, which it repeats n times).
    int (*callsForSlider)(int n);
    // Calls the method once with parameters.size() values.
    void (*call)(TProEffectImage& image, std::span<const int> parameters);
};

// The effects in number order (0 Invert to 20 Posterize), which is also the
// order of the methods.
std::span<const EffectInfo> EffectTable();
// Lookups; nullptr when there is no such effect. Names and captions are
// compared exactly.
const EffectInfo* FindEffectByName(std::string_view name);
const EffectInfo* FindEffectByCaption(std::string_view caption);
const EffectInfo* FindEffectByNumber(int number);

// The filter dialog's step: the picture becomes a copy of `saved`, then the
// effect of that number runs with the parameters for slider value n (taken
// into the slider's range 1..100). Any other number stops after the copy.
// Errors of the effect reach the caller with the picture equal to `saved`.
void ApplyEffect(int number, int n, TProEffectImage& image, const Bitmap& saved);

}  // namespace papyra
