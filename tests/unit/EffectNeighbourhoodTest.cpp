// Anti alias, split and Gaussian blur, Emboss, Mosaic and Trace on fixtures
// worked out by hand.
#include <gtest/gtest.h>

#include "EffectTestSupport.h"
#include "effects/TProEffectImage.h"
#include "effects/TracePalette.h"
#include "platform/Error.h"

using namespace papyra;
using namespace papyra::test;
using Rows = std::vector<std::vector<int>>;

TEST(EffectAntiAlias, ReadsTheNewValuesAboveAndToTheLeft) {
    // (1,1) = (8 + 16 + 0 + 0) shr 2 = 6; (1,2) = (6 + 40) shr 2 = 11, which
    // would be 10 with the old value above.
    TProEffectImage tall(Grey({{0, 8, 0}, {0, 0, 0}, {0, 16, 0}, {0, 40, 0}}));
    tall.Effect_AntiAlias();
    EXPECT_EQ(GreyValues(tall.picture()), (Rows{{0, 8, 0}, {0, 6, 0}, {0, 11, 0}, {0, 40, 0}}));

    // (1,1) = (10 + 90 + 40 + 0) shr 2 = 35; (2,1) = (20 + 100 + 35 + 70) shr 2
    // = 56 (47 with the old left value).
    TProEffectImage wide(Grey({{0, 10, 20, 30}, {40, 0, 0, 70}, {80, 90, 100, 110}}));
    wide.Effect_AntiAlias();
    EXPECT_EQ(GreyValues(wide.picture()),
              (Rows{{0, 10, 20, 30}, {40, 35, 56, 70}, {80, 90, 100, 110}}));
}

TEST(EffectAntiAlias, LeavesSmallPicturesAndTheBorderAlone) {
    for (auto [w, h] : {std::pair{2, 2}, {1, 7}, {7, 1}, {2, 9}, {0, 0}}) {
        const Bitmap start = RandomPicture(w, h, 5);
        TProEffectImage image(start);
        image.Effect_AntiAlias();
        EXPECT_EQ(image.picture(), start) << w << "x" << h;
    }
    const Bitmap start = RandomPicture(9, 6, 11);
    TProEffectImage image(start);
    image.Effect_AntiAlias();
    for (int x = 0; x < 9; ++x) {
        EXPECT_EQ(PixelAt(image.picture(), x, 0), PixelAt(start, x, 0));
        EXPECT_EQ(PixelAt(image.picture(), x, 5), PixelAt(start, x, 5));
    }
    for (int y = 0; y < 6; ++y) {
        EXPECT_EQ(PixelAt(image.picture(), 0, y), PixelAt(start, 0, y));
        EXPECT_EQ(PixelAt(image.picture(), 8, y), PixelAt(start, 8, y));
    }
}

TEST(EffectSplitBlur, FollowsTheEdgeRulesInPlace) {
    // One row, distance 1: U and L are the row itself (the lower row past
    // the edge is read as the last row). x=0: c=0, m=1 -> (10+10+20+20)/4 = 15;
    // x=1: c=0 (new), m=2 -> (15+15+41+41)/4 = 28; x=2: m = W-x = 1 (new) -> 28.
    TProEffectImage row(Grey({{10, 20, 41}}));
    row.Effect_SplitBlur(1);
    EXPECT_EQ(GreyValues(row.picture()), (Rows{{15, 28, 28}}));

    // The same numbers down one column: rows take the place of columns.
    TProEffectImage column(Grey({{10}, {20}, {41}}));
    column.Effect_SplitBlur(1);
    EXPECT_EQ(GreyValues(column.picture()), (Rows{{15}, {28}, {28}}));

    // 3x3, distance 1. Row 0 reads itself and row 1; row 1 reads new row 0
    // and row 2; row 2 reads new row 1 twice (L = row H - y = 1).
    TProEffectImage square(Grey({{0, 40, 80}, {40, 80, 120}, {80, 120, 160}}));
    square.Effect_SplitBlur(1);
    // Row 0: x0: c0 m1 -> (0+40+40+80)/4 = 40; x1: c0(new 40) m2 -> (40+40+80+120)/4
    // = 70; x2: c1(new 70) m1(new 70) -> (70+80+70+80)... see below.
    // x2 reads U[c]=row0[1]=70, L[c]=row1[1]=80, U[m]=row0[1]=70, L[m]=80 -> 75.
    // Row 1 (U=new row 0: 40 70 75, L=row 2: 80 120 160):
    // x0: c0 m1 -> (40+80+70+120)/4 = 77; x1: c0 m2 -> (40+80+75+160)/4 = 88;
    // x2: c1 m1 -> (70+120+70+120)/4 = 95.
    // Row 2 (U = L = new row 1: 77 88 95, its own earlier pixels unused):
    // x0 -> (77+77+88+88)/4 = 82; x1 -> (77+77+95+95)/4 = 86; x2 -> 88.
    EXPECT_EQ(GreyValues(square.picture()), (Rows{{40, 70, 75}, {77, 88, 95}, {82, 86, 88}}));
}

TEST(EffectSplitBlur, UniformPicturesStayAndLargeDistancesStayInside) {
    const Bitmap flat = Uniform(13, 9, {9, 99, 199});
    for (int a : {0, 1, 3, 8, 20, 1000}) {
        TProEffectImage image(flat);
        image.Effect_SplitBlur(a);
        EXPECT_EQ(image.picture(), flat) << a;
    }
    TProEffectImage blur(flat);
    blur.Effect_GaussianBlur(7);
    EXPECT_EQ(blur.picture(), flat);

    const Bitmap tiny = RandomPicture(2, 2, 3);
    TProEffectImage far(tiny);
    far.Effect_SplitBlur(5);  // rows and columns past the edge read the last ones
    EXPECT_EQ(far.picture().width(), 2);
}

TEST(EffectSplitBlur, GaussianRunsDistanceThreeAmountPlusOneTimes) {
    const Bitmap start = RandomPicture(11, 10, 8);
    TProEffectImage twice(start);
    twice.Effect_SplitBlur(3);
    twice.Effect_SplitBlur(3);
    TProEffectImage gauss(start);
    gauss.Effect_GaussianBlur(1);
    EXPECT_EQ(gauss.picture(), twice.picture());
    TProEffectImage once(start);
    once.Effect_GaussianBlur(0);
    twice.Effect_SplitBlur(3);
    EXPECT_NE(once.picture(), twice.picture());
}

TEST(EffectEmboss, ReliefAgainstThePixelThreeRightOneDown) {
    TProEffectImage grey(Uniform(6, 3, {128, 128, 128}));
    grey.Effect_Emboss();
    EXPECT_EQ(GreyValues(grey.picture()), (Rows{{127, 127, 127, 128, 128, 128},
                                                {127, 127, 127, 128, 128, 128},
                                                {128, 128, 128, 128, 128, 128}}));
    // Row 0 reads row 1 before row 1 is rewritten: x0 -> (255-55+100) shr 1 = 150,
    // x1 -> (255-0+50) shr 1 = 152.
    TProEffectImage image(Grey({{100, 50, 7, 7, 7}, {9, 9, 9, 55, 0}}));
    image.Effect_Emboss();
    EXPECT_EQ(GreyValues(image.picture()), (Rows{{150, 152, 7, 7, 7}, {9, 9, 9, 55, 0}}));

    const Bitmap narrow = RandomPicture(3, 4, 2);
    TProEffectImage small(narrow);
    small.Effect_Emboss();
    EXPECT_EQ(small.picture(), narrow);
}

TEST(EffectMosaic, BlocksTakeTheirTopLeftColour) {
    TProEffectImage image(Grey({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}));
    image.Effect_Mosaic(2);
    EXPECT_EQ(GreyValues(image.picture()), (Rows{{1, 1, 3}, {1, 1, 3}, {7, 7, 9}}));
    for (int size : {0, 1, -4}) {
        const Bitmap start = RandomPicture(5, 4, 1);
        TProEffectImage same(start);
        same.Effect_Mosaic(size);
        EXPECT_EQ(same.picture(), start);
    }
    TProEffectImage whole(Grey({{1, 2, 3}, {4, 5, 6}}));
    whole.Effect_Mosaic(50);
    EXPECT_EQ(GreyValues(whole.picture()), (Rows{{1, 1, 1}, {1, 1, 1}}));
}

TEST(EffectMosaic, APictureWithoutRowsRaises) {
    TProEffectImage empty{Bitmap()};
    EXPECT_THROW(empty.Effect_Mosaic(4), PapyraError);
    EXPECT_TRUE(empty.picture().empty());
}

namespace {

constexpr Bgr kRed{0, 0, 255};
constexpr Bgr kWhite{255, 255, 255};
constexpr Bgr kBlack{0, 0, 0};

Bitmap Colours(std::initializer_list<std::initializer_list<Bgr>> rows) {
    const int h = static_cast<int>(rows.size());
    const int w = static_cast<int>(rows.begin()->size());
    Bitmap b(w, h);
    int y = 0;
    for (const auto& row : rows) {
        int x = 0;
        for (const Bgr& c : row) SetPixel(b, x++, y, c);
        ++y;
    }
    return b;
}

Bitmap Traced(const Bitmap& start, int intensity) {
    TProEffectImage image(start);
    image.Effect_Trace(intensity);
    return image.picture();
}

}  // namespace

TEST(EffectTrace, MarksTheFirstEdgeAndThenThePixelsThatAreNotTheEdgeColour) {
    // x=0: the right neighbour differs, so tc := white and (0,0) is blackened;
    // the lower neighbour differs too and red is not tc: (0,0) again. x=1:
    // white is tc and its right neighbour red differs: (2,0) is blackened.
    const Bitmap start = Colours({{kRed, kWhite, kRed, kWhite}, {kWhite, kWhite, kWhite, kWhite}});
    EXPECT_EQ(Traced(start, 1),
              Colours({{kBlack, kWhite, kBlack, kWhite}, {kWhite, kWhite, kWhite, kWhite}}));
}

TEST(EffectTrace, TheBackwardSweepStartsWithTheSecondPass) {
    // The only edge is in the last row, which only the backward sweep visits.
    const Bitmap start = Colours({{kWhite, kWhite, kWhite}, {kWhite, kWhite, kRed}});
    EXPECT_EQ(Traced(start, 1), start);
    const Bitmap marked = Colours({{kWhite, kWhite, kWhite}, {kWhite, kWhite, kBlack}});
    EXPECT_EQ(Traced(start, 2), marked);
    EXPECT_EQ(Traced(start, 5), marked);
}

TEST(EffectTrace, NothingToDoAndNarrowPictures) {
    const Bitmap busy = RandomPicture(9, 7, 4, 3);
    EXPECT_EQ(Traced(busy, 0), busy);
    EXPECT_EQ(Traced(busy, -3), busy);
    EXPECT_EQ(Traced(busy, 5), Traced(busy, 2));
    const Bitmap flat = Uniform(6, 5, {10, 20, 30});
    EXPECT_EQ(Traced(flat, 10), flat);
    // One column: the forward sweep compares only downwards.
    EXPECT_EQ(Traced(Colours({{kRed}, {kWhite}, {kWhite}}), 1),
              Colours({{kBlack}, {kWhite}, {kWhite}}));
    EXPECT_EQ(Traced(Colours({{kRed, kWhite}}), 3), Colours({{kRed, kWhite}}));
    EXPECT_EQ(Traced(Colours({{kWhite, kWhite}, {kWhite, kRed}}), 2),
              Colours({{kWhite, kWhite}, {kWhite, kBlack}}));
}

TEST(EffectTrace, PaletteIsAFullGridMatchedToTheNearestColour) {
    const auto& palette = effects::TracePalette();
    for (int i = 0; i < 256; ++i) {
        const PaletteEntry& c = palette[i];
        EXPECT_EQ(effects::TraceIndexOf(c.blue, c.green, c.red), i);
        for (int j = 0; j < i; ++j) ASSERT_FALSE(palette[j] == c) << i << " repeats " << j;
    }
    EXPECT_EQ(palette[0], (PaletteEntry{0, 0, 0, 0}));
    EXPECT_EQ(palette[255], (PaletteEntry{255, 255, 255, 0}));
    // Every colour maps to a palette entry at least as near as any other.
    for (int v = 0; v < 256; v += 5) {
        const PaletteEntry& m =
            palette[effects::TraceIndexOf(static_cast<std::uint8_t>(v), 17, 200)];
        auto distance = [&](const PaletteEntry& p) {
            return (p.blue - v) * (p.blue - v) + (p.green - 17) * (p.green - 17) +
                   (p.red - 200) * (p.red - 200);
        };
        for (const PaletteEntry& p : palette) ASSERT_LE(distance(m), distance(p)) << v;
    }
}
