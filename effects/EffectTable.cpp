/*
 * Maps the 21 filter-menu effects to TProEffectImage methods. Each entry names its parameters,
 * turns the dialog's slider value into parameter values and a call count, and invokes its method
 * through a small template adapter. ApplyEffect restores the saved picture, looks the entry up by
 * number, fills a five-slot parameter array and calls the method that many times. Lookups by name
 * and caption search the constant table in order; lookup by number indexes it directly.
 */
#include "effects/EffectTable.h"

#include <algorithm>
#include <array>
#include <limits>

namespace papyra {

namespace {

// These ranges span the whole int type; among the entries, only Gaussian blur's pass count is
// bounded.
constexpr int kAny = std::numeric_limits<int>::max();
constexpr int kAnyNegative = std::numeric_limits<int>::min();

constexpr EffectParameter kAmount[] = {{"AMOUNT", kAnyNegative, kAny}};
constexpr EffectParameter kSize[] = {{"SIZE", kAnyNegative, kAny}};
constexpr EffectParameter kIntensity[] = {{"INTENSITY", kAnyNegative, kAny}};
constexpr EffectParameter kThreshold[] = {{"THRESHOLD", kAnyNegative, kAny}};
constexpr EffectParameter kLevel[] = {{"LEVEL", kAnyNegative, kAny}};
// Gaussian blur runs amount + 1 passes over the whole picture.
constexpr EffectParameter kPasses[] = {{"AMOUNT", 0, 1000}};
constexpr EffectParameter kSpot[] = {{"AMOUNT", kAnyNegative, kAny},
                                     {"LEFT", kAnyNegative, kAny},
                                     {"TOP", kAnyNegative, kAny},
                                     {"RIGHT", kAnyNegative, kAny},
                                     {"BOTTOM", kAnyNegative, kAny}};

int Once(int) {
    return 1;
}
int Repeated(int n) {
    return n;
}
void NoParameters(int, std::span<int>) {}

// Adapts a single-value rule to the parametersForSlider signature, writing only slot 0:
// OneParameter<Times3> with n = 40 writes 120.
template <int (*Rule)(int)>
void OneParameter(int n, std::span<int> out) {
    out[0] = Rule(n);
}
int Times3(int n) {
    return 3 * n;
}
// Never 0 for slider values: n = 1 gives 1, n = 100 gives 11.
int FishEyeAmount(int n) {
    return n / 10 + 1;
}
int Times2(int n) {
    return 2 * n;
}
// Falls as the slider rises: n = 1 gives 255 - 2 = 253, n = 100 gives 0.
int FallingFrom255(int n) {
    return 255 - (255 * n) / 100;
}
int Same(int n) {
    return n;
}
int Half(int n) {
    return n / 2;
}
// Odd for every n, so never 0, and Twist does not throw for it: n = 1 gives 199, n = 100 gives 1.
int TwistAmount(int n) {
    return 201 - 2 * n;
}
// Integer division: every n below 20 gives 0.
int Twentieth(int n) {
    return n / 20;
}
int Tenth(int n) {
    return n / 10;
}
// At least 1 for n >= 0, so PosterizeTable never gets level 0 from here: n = 1 gives 3, n = 100
// gives 256.
int PosterizeLevel(int n) {
    return (255 * n) / 100 + 1;
}
// Fills all five slots, amount then rectangle: n = 20 gives amount 20, left and top 20, right and
// bottom 200.
void SpotParameters(int n, std::span<int> out) {
    out[0] = n;
    out[1] = n;
    out[2] = n;
    out[3] = 10 * n;
    out[4] = 10 * n;
}

// Call0 ignores the values; Call1 reads only p[0], so its entry needs at least one parameter.
template <void (TProEffectImage::*Method)()>
void Call0(TProEffectImage& image, std::span<const int>) {
    (image.*Method)();
}
template <void (TProEffectImage::*Method)(int)>
void Call1(TProEffectImage& image, std::span<const int> p) {
    (image.*Method)(p[0]);
}
void CallSpotLight(TProEffectImage& image, std::span<const int> p) {
    image.Effect_SpotLight(p[0], EffectRect{p[1], p[2], p[3], p[4]});
}

using T = TProEffectImage;
// Entry i must carry number i, because FindEffectByNumber picks entries by position.
const std::array<EffectInfo, 21> kEffects = {{
    {0, "Invert", "Invert", {}, NoParameters, Once, Call0<&T::Effect_Invert>},
    {1, "Add color noise", "AddColorNoise", kAmount, OneParameter<Times3>, Once,
     Call1<&T::Effect_AddColorNoise>},
    {2, "Add mono noise", "AddMonoNoise", kAmount, OneParameter<Times3>, Once,
     Call1<&T::Effect_AddMonoNoise>},
    {3, "Anti alias", "AntiAlias", {}, NoParameters, Repeated, Call0<&T::Effect_AntiAlias>},
    {4, "Contrast", "Contrast", kAmount, OneParameter<Times3>, Once, Call1<&T::Effect_Contrast>},
    {5, "Fish eye", "FishEye", kAmount, OneParameter<FishEyeAmount>, Once,
     Call1<&T::Effect_FishEye>},
    {6, "Gray scale", "GrayScale", {}, NoParameters, Once, Call0<&T::Effect_GrayScale>},
    {7, "Lightness", "Lightness", kAmount, OneParameter<Times2>, Once, Call1<&T::Effect_Lightness>},
    {8, "Darkness", "Darkness", kAmount, OneParameter<Times2>, Once, Call1<&T::Effect_Darkness>},
    {9, "Saturation", "Saturation", kAmount, OneParameter<FallingFrom255>, Once,
     Call1<&T::Effect_Saturation>},
    {10, "Split blur", "SplitBlur", kAmount, OneParameter<Same>, Once, Call1<&T::Effect_SplitBlur>},
    {11, "Gaussian blur", "GaussianBlur", kPasses, OneParameter<Same>, Once,
     Call1<&T::Effect_GaussianBlur>},
    {12, "Mosaic", "Mosaic", kSize, OneParameter<Half>, Once, Call1<&T::Effect_Mosaic>},
    {13, "Twist", "Twist", kAmount, OneParameter<TwistAmount>, Once, Call1<&T::Effect_Twist>},
    {14, "Splitlight", "Splitlight", kAmount, OneParameter<Twentieth>, Once,
     Call1<&T::Effect_Splitlight>},
    {15, "Tile", "Tile", kAmount, OneParameter<Tenth>, Once, Call1<&T::Effect_Tile>},
    {16, "Spotlight", "SpotLight", kSpot, SpotParameters, Once, CallSpotLight},
    {17, "Trace", "Trace", kIntensity, OneParameter<Tenth>, Once, Call1<&T::Effect_Trace>},
    {18, "Emboss", "Emboss", {}, NoParameters, Repeated, Call0<&T::Effect_Emboss>},
    {19, "Solorize", "Solorize", kThreshold, OneParameter<FallingFrom255>, Once,
     Call1<&T::Effect_Solorize>},
    {20, "Posterize", "Posterize", kLevel, OneParameter<PosterizeLevel>, Once,
     Call1<&T::Effect_Posterize>},
}};

}  // namespace

std::span<const EffectInfo> EffectTable() {
    return kEffects;
}

const EffectInfo* FindEffectByName(std::string_view name) {
    for (const EffectInfo& e : kEffects)
        if (name == e.name) return &e;
    return nullptr;
}

const EffectInfo* FindEffectByCaption(std::string_view caption) {
    for (const EffectInfo& e : kEffects)
        if (caption == e.caption) return &e;
    return nullptr;
}

const EffectInfo* FindEffectByNumber(int number) {
    // The negative check comes first, so the unsigned index never wraps.
    if (number < 0 || number >= static_cast<int>(kEffects.size())) return nullptr;
    return &kEffects[static_cast<std::size_t>(number)];
}

void ApplyEffect(int number, int n, TProEffectImage& image, const Bitmap& saved) {
    // Out-of-range values are pulled in: 0 becomes 1 and 250 becomes 100.
    n = std::clamp(n, 1, 100);  // the slider's range
    // Copied into the picture's own buffer: no new allocation per preview.
    image.picture() = saved;
    image.notifyChanged();
    const EffectInfo* effect = FindEffectByNumber(number);
    if (effect == nullptr) return;
    // Five zeroed slots, the most any entry uses (Spotlight); the span passed on is cut to the
    // entry's own parameter count.
    std::array<int, 5> parameters{};
    effect->parametersForSlider(n, parameters);
    const std::span<const int> used(parameters.data(), effect->parameters.size());
    // Anti alias and Emboss run n times, every other effect once.
    for (int call = effect->callsForSlider(n); call > 0; --call) effect->call(image, used);
}

}  // namespace papyra
