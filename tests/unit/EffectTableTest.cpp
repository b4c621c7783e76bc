// The effect table and ApplyEffect, the filter dialog's step.
#include <gtest/gtest.h>

#include <string>

#include "EffectTestSupport.h"
#include "effects/EffectTable.h"
#include "effects/Random.h"
#include "platform/Error.h"

using namespace papyra;
using namespace papyra::test;

// The table has 21 entries whose number equals their position; lookups by caption, name or number
// return pointers into that same table, and unknown keys give nullptr.
TEST(EffectTable, NumbersCaptionsAndMethodNames) {
    const char* captions[] = {"Invert",    "Add color noise", "Add mono noise", "Anti alias",
                              "Contrast",  "Fish eye",        "Gray scale",     "Lightness",
                              "Darkness",  "Saturation",      "Split blur",     "Gaussian blur",
                              "Mosaic",    "Twist",           "Splitlight",     "Tile",
                              "Spotlight", "Trace",           "Emboss",         "Solorize",
                              "Posterize"};
    const auto table = EffectTable();
    ASSERT_EQ(table.size(), 21u);
    for (int i = 0; i < 21; ++i) {
        EXPECT_EQ(table[i].number, i);
        EXPECT_STREQ(table[i].caption, captions[i]);
        EXPECT_EQ(FindEffectByCaption(captions[i]), &table[i]);
        EXPECT_EQ(FindEffectByName(table[i].name), &table[i]);
        EXPECT_EQ(FindEffectByNumber(i), &table[i]);
    }
    EXPECT_EQ(FindEffectByCaption("gray scale"), nullptr);  // exact, case-sensitive
    // Names are short forms such as SpotLight, so the method name is not found.
    EXPECT_EQ(FindEffectByName("Effect_Twist"), nullptr);
    EXPECT_EQ(FindEffectByNumber(21), nullptr);
    EXPECT_EQ(FindEffectByNumber(-1), nullptr);
    EXPECT_STREQ(FindEffectByNumber(16)->name, "SpotLight");
    // Spotlight carries five parameters, while Invert, Anti alias, Gray scale and Emboss take
    // none.
    EXPECT_EQ(FindEffectByNumber(16)->parameters.size(), 5u);
    for (int number : {0, 3, 6, 18})
        EXPECT_TRUE(FindEffectByNumber(number)->parameters.empty()) << number;
}

TEST(EffectTable, SliderValuesBecomeTheseParameters) {
    struct Case {
        int number;
        int n;
        int parameter;
    };
    // Each case maps slider n to the first parameter: Twist falls from 199 at 1 to 1 at 100,
    // Posterize rises from 3 to 256, and Saturation and Solorize fall from 253 to 0.
    const Case cases[] = {{1, 1, 3},      {2, 100, 300}, {4, 50, 150},  {5, 1, 1},     {5, 100, 11},
                          {7, 1, 2},      {8, 100, 200}, {9, 1, 253},   {9, 100, 0},   {10, 37, 37},
                          {11, 100, 100}, {12, 1, 0},    {12, 100, 50}, {13, 1, 199},  {13, 100, 1},
                          {14, 19, 0},    {14, 100, 5},  {15, 19, 1},   {15, 9, 0},    {17, 55, 5},
                          {19, 1, 253},   {19, 100, 0},  {20, 1, 3},    {20, 100, 256}};
    for (const Case& c : cases) {
        int out[5] = {};
        FindEffectByNumber(c.number)->parametersForSlider(c.n, std::span<int>(out));
        EXPECT_EQ(out[0], c.parameter) << c.number << " at " << c.n;
    }
    int spot[5] = {};
    // Slider 10 gives amount 10 followed by the rectangle 10, 10, 100, 100.
    FindEffectByNumber(16)->parametersForSlider(10, std::span<int>(spot));
    EXPECT_EQ(std::vector<int>(spot, spot + 5), (std::vector<int>{10, 10, 10, 100, 100}));
    // Anti alias and Emboss run once per slider step, while Gaussian blur runs once.
    EXPECT_EQ(FindEffectByNumber(3)->callsForSlider(100), 100);
    EXPECT_EQ(FindEffectByNumber(18)->callsForSlider(7), 7);
    EXPECT_EQ(FindEffectByNumber(11)->callsForSlider(100), 1);
}

TEST(EffectApply, EveryPreviewStartsFromTheSavedPicture) {
    const Bitmap saved = RandomPicture(21, 17, 1);
    TProEffectImage image(saved);
    // ApplyEffect starts from saved and not from the image, so applying the same step twice equals
    // one direct call.
    ApplyEffect(20, 1, image, saved);  // Posterize level 3
    TProEffectImage direct(saved);
    direct.Effect_Posterize(3);
    EXPECT_EQ(image.picture(), direct.picture());
    ApplyEffect(20, 1, image, saved);  // again from the saved copy, not stacked
    EXPECT_EQ(image.picture(), direct.picture());

    ApplyEffect(21, 50, image, saved);  // no such effect: just the copy
    EXPECT_EQ(image.picture(), saved);
}

TEST(EffectApply, RepeatsAntiAliasAndEmbossAndPassesTheSpotlightRectangle) {
    const Bitmap saved = RandomPicture(23, 19, 2);
    TProEffectImage image(saved);
    ApplyEffect(3, 3, image, saved);
    TProEffectImage thrice(saved);
    for (int i = 0; i < 3; ++i) thrice.Effect_AntiAlias();
    EXPECT_EQ(image.picture(), thrice.picture());

    ApplyEffect(18, 2, image, saved);
    TProEffectImage twice(saved);
    twice.Effect_Emboss();
    twice.Effect_Emboss();
    EXPECT_EQ(image.picture(), twice.picture());

    // Slider 2 becomes amount 2 with the rectangle 2, 2, 20, 20.
    ApplyEffect(16, 2, image, saved);
    TProEffectImage spot(saved);
    spot.Effect_SpotLight(2, {2, 2, 20, 20});
    EXPECT_EQ(image.picture(), spot.picture());
}

TEST(EffectApply, NoiseContinuesTheSequenceOnEveryPreview) {
    const Bitmap saved = Uniform(4, 4, {100, 100, 100});
    TProEffectImage image(saved);
    // ApplyEffect does not reseed, so the second preview continues the sequence and draws
    // different noise.
    SetRandomSeed(0);
    ApplyEffect(1, 10, image, saved);
    const Bitmap first = image.picture();
    ApplyEffect(1, 10, image, saved);
    EXPECT_NE(image.picture(), first);
}

TEST(EffectApply, AFailingEffectLeavesTheSavedPicture) {
    Bitmap saved = Uniform(2, 8, {1, 2, 3});
    TProEffectImage image(Uniform(5, 5, {9, 9, 9}));
    // On 2x8, fish eye 1 has f = 2 and centre (1, 4), so pixel (1, 2) lies at distance 2 and
    // divides by zero. The image still ends as saved rather than its 5x5 start, so the copy from
    // saved stands even though the effect failed.
    EXPECT_THROW(ApplyEffect(5, 1, image, saved), PapyraError);  // Fish eye amount 1
    EXPECT_EQ(image.picture(), saved);
}
