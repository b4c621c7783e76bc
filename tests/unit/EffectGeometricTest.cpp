// Fish eye, Twist, Tile, Splitlight and Spotlight.
#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "EffectTestSupport.h"
#include "effects/EffectStop.h"
#include "effects/RowBands.h"
#include "effects/SpotlightMask.h"
#include "effects/TProEffectImage.h"
#include "platform/Error.h"

using namespace papyra;
using namespace papyra::test;

TEST(EffectFishEye, CentreAndTheLensEdgeSampleThemselves) {
    const Bitmap start = RandomPicture(8, 6, 21);
    TProEffectImage image(start);
    image.Effect_FishEye(1);
    // The centre (W/2, H/2) = (4, 3) has r = 0; (0, 3) is W/2 from it on the
    // horizontal line, where rn = (1/(1 - 1/2) - 1) * 4 = 4 = r.
    EXPECT_EQ(PixelAt(image.picture(), 4, 3), PixelAt(start, 4, 3));
    EXPECT_EQ(PixelAt(image.picture(), 0, 3), PixelAt(start, 0, 3));
}

TEST(EffectFishEye, MagnifiesAboutTwiceNearTheCentre) {
    // A horizontal ramp 0, 4, 8, ...: one pixel right of the centre samples
    // about half a pixel right of it (rn is close to r / 2 there).
    Bitmap ramp(100, 10);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 100; ++x)
            SetPixel(ramp, x, y, {static_cast<std::uint8_t>(2 * x), 0, 0});
    for (int amount : {1, 5, 11}) {
        TProEffectImage image(ramp);
        image.Effect_FishEye(amount);
        // Centre (50, 5); pixel 52 is 2 right of it and samples about 1 right,
        // x = 51.02 for amount 1 (rn = r/2 + r^2/2f nearly), value 102.
        EXPECT_NEAR(PixelAt(image.picture(), 52, 5).b, 102, 1) << amount;
    }
}

TEST(EffectFishEye, DivisionByZeroRaisesAndKeepsThePicture) {
    // 2 x 8, amount 1: f = 2; pixel (1, 6) has dx = 0, dy = 2, so r = f.
    Bitmap palette(2, 8, PixelFormat::Bpp8);
    palette.palette().resize(256);
    const Bitmap start = palette;
    TProEffectImage image(start);
    EXPECT_THROW(image.Effect_FishEye(1), PapyraError);
    EXPECT_EQ(image.picture(), start);
    EXPECT_THROW(image.Effect_FishEye(0), PapyraError);
    EXPECT_EQ(image.picture(), start);
}

TEST(EffectTwist, TurnsTheMiddleAQuarterTurnAnticlockwise) {
    // 3x3 with one bright pixel below the centre: the pixel right of the centre
    // samples (nearly exactly) the one below, with amount 199.
    Bitmap spot = Uniform(3, 3, {0, 0, 0});
    SetPixel(spot, 1, 2, {200, 200, 200});
    TProEffectImage image(spot);
    image.Effect_Twist(199);
    EXPECT_NEAR(PixelAt(image.picture(), 2, 1).b, 199, 1);
    EXPECT_EQ(PixelAt(image.picture(), 1, 1).b, 0);  // the centre samples itself
    EXPECT_EQ(PixelAt(image.picture(), 1, 0).b, 0);

    TProEffectImage zero(spot);
    EXPECT_THROW(zero.Effect_Twist(0), PapyraError);
    EXPECT_EQ(zero.picture(), spot);
    TProEffectImage single(Uniform(1, 1, {1, 2, 3}));
    single.Effect_Twist(0);  // r is 0 everywhere: no division
    EXPECT_EQ(PixelAt(single.picture(), 0, 0), (Bgr{1, 2, 3}));
}

TEST(EffectTile, ShrinksAndRepeatsInAGrid) {
    const Bitmap small = RandomPicture(40, 30, 2);
    TProEffectImage same(small);
    same.Effect_Tile(10);  // 40 div 10 = 4 < 5
    EXPECT_EQ(same.picture(), small);

    const Bitmap start = RandomPicture(105, 60, 3);
    TProEffectImage image(start);
    image.Effect_Tile(10);
    const Bitmap& out = image.picture();
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 100; ++x)
            ASSERT_EQ(PixelAt(out, x, y), PixelAt(out, x % 10, y % 6)) << x << "," << y;
        for (int x = 100; x < 105; ++x)
            ASSERT_EQ(PixelAt(out, x, y), PixelAt(start, x, y)) << x << "," << y;
    }
    EXPECT_EQ(PixelAt(out, 0, 0), PixelAt(start, 0, 0));  // weights (0, 1, 0, 0)
}

TEST(EffectTile, ResamplesWithFifteenFractionalBits) {
    // 10x10 ramp (value 10 x), amount 2: tile 5x5, xs = 9*32768 div 5 = 58982.
    // Tile pixel 1 of row 0: c = 1, wx = 26214, wy = 0:
    // (20*26214 + 10*6554) shr 15 = 589820 shr 15 = 17.
    Bitmap ramp(10, 10);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            SetPixel(ramp, x, y, {static_cast<std::uint8_t>(10 * x), 0, 0});
    TProEffectImage image(ramp);
    image.Effect_Tile(2);
    EXPECT_EQ(PixelAt(image.picture(), 1, 0).b, 17);
    EXPECT_EQ(PixelAt(image.picture(), 6, 5).b, 17);
}

TEST(EffectSplitlight, SineCurveRepeated) {
    TProEffectImage image(Grey({{0, 255, 128, 1, 85}}));
    image.Effect_Splitlight(1);
    // sin(85/255 * pi/2) * 255 = sin(pi/6) * 255 = 127.5 exactly: to even, 128
    // (a double computation gives 127.49999999999999).
    EXPECT_EQ(GreyValues(image.picture()), (std::vector<std::vector<int>>{{0, 255, 181, 2, 128}}));
    image.Effect_Splitlight(1);
    EXPECT_EQ(GreyValues(image.picture())[0][3], 3);
    EXPECT_EQ(GreyValues(image.picture())[0][4], 181);  // 128 again gives 181
    const Bitmap start = RandomPicture(4, 3, 9);
    TProEffectImage none(start);
    none.Effect_Splitlight(0);
    EXPECT_EQ(none.picture(), start);
    TProEffectImage many(Grey({{1, 100}}));
    many.Effect_Splitlight(2000000000);  // converges to 255 without running that long
    EXPECT_EQ(GreyValues(many.picture()), (std::vector<std::vector<int>>{{255, 255}}));
}

TEST(EffectSpotLight, DarkensInsideTheCircleAndBlackensTheRest) {
    const Bitmap start = RandomPicture(50, 50, 12);
    TProEffectImage image(start);
    image.Effect_SpotLight(10, {10, 10, 100, 100});
    const Bitmap& out = image.picture();
    int kept = 0;
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 50; ++x) {
            const Bgr p = PixelAt(out, x, y);
            const double u = (x + 0.5 - 55) / 45, v = (y + 0.5 - 55) / 45;
            if (x < 10 || y < 10 || u * u + v * v > 1) {
                ASSERT_EQ(p, (Bgr{0, 0, 0})) << x << "," << y;
            } else if (u * u + v * v < 0.9) {
                const Bgr s = PixelAt(start, x, y);
                auto dark = [](int c) { return static_cast<std::uint8_t>(c - (10 * c) / 255); };
                ASSERT_EQ(p, (Bgr{dark(s.b), dark(s.g), dark(s.r)})) << x << "," << y;
                ++kept;
            }
        }
    EXPECT_GT(kept, 500);
}

TEST(EffectSpotLight, OnlyTheInsideOfTheOutlineIsKept) {
    // Rect (0,0,3,3): all nine pixel centres lie inside the circle, but only
    // the middle one has all four neighbours inside.
    TProEffectImage image(Uniform(3, 3, {200, 200, 200}));
    image.Effect_SpotLight(100, {0, 0, 3, 3});  // 200 - 20000 div 255 = 122
    EXPECT_EQ(GreyValues(image.picture()),
              (std::vector<std::vector<int>>{{0, 0, 0}, {0, 122, 0}, {0, 0, 0}}));
    // Inverted rectangles are put the right way round; empty ones keep nothing.
    TProEffectImage inverted(Uniform(3, 3, {200, 200, 200}));
    inverted.Effect_SpotLight(100, {3, 3, 0, 0});
    EXPECT_EQ(inverted.picture(), image.picture());
    TProEffectImage empty(Uniform(3, 3, {200, 200, 200}));
    empty.Effect_SpotLight(0, {1, 1, 1, 3});
    EXPECT_EQ(empty.picture(), Uniform(3, 3, {0, 0, 0}));
}

TEST(EffectSpotLight, MaskRowsAreSymmetricAndInsideTheRectangle) {
    for (const EffectRect rect :
         {EffectRect{5, 7, 46, 30}, EffectRect{-20, 3, 9, 64}, EffectRect{0, 0, 1, 1}}) {
        const effects::SpotlightMask mask(rect);
        for (int y = rect.top - 1; y <= rect.bottom; ++y) {
            const effects::MaskSpan row = mask.coveredRow(y);
            if (row.first > row.last) {
                continue;
            }
            EXPECT_GE(row.first, rect.left);
            EXPECT_LT(row.last, rect.right);
            EXPECT_EQ(row.first - rect.left, rect.right - 1 - row.last) << y;  // mirror image
            const effects::MaskSpan mirrored = mask.coveredRow(rect.top + rect.bottom - 1 - y);
            EXPECT_EQ(mirrored.first, row.first);
            EXPECT_EQ(mirrored.last, row.last);
            const effects::MaskSpan inside = mask.insideRow(y);
            if (inside.first <= inside.last) {
                EXPECT_GT(inside.first, row.first);  // the outline is never kept
                EXPECT_LT(inside.last, row.last);
            }
        }
    }
}

TEST(RowBands, EveryItemOnceAndAFailureOfAnyBandReachesTheCaller) {
    for (const int count : {0, 1, 7, 1000}) {
        std::vector<std::atomic<int>> visits(static_cast<std::size_t>(count));
        effects::ForEachBand(count, std::int64_t{1} << 30, [&](int first, int end) {
            for (int i = first; i < end; ++i) ++visits[static_cast<std::size_t>(i)];
        });
        for (int i = 0; i < count; ++i) ASSERT_EQ(visits[static_cast<std::size_t>(i)], 1) << i;
    }
    // Only the band of the last item fails; its error reaches the caller.
    EXPECT_THROW(effects::ForEachBand(1000, std::int64_t{1} << 30,
                                      [](int, int end) {
                                          if (end == 1000) throw PapyraError("band");
                                      }),
                 PapyraError);
}

TEST(EffectStop, LongEffectsStopPartWayOnlyWhenAskedTo) {
    const Bitmap start = RandomPicture(300, 200, 31);
    using EffectRun = void (*)(TProEffectImage&);
    const EffectRun runs[] = {[](TProEffectImage& i) { i.Effect_FishEye(3); },
                              [](TProEffectImage& i) { i.Effect_Twist(50); },
                              [](TProEffectImage& i) { i.Effect_Trace(5); }};
    for (const EffectRun run : runs) {
        TProEffectImage whole(start);
        run(whole);
        ASSERT_NE(whole.picture(), start);
        std::atomic<bool> stop{true};
        {
            const effects::EffectStopScope scope(stop);
            TProEffectImage stopped(start);
            EXPECT_THROW(run(stopped), effects::EffectStopped);
            stop = false;
            TProEffectImage again(start);
            run(again);
            EXPECT_EQ(again.picture(), whole.picture());
        }
        stop = true;  // no longer looked at
        TProEffectImage after(start);
        run(after);
        EXPECT_EQ(after.picture(), whole.picture());
    }
}
