// Every effect of the library against the plain reference loops, on random
// pictures of odd sizes and on an 8-bit palette picture.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "EffectReference.h"
#include "EffectTestSupport.h"
#include "effects/Random.h"
#include "effects/TProEffectImage.h"
#include "effects/WideKernels.h"
#include "platform/Error.h"

using namespace papyra;
using namespace papyra::test;

namespace {

// Pairs a library call, which changes a TProEffectImage in place, with the reference function that
// returns the expected bitmap; name labels every failure.
struct EffectRun {
    std::string name;
    std::function<void(TProEffectImage&)> library;
    std::function<Bitmap(const Bitmap&)> reference;
};

// Parameterless effects come first, then one run per listed value, named like Contrast(300); the
// values include zero, negatives and values past the slider ranges, so clamping and error paths
// are compared too.
std::vector<EffectRun> EffectRuns() {
    namespace r = papyra::reference;
    using I = TProEffectImage;
    std::vector<EffectRun> runs = {
        {"Invert", [](I& i) { i.Effect_Invert(); }, r::Invert},
        {"AntiAlias", [](I& i) { i.Effect_AntiAlias(); }, r::AntiAlias},
        {"GrayScale", [](I& i) { i.Effect_GrayScale(); }, r::GrayScale},
        {"Emboss", [](I& i) { i.Effect_Emboss(); }, r::Emboss},
    };
    // The member pointer, the reference and the value are copied into each lambda, so the runs
    // outlive add; runs itself is captured by reference only while it is being built.
    auto add = [&](const char* name, void (I::*method)(int), Bitmap (*ref)(const Bitmap&, int),
                   std::initializer_list<int> values) {
        for (int v : values)
            runs.push_back({std::string(name) + "(" + std::to_string(v) + ")",
                            [method, v](I& i) { (i.*method)(v); },
                            [ref, v](const Bitmap& b) { return ref(b, v); }});
    };
    add("AddColorNoise", &I::Effect_AddColorNoise, r::AddColorNoise, {0, 3, 150, 300, -7});
    add("AddMonoNoise", &I::Effect_AddMonoNoise, r::AddMonoNoise, {0, 3, 150, 300, -7});
    add("Contrast", &I::Effect_Contrast, r::Contrast, {3, 150, 300, -40});
    add("FishEye", &I::Effect_FishEye, r::FishEye, {1, 2, 6, 11, -3});
    add("Lightness", &I::Effect_Lightness, r::Lightness, {2, 100, 200, -50});
    add("Darkness", &I::Effect_Darkness, r::Darkness, {2, 100, 200, 400});
    add("Saturation", &I::Effect_Saturation, r::Saturation, {0, 127, 253, 400, -30});
    add("SplitBlur", &I::Effect_SplitBlur, r::SplitBlur, {1, 2, 3, 7, 50, 100});
    add("GaussianBlur", &I::Effect_GaussianBlur, r::GaussianBlur, {1, 4});
    add("Mosaic", &I::Effect_Mosaic, r::Mosaic, {0, 2, 3, 7, 50});
    add("Twist", &I::Effect_Twist, r::Twist, {1, 7, 99, 199, -20});
    add("Splitlight", &I::Effect_Splitlight, r::Splitlight, {1, 2, 5});
    add("Tile", &I::Effect_Tile, r::Tile, {1, 2, 3, 6});
    add("Trace", &I::Effect_Trace, r::Trace, {1, 2, 3, 5});
    add("Solorize", &I::Effect_Solorize, r::Solorize, {0, 100, 253});
    add("Posterize", &I::Effect_Posterize, r::Posterize, {3, 40, 129, 256, -9});
    // SpotLight gets an ordered square n..10n, and then a rectangle with reversed, partly negative
    // corners to compare the corner sorting.
    for (int n : {1, 4, 10})
        runs.push_back({"SpotLight(" + std::to_string(n) + ")",
                        [n](I& i) {
                            i.Effect_SpotLight(n, {n, n, 10 * n, 10 * n});
                        },
                        [n](const Bitmap& b) {
                            return r::SpotLight(b, n, {n, n, 10 * n, 10 * n});
                        }});
    runs.push_back({"SpotLight(odd)",
                    [](I& i) {
                        i.Effect_SpotLight(30, {-5, 40, 17, 2});
                    },
                    [](const Bitmap& b) {
                        return r::SpotLight(b, 30, {-5, 40, 17, 2});
                    }});
    return runs;
}

// Two pictures per size with seeds 101 to 126, plus an 8-bit palette picture; the one- and
// two-pixel sizes reach the edge branches of AntiAlias, Emboss, Trace and Sample.
std::vector<Bitmap> Pictures() {
    std::vector<Bitmap> pictures;
    const std::pair<int, int> sizes[] = {{1, 1},   {1, 6},   {7, 1},   {2, 2},  {3, 5},
                                         {5, 3},   {4, 9},   {13, 11}, {31, 9}, {37, 29},
                                         {60, 33}, {150, 7}, {400, 6}};
    unsigned seed = 100;
    for (auto [w, h] : sizes) {
        pictures.push_back(RandomPicture(w, h, ++seed));
        pictures.push_back(RandomPicture(w, h, ++seed, 3));  // flat areas and edges
    }
    pictures.push_back(PalettePicture(19, 14, 7));
    return pictures;
}

}  // namespace

namespace {

// Switches the 512-bit row loops off for its lifetime.
struct PortableKernels {
    // The destructor turns the wide loops back on when the object leaves scope, so later tests see
    // the default.
    PortableKernels() { effects::wide::SetSwitchedOff(true); }
    ~PortableKernels() { effects::wide::SetSwitchedOff(false); }
};

// Both sides start from seed 12345, and the library must end at the seed the reference left, so it
// makes the same number of draws. If the reference throws PapyraError, the library must throw too
// and leave the image's picture as it was.
void ExpectEveryEffectEqualsThePlainLoops(const char* kernels) {
    const std::vector<Bitmap> pictures = Pictures();
    for (const EffectRun& run : EffectRuns()) {
        for (const Bitmap& picture : pictures) {
            const std::string where = run.name + " on " + std::to_string(picture.width()) + "x" +
                                      std::to_string(picture.height()) + " (" + kernels + ")";
            SetRandomSeed(12345);
            Bitmap expected;
            bool referenceFailed = false;
            try {
                expected = run.reference(picture);
            } catch (const PapyraError&) {
                referenceFailed = true;
            }
            const std::uint32_t seedAfter = RandomSeed();
            SetRandomSeed(12345);
            TProEffectImage image(picture);
            if (referenceFailed) {
                EXPECT_THROW(run.library(image), PapyraError) << where;
                EXPECT_EQ(image.picture(), picture) << where;
                continue;
            }
            run.library(image);
            // ASSERT_EQ returns from this helper at the first mismatch, skipping the remaining
            // runs for this kernels label; the test's second call still runs.
            ASSERT_EQ(image.picture(), expected) << where;
            EXPECT_EQ(RandomSeed(), seedAfter) << where;
        }
    }
}

}  // namespace

// The 512-bit row loops where this processor has them, and the portable ones.
TEST(EffectReference, EveryEffectEqualsThePlainLoops) {
    // The first call uses the wide loops where the processor has them; once portable exists, every
    // effect runs on the portable loops until the test ends.
    ExpectEveryEffectEqualsThePlainLoops("wide kernels where available");
    const PortableKernels portable;
    ExpectEveryEffectEqualsThePlainLoops("portable kernels");
}

// Fish eye and Twist split the rows of a picture this large between the
// processors: the same pixels, and the same failure, as the plain loops.
TEST(EffectReference, RemappingInBandsOfRowsEqualsThePlainLoops) {
    namespace r = papyra::reference;
    using I = TProEffectImage;
    // Each run names a member effect, its reference and one amount, and each run is tried on every
    // picture.
    const struct {
        const char* name;
        void (I::*method)(int);
        Bitmap (*reference)(const Bitmap&, int);
        int amount;
    } runs[] = {{"FishEye", &I::Effect_FishEye, r::FishEye, 1},
                {"FishEye", &I::Effect_FishEye, r::FishEye, 6},
                {"Twist", &I::Effect_Twist, r::Twist, 1},
                {"Twist", &I::Effect_Twist, r::Twist, 99},
                {"Twist", &I::Effect_Twist, r::Twist, 199}};
    // 100x700: Fish eye(1) divides by zero in a row of the lower half.
    const Bitmap pictures[] = {RandomPicture(320, 240, 71), RandomPicture(321, 241, 72, 3),
                               RandomPicture(100, 700, 73)};
    // FishEye(1) on 100x700 has f = 100 and centre (50, 350), so pixel (50, 450) has dx = 0, dy =
    // 100 and r = f, making 1 - r/f zero.
    for (const auto& run : runs)
        for (const Bitmap& picture : pictures) {
            const std::string where = std::string(run.name) + "(" + std::to_string(run.amount) +
                                      ") on " + std::to_string(picture.width()) + "x" +
                                      std::to_string(picture.height());
            TProEffectImage image(picture);
            Bitmap expected;
            try {
                expected = run.reference(picture, run.amount);
            } catch (const PapyraError&) {
                // When the reference throws, the banded library run must throw as well and leave
                // the picture exactly as it was, with no finished band kept.
                EXPECT_THROW((image.*run.method)(run.amount), PapyraError) << where;
                EXPECT_EQ(image.picture(), picture) << where;
                continue;
            }
            (image.*run.method)(run.amount);
            EXPECT_EQ(image.picture(), expected) << where;
        }
}

// The 512-bit loops against the portable ones on a picture with every pair of
// blue and green values (red varying too), so that the multiply-shift
// divisions meet every grey and channel difference.
TEST(EffectReference, WideLoopsEqualThePortableOnesForEveryBlueGreenPair) {
    if (!effects::wide::Available()) GTEST_SKIP() << "no 512-bit loops on this processor";
    // Each (x, y) pair appears once as the first two channel values, and the third comes from 7x +
    // 13y modulo 256, so it varies across the picture.
    Bitmap pairs(256, 256);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            SetPixel(pairs, x, y,
                     {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y),
                      static_cast<std::uint8_t>((7 * x + 13 * y) & 255)});
    using I = TProEffectImage;
    const std::vector<std::pair<std::string, std::function<void(I&)>>> runs = {
        {"Saturation(0)", [](I& i) { i.Effect_Saturation(0); }},
        {"Saturation(128)", [](I& i) { i.Effect_Saturation(128); }},
        {"Saturation(253)", [](I& i) { i.Effect_Saturation(253); }},
        {"Saturation(257)", [](I& i) { i.Effect_Saturation(257); }},
        {"GrayScale", [](I& i) { i.Effect_GrayScale(); }},
        {"Solorize(127)", [](I& i) { i.Effect_Solorize(127); }},
        {"Contrast(300)", [](I& i) { i.Effect_Contrast(300); }},
        {"AddColorNoise(300)", [](I& i) { i.Effect_AddColorNoise(300); }},
        {"AddMonoNoise(300)", [](I& i) { i.Effect_AddMonoNoise(300); }},
    };
    // Both images start from seed 99. The wide run happens before portable exists, and portable is
    // destroyed at the end of each iteration, so the next run's first half uses the wide loops
    // again.
    for (const auto& [name, run] : runs) {
        SetRandomSeed(99);
        TProEffectImage wide(pairs);
        run(wide);
        const PortableKernels portable;
        SetRandomSeed(99);
        TProEffectImage plain(pairs);
        run(plain);
        EXPECT_EQ(wide.picture(), plain.picture()) << name;
    }
}
