// Every effect on pictures of 1920x1080 and 4000x3000, and the filter dialog's
// ApplyEffect at slider values 1, 50 and 100, next to a plain copy of the
// same picture. Figures: bench/README.md.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <string>

#include "BenchPictures.h"
#include "effects/EffectTable.h"
#include "effects/Random.h"
#include "effects/TProEffectImage.h"
#include "effects/WideKernels.h"

namespace {

using papyra::Bitmap;
using papyra::bench::MakePicture;

// The shared pictures by width: 1920x1080 or 4000x3000.
const Bitmap& Picture(int w) {
    static const Bitmap hd = MakePicture(1920, 1080);
    static const Bitmap large = MakePicture(4000, 3000);
    return w == 1920 ? hd : large;
}

std::string SizeName(int w, int h) {
    return std::to_string(w) + "x" + std::to_string(h);
}

// The baseline: copying the picture into a bitmap of the same size.
void Copy(benchmark::State& state, int w) {
    const Bitmap& source = Picture(w);
    Bitmap target = source;
    for (auto _ : state) {
        target = source;
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
}

// One call of the effect with its parameters for slider value 50, on the
// picture it changed in the previous iteration (the work does not depend on
// the content, except that Trace finds fewer new edges).
void Effect(benchmark::State& state, const papyra::EffectInfo* effect, int w) {
    papyra::TProEffectImage image(Picture(w));
    std::array<int, 5> parameters{};
    effect->parametersForSlider(50, parameters);
    const std::span<const int> used(parameters.data(), effect->parameters.size());
    papyra::SetRandomSeed(0);
    for (auto _ : state) {
        effect->call(image, used);
        benchmark::DoNotOptimize(image.picture().data());
    }
}

// The same with the 512-bit row loops switched off: the speed on processors
// without AVX-512.
void PortableEffect(benchmark::State& state, const papyra::EffectInfo* effect, int w) {
    papyra::effects::wide::SetSwitchedOff(true);
    Effect(state, effect, w);
    papyra::effects::wide::SetSwitchedOff(false);
}

// The filter dialog's preview: copy the saved picture, run the effect.
void Apply(benchmark::State& state, int number, int n) {
    const Bitmap& saved = Picture(1920);
    papyra::TProEffectImage image(saved);
    papyra::SetRandomSeed(0);
    for (auto _ : state) {
        papyra::ApplyEffect(number, n, image, saved);
        benchmark::DoNotOptimize(image.picture().data());
    }
}

const bool registered = [] {
    for (auto [w, h] : {std::pair{1920, 1080}, std::pair{4000, 3000}}) {
        benchmark::RegisterBenchmark(("Copy/" + SizeName(w, h)).c_str(), Copy, w)
            ->Unit(benchmark::kMillisecond);
        for (const papyra::EffectInfo& effect : papyra::EffectTable())
            benchmark::RegisterBenchmark(
                ("Effect/" + std::string(effect.name) + "/" + SizeName(w, h)).c_str(), Effect,
                &effect, w)
                ->Unit(benchmark::kMillisecond);
    }
    // The effects that have 512-bit row loops.
    for (const char* name :
         {"AddColorNoise", "AddMonoNoise", "Contrast", "GrayScale", "Saturation", "Solorize"})
        for (auto [w, h] : {std::pair{1920, 1080}, std::pair{4000, 3000}})
            benchmark::RegisterBenchmark(
                ("Portable/" + std::string(name) + "/" + SizeName(w, h)).c_str(), PortableEffect,
                papyra::FindEffectByName(name), w)
                ->Unit(benchmark::kMillisecond);
    for (const papyra::EffectInfo& effect : papyra::EffectTable())
        for (int n : {1, 50, 100})
            benchmark::RegisterBenchmark(
                ("ApplyEffect/" + std::string(effect.name) + "/slider" + std::to_string(n)).c_str(),
                Apply, effect.number, n)
                ->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace

BENCHMARK_MAIN();
