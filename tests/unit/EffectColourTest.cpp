// The shared arithmetic and the per-pixel colour effects, on fixtures whose
// results are worked out by hand.
#include <gtest/gtest.h>

#include "EffectTestSupport.h"
#include "effects/EffectMath.h"
#include "effects/Random.h"
#include "effects/TProEffectImage.h"
#include "platform/Error.h"

using namespace papyra;
using namespace papyra::test;

namespace {

// One row of pixels, each given as a grey value or a colour.
Bitmap Row(std::initializer_list<Bgr> pixels) {
    // Pixels are set from left to right in list order, one row high.
    Bitmap b(static_cast<int>(pixels.size()), 1);
    int x = 0;
    for (const Bgr& c : pixels) SetPixel(b, x++, 0, c);
    return b;
}

// Reads row 0 back as a list, so expected results can be written out in full.
std::vector<Bgr> RowOf(const Bitmap& b) {
    std::vector<Bgr> out;
    for (int x = 0; x < b.width(); ++x) out.push_back(PixelAt(b, x, 0));
    return out;
}

// Builds a grey pixel with all three channels equal to v.
Bgr G(int v) {
    const auto c = static_cast<std::uint8_t>(v);
    return {c, c, c};
}

}  // namespace

TEST(EffectMath, ClampDivAndRound) {
    EXPECT_EQ(ClampByte(256), 255);
    EXPECT_EQ(ClampByte(-1), 0);
    EXPECT_EQ(ClampByte(17), 17);
    // -7 divided by 3 gives -2, not -3, so Div truncates toward zero; the effects below rely on
    // this for negative offsets.
    EXPECT_EQ(Div(-7, 3), -2);
    // Halves go to the even neighbour in both directions; a value as large as 1e20 passes through
    // unchanged.
    EXPECT_EQ(RoundHalfEven(2.5), 2.0);
    EXPECT_EQ(RoundHalfEven(3.5), 4.0);
    EXPECT_EQ(RoundHalfEven(-2.5), -2.0);
    EXPECT_EQ(RoundHalfEven(2.4999), 2.0);
    EXPECT_EQ(RoundHalfEven(0.5f), 0.0f);
    EXPECT_EQ(RoundHalfEven(1.5f), 2.0f);
    EXPECT_EQ(RoundHalfEven(1e20), 1e20);
}

TEST(EffectRandom, FollowsTheRecurrenceFromSeedZero) {
    SetRandomSeed(0);
    // Seeds 1, 134775814, 3698175007, 870078620.
    EXPECT_EQ(Random(100), 0);
    EXPECT_EQ(Random(100), 3);
    EXPECT_EQ(Random(100), 86);
    EXPECT_EQ(Random(10), 2);
    EXPECT_EQ(RandomSeed(), 870078620u);
    // Reseeding to 0 repeats the sequence: even the largest range draws 0 first, and a range of 0
    // also yields 0.
    SetRandomSeed(0);
    EXPECT_EQ(Random(2147483647), 0);  // the first seed is 1
    EXPECT_EQ(Random(0), 0);
}

TEST(EffectColour, InvertComplementsEveryByteAndTwiceRestores) {
    // Each byte becomes 255 minus itself, for example 1 to 254 and 128 to 127, so applying the
    // effect twice restores the start.
    const Bitmap start = Row({{1, 2, 3}, {0, 128, 255}});
    TProEffectImage image(start);
    image.Effect_Invert();
    EXPECT_EQ(RowOf(image.picture()), (std::vector<Bgr>{{254, 253, 252}, {255, 127, 0}}));
    image.Effect_Invert();
    EXPECT_EQ(image.picture(), start);
}

TEST(EffectColour, ColourNoiseDrawsBlueGreenRedAndContinuesTheSequence) {
    SetRandomSeed(0);
    TProEffectImage image(Row({G(100), G(100)}));
    image.Effect_AddColorNoise(100);
    // Draws 0, 3, 86 for the first pixel, 20, 27, 67 for the second; minus 50.
    EXPECT_EQ(RowOf(image.picture()), (std::vector<Bgr>{{50, 53, 136}, {70, 77, 117}}));

    // A second run from seed 0 repeats the result exactly.
    SetRandomSeed(0);
    TProEffectImage again(Row({G(100), G(100)}));
    again.Effect_AddColorNoise(100);
    EXPECT_EQ(again.picture(), image.picture());

    // Clamping at both ends.
    SetRandomSeed(0);
    TProEffectImage edges(Row({{0, 255, 255}}));
    edges.Effect_AddColorNoise(100);  // -50, -47, +36
    // 0 - 50 clamps to 0, 255 - 47 = 208, and 255 + 36 clamps to 255.
    EXPECT_EQ(RowOf(edges.picture()), (std::vector<Bgr>{{0, 208, 255}}));
}

TEST(EffectColour, MonoNoiseUsesOneDrawPerPixel) {
    SetRandomSeed(0);
    TProEffectImage image(Row({{10, 100, 250}, {10, 100, 250}, {10, 100, 250}}));
    image.Effect_AddMonoNoise(100);  // draws 0, 3, 86: offsets -50, -47, +36
    // One offset serves all three channels of a pixel. The first pixel's -50 takes blue 10 below
    // zero to 0, and the third pixel's +36 pushes red 250 past 255.
    EXPECT_EQ(RowOf(image.picture()),
              (std::vector<Bgr>{{0, 50, 200}, {0, 53, 203}, {46, 136, 255}}));
}

TEST(EffectColour, ContrastPushesAwayFrom127) {
    TProEffectImage image(Row({G(127), {128, 0, 255}, {200, 50, 127}}));
    image.Effect_Contrast(300);
    // 128 -> 129 (1*300 div 255 = 1); 0 -> 0 (149 clamped); 200 -> 255.
    EXPECT_EQ(RowOf(image.picture()), (std::vector<Bgr>{G(127), {129, 0, 255}, {255, 0, 127}}));
    TProEffectImage mild(Row({{200, 50, 127}}));
    mild.Effect_Contrast(100);  // 73*100 div 255 = 28, 77*100 div 255 = 30
    EXPECT_EQ(RowOf(mild.picture()), (std::vector<Bgr>{{228, 20, 127}}));
}

TEST(EffectColour, LightnessAndDarkness) {
    TProEffectImage light(Row({{0, 55, 255}}));
    light.Effect_Lightness(100);  // 0 + 25500 div 255 = 100; 55 + 20000 div 255 = 133
    EXPECT_EQ(RowOf(light.picture()), (std::vector<Bgr>{{100, 133, 255}}));
    // At 255, the whole gap to white is added, so every channel ends at 255; at the same strength,
    // darkness takes every channel to 0.
    light.Effect_Lightness(255);
    EXPECT_EQ(RowOf(light.picture()), (std::vector<Bgr>{G(255)}));

    TProEffectImage dark(Row({{0, 200, 255}}));
    dark.Effect_Darkness(100);  // 200 - 20000 div 255 = 122; 255 - 100 = 155
    EXPECT_EQ(RowOf(dark.picture()), (std::vector<Bgr>{{0, 122, 155}}));
    dark.Effect_Darkness(255);
    EXPECT_EQ(RowOf(dark.picture()), (std::vector<Bgr>{G(0)}));
}

TEST(EffectColour, SaturationTruncatesTowardZero) {
    TProEffectImage image(Row({{0, 0, 255}, {10, 20, 60}}));
    image.Effect_Saturation(128);
    // g = 85: 85 + (-85*128) div 255 = 85 - 42 = 43; 85 + 21760 div 255 = 170.
    // g = 30: 30 + (-20*128) div 255 = 20; 30 - 5 = 25; 30 + 15 = 45.
    EXPECT_EQ(RowOf(image.picture()), (std::vector<Bgr>{{43, 43, 170}, {20, 25, 45}}));

    TProEffectImage grey(Row({{0, 0, 255}}));
    grey.Effect_Saturation(0);
    // At 0, each channel takes the grey mean, (0 + 0 + 255) / 3 = 85; at 255, the pixel stays as
    // it was.
    EXPECT_EQ(RowOf(grey.picture()), (std::vector<Bgr>{G(85)}));
    TProEffectImage same(Row({{3, 77, 250}}));
    same.Effect_Saturation(255);
    EXPECT_EQ(RowOf(same.picture()), (std::vector<Bgr>{{3, 77, 250}}));
}

TEST(EffectColour, GrayScaleRoundsHalvesToEven) {
    TProEffectImage image(
        Row({{0, 0, 255}, {255, 0, 0}, {0, 255, 0}, {0, 0, 15}, {0, 0, 5}, G(200)}));
    image.Effect_GrayScale();
    // 76.5 -> 76, 28.05 -> 28, 150.45 -> 150, 4.5 -> 4, 1.5 -> 2, 200.
    EXPECT_EQ(RowOf(image.picture()), (std::vector<Bgr>{G(76), G(28), G(150), G(4), G(2), G(200)}));

    // Exact halves that binary doubles miss: 0.59*45 + 0.11*45 = 26.55 + 4.95
    // = 31.5 -> 32 (a double sum gives 31.499999999999996 -> 31);
    // 0.30*1 + 0.59*226 + 0.11*26 = 0.30 + 133.34 + 2.86 = 136.5 -> 136
    // (136.50000000000003 -> 137 in doubles).
    TProEffectImage halves(Row({{45, 45, 0}, {26, 226, 1}}));
    halves.Effect_GrayScale();
    EXPECT_EQ(RowOf(halves.picture()), (std::vector<Bgr>{G(32), G(136)}));
}

TEST(EffectColour, SolorizeInvertsAboveTheThreshold) {
    // Means 254, 253, 0 and 1.
    const Bitmap start = Row({{255, 255, 253}, {255, 253, 252}, G(0), {1, 1, 2}});
    TProEffectImage high(start);
    // At 253, the pixel with mean 254 is inverted but the one with mean 253 is kept, so only means
    // strictly above the threshold flip.
    high.Effect_Solorize(253);
    EXPECT_EQ(RowOf(high.picture()),
              (std::vector<Bgr>{{0, 0, 2}, {255, 253, 252}, G(0), {1, 1, 2}}));
    TProEffectImage low(start);
    // At 0, every pixel with a mean above 0 is inverted; the black pixel stays.
    low.Effect_Solorize(0);
    EXPECT_EQ(RowOf(low.picture()),
              (std::vector<Bgr>{{0, 0, 2}, {0, 2, 3}, G(0), {254, 254, 253}}));
}

TEST(EffectColour, PosterizeRoundsToMultiplesOfTheLevel) {
    TProEffectImage coarse(Row({{128, 129, 255}}));
    // At 256, 128/256 = 0.5 rounds to the even 0, while 129 and 255 round to 1 and become 256,
    // which is limited to 255.
    coarse.Effect_Posterize(256);
    EXPECT_EQ(RowOf(coarse.picture()), (std::vector<Bgr>{{0, 255, 255}}));
    TProEffectImage hundred(Row({{251, 250, 149}, {150, 49, 50}}));
    hundred.Effect_Posterize(100);
    // 2.51 -> 3 (300, limited to 255); 2.5 -> 2; 1.49 -> 1; 1.5 -> 2; 0.49; 0.5 -> 0.
    EXPECT_EQ(RowOf(hundred.picture()), (std::vector<Bgr>{{255, 200, 100}, {200, 0, 0}}));

    TProEffectImage zero(Row({G(10)}));
    // A level of 0 must throw PapyraError and leave the picture as it was.
    EXPECT_THROW(zero.Effect_Posterize(0), PapyraError);
    EXPECT_EQ(RowOf(zero.picture()), (std::vector<Bgr>{G(10)}));
}

TEST(EffectColour, WorksOnOnePixelAndConvertsOtherFormats) {
    Bitmap palette(2, 1, PixelFormat::Bpp8);
    // Pixel 0 keeps palette entry 0, and pixel 1 is set to entry 1. The inverted result shows each
    // entry's colour being expanded to 24 bits before the effect runs.
    palette.palette() = {{10, 20, 30, 0}, {200, 100, 50, 0}};
    palette.row(0)[1] = 1;
    TProEffectImage image(palette);
    image.Effect_Invert();
    EXPECT_EQ(image.picture().format(), PixelFormat::Bpp24);
    EXPECT_EQ(RowOf(image.picture()), (std::vector<Bgr>{{245, 235, 225}, {55, 155, 205}}));

    Bitmap wide(1, 1, PixelFormat::Bpp32);
    wide.row(0)[0] = 9;
    wide.row(0)[1] = 8;
    wide.row(0)[2] = 7;
    // The fourth byte of a 32-bit pixel is dropped. Lightness 0 changes no colour, so the only
    // visible change is the format becoming 24-bit.
    wide.row(0)[3] = 99;
    TProEffectImage four(wide);
    four.Effect_Lightness(0);
    EXPECT_EQ(four.picture().format(), PixelFormat::Bpp24);
    EXPECT_EQ(RowOf(four.picture()), (std::vector<Bgr>{{9, 8, 7}}));
}

TEST(EffectColour, ReportsEveryChange) {
    int changes = 0;
    TProEffectImage image(Row({G(1)}));
    image.setChangeHandler([&] { ++changes; });
    image.Effect_GrayScale();
    image.Effect_Solorize(0);
    // Each effect call fires the change handler once, so two calls count 2.
    EXPECT_EQ(changes, 2);
}
