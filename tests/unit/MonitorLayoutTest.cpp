// Placing the wallpaper on each monitor: which rectangles get a picture, and
// the screen image painted from them.
#include <gtest/gtest.h>

#include <QImage>

#include "platform/MonitorLayout.h"
#include "platform/x11/RootWallpaper.h"

namespace papyra {
namespace {

// One layout case: the whole screen size, the monitors as reported (name, rectangle, primary
// flag), and the rectangles PlaceMonitors must return in that exact order.
struct PlaceCase {
    const char* name;
    QSize screen;
    std::vector<Monitor> monitors;
    std::vector<QRect> expected;
};

// Holds no state; each PlaceCase is handed in through GetParam.
class PlaceMonitorsTest : public ::testing::TestWithParam<PlaceCase> {};

// The comparison is on the whole vector, so it checks order and count as well as contents. In
// ThreeWithPrimaryInTheMiddle, the non-primary A and C keep their input order and the primary B
// comes last.
TEST_P(PlaceMonitorsTest, GivesEachMonitorItsRectanglePrimaryLast) {
    const PlaceCase& c = GetParam();
    EXPECT_EQ(PlaceMonitors(c.screen, c.monitors), c.expected);
}

// The last argument turns each case's name into the test's name, so names must be unique and made
// only of letters, digits and underscores. In PartlyOffScreenIsClipped, A {600,0,800,600} on a
// 1000-wide screen keeps width 1000-600=400, and B {-100,700,300,300} keeps x 0..200 and y
// 700..800. MirrorsAfterClippingCountOnce shows clipping comes before the duplicate check: B
// clipped to 1000x800 equals A and is dropped.
INSTANTIATE_TEST_SUITE_P(
    Layouts, PlaceMonitorsTest,
    ::testing::Values(
        PlaceCase{
            "OneMonitor", {1920, 1080}, {{"A", {0, 0, 1920, 1080}, true}}, {{0, 0, 1920, 1080}}},
        PlaceCase{"SideBySidePrimaryLeft",
                  {3840, 1080},
                  {{"L", {0, 0, 1920, 1080}, true}, {"R", {1920, 0, 1920, 1080}, false}},
                  {{1920, 0, 1920, 1080}, {0, 0, 1920, 1080}}},
        PlaceCase{"StackedNoPrimary",
                  {1920, 2160},
                  {{"T", {0, 0, 1920, 1080}, false}, {"B", {0, 1080, 1920, 1080}, false}},
                  {{0, 0, 1920, 1080}, {0, 1080, 1920, 1080}}},
        PlaceCase{"DifferentSizes",
                  {3200, 1080},
                  {{"A", {0, 0, 1920, 1080}, false}, {"B", {1920, 0, 1280, 1024}, true}},
                  {{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}}},
        PlaceCase{"ThreeWithPrimaryInTheMiddle",
                  {3000, 800},
                  {{"A", {0, 0, 1000, 800}, false},
                   {"B", {1000, 0, 1000, 800}, true},
                   {"C", {2000, 0, 1000, 800}, false}},
                  {{0, 0, 1000, 800}, {2000, 0, 1000, 800}, {1000, 0, 1000, 800}}},
        PlaceCase{"Gap",
                  {2200, 800},
                  {{"A", {0, 0, 1000, 800}, false}, {"B", {1200, 0, 1000, 800}, false}},
                  {{0, 0, 1000, 800}, {1200, 0, 1000, 800}}},
        PlaceCase{"MirroredCountOnce",
                  {1920, 1080},
                  {{"A", {0, 0, 1920, 1080}, false}, {"B", {0, 0, 1920, 1080}, true}},
                  {{0, 0, 1920, 1080}}},
        PlaceCase{"OverlappingPrimaryOnTop",
                  {1500, 800},
                  {{"A", {0, 0, 1000, 800}, true}, {"B", {500, 0, 1000, 800}, false}},
                  {{500, 0, 1000, 800}, {0, 0, 1000, 800}}},
        PlaceCase{"EmptyAndOffScreenLeftOut",
                  {1000, 800},
                  {{"A", {0, 0, 0, 800}, true},
                   {"B", {1000, 0, 500, 500}, false},
                   {"C", {200, 100, 300, 200}, false}},
                  {{200, 100, 300, 200}}},
        PlaceCase{"PartlyOffScreenIsClipped",
                  {1000, 800},
                  {{"A", {600, 0, 800, 600}, false}, {"B", {-100, 700, 300, 300}, false}},
                  {{600, 0, 400, 600}, {0, 700, 200, 100}}},
        PlaceCase{"MirrorsAfterClippingCountOnce",
                  {1000, 800},
                  {{"A", {0, 0, 1000, 800}, false}, {"B", {0, 0, 4000, 4000}, true}},
                  {{0, 0, 1000, 800}}},
        PlaceCase{"NoMonitorIsTheWholeScreen", {1024, 768}, {}, {{0, 0, 1024, 768}}},
        PlaceCase{"NothingOnScreenIsTheWholeScreen",
                  {1024, 768},
                  {{"A", {2000, 0, 800, 600}, true}},
                  {{0, 0, 1024, 768}}}),
    [](const auto& test) { return std::string(test.param.name); });

// A 40 x 20 picture in four quadrants of 20 x 10.
constexpr QRgb kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kYellow = 0xFFFFFF00,
               kGrey = 0xFF808080;
// Builds a fresh picture on each call. Format_RGB32 reads back with alpha 0xFF, which is why every
// colour constant starts with FF.
QImage Quadrants() {
    QImage image(40, 20, QImage::Format_RGB32);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x)
            image.setPixel(x, y, y < 10 ? (x < 20 ? kRed : kGreen) : (x < 20 ? kBlue : kYellow));
    return image;
}

// A screen pixel and the colour it must hold after painting.
struct Sample {
    int x, y;
    QRgb colour;
};
// One painting case: the screen size, placements as PlaceMonitors would return them, the manner of
// painting, and the pixels to check.
struct PaintCase {
    const char* name;
    QSize screen;
    std::vector<QRect> placements;
    // Going by the cases' own comments, 0 centres, 1 tiles from each monitor's top-left corner,
    // and 2 stretches.
    std::uint8_t manner;
    std::vector<Sample> samples;
};

// Holds no state; each PaintCase is handed in through GetParam.
class PaintMonitorImagesTest : public ::testing::TestWithParam<PaintCase> {};

// The screen is built fresh for each case, so the 0xFF123456 fill is the only thing the paint must
// cover.
TEST_P(PaintMonitorImagesTest, EachMonitorShowsThePictureAsAScreenOfItsSize) {
    const PaintCase& c = GetParam();
    QImage screen(c.screen, QImage::Format_RGB32);
    screen.fill(0xFF123456);  // what the memory held before: must all be painted over
    PaintMonitorImages(screen, c.placements, Quadrants(), c.manner, kGrey);
    for (const Sample& s : c.samples)
        EXPECT_EQ(screen.pixel(s.x, s.y), s.colour) << "at " << s.x << "," << s.y;
    // A pixel is left unpainted only if it still holds the fill colour. The fill matches neither
    // the background nor any quadrant colour, so any pixel it keeps was missed.
    for (int y = 0; y < screen.height(); ++y)
        for (int x = 0; x < screen.width(); ++x)
            ASSERT_NE(screen.pixel(x, y), 0xFF123456u) << "unpainted at " << x << "," << y;
}

// For a centred 40x20 picture on a 100x60 monitor, the offset is ((100-40)/2, (60-20)/2) =
// (30,20). In SideBySideStretched each 20x10 quadrant grows to 50x30, so (99,45) lies in yellow,
// while (100,45) starts the next monitor's blue. In StackedTiled the second monitor restarts its
// tiles at y 25: (0,30) is 5 rows in and red, (0,44) is 19 rows in and blue.
INSTANTIATE_TEST_SUITE_P(
    Layouts, PaintMonitorImagesTest,
    ::testing::Values(
        // Two 100 x 60 monitors: a centred copy in each (at 30..70, 20..40),
        // background at the seam.
        PaintCase{"SideBySideCentred",
                  {200, 60},
                  {{0, 0, 100, 60}, {100, 0, 100, 60}},
                  0,
                  {{30, 20, kRed},
                   {69, 39, kYellow},
                   {130, 20, kRed},
                   {169, 39, kYellow},
                   {99, 30, kGrey},
                   {100, 30, kGrey},
                   {29, 20, kGrey},
                   {170, 39, kGrey}}},
        // Stretched: each monitor holds the four quadrants whole.
        PaintCase{"SideBySideStretched",
                  {200, 60},
                  {{0, 0, 100, 60}, {100, 0, 100, 60}},
                  2,
                  {{1, 1, kRed},
                   {98, 1, kGreen},
                   {1, 58, kBlue},
                   {98, 58, kYellow},
                   {101, 1, kRed},
                   {198, 58, kYellow},
                   {99, 45, kYellow},
                   {100, 45, kBlue}}},
        // Tiled: the tiles start at each monitor's top-left corner.
        PaintCase{"StackedTiled",
                  {50, 50},
                  {{0, 0, 50, 25}, {0, 25, 50, 25}},
                  1,
                  {{0, 0, kRed},
                   {40, 0, kRed},
                   {0, 20, kRed},
                   {0, 25, kRed},
                   {0, 30, kRed},
                   {0, 44, kBlue},
                   {19, 35, kBlue}}},
        // Different sizes, painted in place: centred in each.
        PaintCase{"DifferentSizesCentred",
                  {180, 60},
                  {{0, 0, 100, 60}, {100, 0, 80, 40}},
                  0,
                  {{30, 20, kRed},
                   {120, 10, kRed},
                   {159, 29, kYellow},
                   {119, 10, kGrey},
                   {140, 50, kGrey}}},
        // The gap between monitors and the area below a short one: background.
        PaintCase{"GapIsBackground",
                  {240, 60},
                  {{0, 0, 100, 60}, {140, 0, 100, 40}},
                  2,
                  {{120, 30, kGrey},
                   {200, 50, kGrey},
                   {139, 0, kGrey},
                   {140, 0, kRed},
                   {239, 39, kYellow}}},
        // Overlapping: the last (primary) one is whole on top.
        PaintCase{"OverlapLastOnTop",
                  {150, 60},
                  {{50, 0, 100, 60}, {0, 0, 100, 60}},
                  2,
                  {{98, 58, kYellow}, {52, 1, kGreen}, {148, 58, kYellow}, {101, 1, kGreen}}},
        // A monitor reaching past the screen (a huge one, as a hand-made
        // layout may give): what lies on the screen is its monitor.
        PaintCase{"PartlyOffScreenClipped",
                  {100, 60},
                  {{0, 0, 30000, 30000}},
                  0,
                  {{30, 20, kRed}, {69, 39, kYellow}, {29, 20, kGrey}}},
        // Two of the same size, one of them partly off: the clipped part is
        // a monitor of its own size (centred at 105..144).
        PaintCase{"SameSizeOnePartlyOff",
                  {150, 60},
                  {{0, 0, 100, 60}, {100, 0, 100, 60}},
                  0,
                  {{30, 20, kRed},
                   {105, 20, kRed},
                   {144, 39, kYellow},
                   {104, 20, kGrey},
                   {100, 30, kGrey}}},
        // Overlapping monitors of one size that are not mirrors: each its
        // own picture, the later on top.
        PaintCase{"OverlapSameSize",
                  {150, 60},
                  {{0, 0, 100, 60}, {50, 0, 100, 60}},
                  0,
                  {{30, 20, kRed}, {80, 20, kRed}, {119, 39, kYellow}, {79, 20, kGrey}}}),
    [](const auto& test) { return std::string(test.param.name); });

// With a single placement covering the whole screen, painting per monitor must give exactly the
// single-screen image of PaintDesktopImage for each manner. The same screen image is reused across
// the three manners, so each comparison also relies on the call repainting every pixel.
TEST(PaintMonitorImages, OneMonitorOverTheScreenIsTheOneScreenPicture) {
    QImage screen(120, 80, QImage::Format_RGB32), expected(120, 80, QImage::Format_RGB32);
    for (std::uint8_t manner : {0, 1, 2}) {
        PaintMonitorImages(screen, {{0, 0, 120, 80}}, Quadrants(), manner, kGrey);
        PaintDesktopImage(expected, Quadrants(), manner, kGrey);
        EXPECT_EQ(screen, expected) << int(manner);
    }
}

}  // namespace
}  // namespace papyra
