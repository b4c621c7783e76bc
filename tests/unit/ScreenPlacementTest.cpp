// Where zoomed and fitted pictures land on screens of every common shape, and
// the pixels they give.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "platform/ScreenPlacement.h"

namespace papyra {
namespace {

struct PlacementCase {
    const char* name;
    QSize picture;
    QSize screen;
    QRect zoomSource;  // the part of the picture a zoomed screen shows
    QRect fitTarget;   // where a fitted picture lands on the screen
};

// 3:2 landscape, 2:3 portrait and square pictures on 4:3, 16:9, 21:9 (64:27)
// and portrait screens; sizes rounded to the nearest pixel, the odd pixel of
// a centring on the right or bottom.
const PlacementCase kCases[] = {
    {"landscape on 4:3", {3000, 2000}, {1024, 768}, {166, 0, 2667, 2000}, {0, 42, 1024, 683}},
    {"landscape on 16:9", {3000, 2000}, {1920, 1080}, {0, 156, 3000, 1688}, {150, 0, 1620, 1080}},
    {"landscape on 21:9", {3000, 2000}, {2560, 1080}, {0, 367, 3000, 1266}, {470, 0, 1620, 1080}},
    {"landscape on portrait",
     {3000, 2000},
     {1080, 1920},
     {937, 0, 1125, 2000},
     {0, 600, 1080, 720}},
    {"portrait on 4:3", {1000, 1500}, {1024, 768}, {0, 375, 1000, 750}, {256, 0, 512, 768}},
    {"portrait on 16:9", {1000, 1500}, {1920, 1080}, {0, 468, 1000, 563}, {600, 0, 720, 1080}},
    {"portrait on 21:9", {1000, 1500}, {2560, 1080}, {0, 539, 1000, 422}, {920, 0, 720, 1080}},
    {"portrait on portrait", {1000, 1500}, {1080, 1920}, {78, 0, 844, 1500}, {0, 150, 1080, 1620}},
    {"square on 4:3", {1200, 1200}, {1024, 768}, {0, 150, 1200, 900}, {128, 0, 768, 768}},
    {"square on 16:9", {1200, 1200}, {1920, 1080}, {0, 262, 1200, 675}, {420, 0, 1080, 1080}},
    {"square on 21:9", {1200, 1200}, {2560, 1080}, {0, 347, 1200, 506}, {740, 0, 1080, 1080}},
    {"square on portrait", {1200, 1200}, {1080, 1920}, {262, 0, 675, 1200}, {0, 420, 1080, 1080}},
    // The screen's own shape: nothing cut, no bars.
    {"16:9 on 16:9", {3840, 2160}, {1920, 1080}, {0, 0, 3840, 2160}, {0, 0, 1920, 1080}},
    // A sliver keeps at least one pixel either way.
    {"sliver on 16:9", {1, 1000}, {1920, 1080}, {0, 499, 1, 1}, {959, 0, 1, 1080}},
};

TEST(ScreenPlacement, ZoomedCoversTheScreenAndFittedShowsTheWholePicture) {
    for (const PlacementCase& c : kCases) {
        SCOPED_TRACE(c.name);
        const QRect screen(QPoint(0, 0), c.screen);
        EXPECT_EQ(ZoomedPlacement(c.picture, c.screen), (ScreenPlacement{c.zoomSource, screen}));
        EXPECT_EQ(FittedPlacement(c.picture, c.screen),
                  (ScreenPlacement{QRect(QPoint(0, 0), c.picture), c.fitTarget}));
        // The bars and the picture tile the screen exactly.
        long long area = static_cast<long long>(c.fitTarget.width()) * c.fitTarget.height();
        for (const QRect& bar : BarRects(c.screen, c.fitTarget)) {
            EXPECT_TRUE(screen.contains(bar)) << bar.x() << "," << bar.y();
            EXPECT_FALSE(bar.intersects(c.fitTarget));
            area += static_cast<long long>(bar.width()) * bar.height();
        }
        EXPECT_EQ(area, static_cast<long long>(c.screen.width()) * c.screen.height());
    }
}

TEST(ScreenPlacement, NothingToPlaceGivesNothing) {
    EXPECT_EQ(ZoomedPlacement({0, 10}, {1920, 1080}), ScreenPlacement{});
    EXPECT_EQ(FittedPlacement({10, 10}, {0, 0}), ScreenPlacement{});
    EXPECT_TRUE(BarRects({100, 50}, {0, 0, 100, 50}).empty());
    EXPECT_EQ(BarRects({100, 50}, {}), (std::vector<QRect>{QRect(0, 0, 100, 50)}));
}

constexpr QRgb kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kYellow = 0xFFFFFF00,
               kBackground = 0xFF102030;

// 200 x 150 (4:3) in four plain quadrants.
QImage Quadrants() {
    QImage picture(200, 150, QImage::Format_RGB32);
    QPainter painter(&picture);
    painter.fillRect(0, 0, 100, 75, QColor::fromRgb(kRed));
    painter.fillRect(100, 0, 100, 75, QColor::fromRgb(kGreen));
    painter.fillRect(0, 75, 100, 75, QColor::fromRgb(kBlue));
    painter.fillRect(100, 75, 100, 75, QColor::fromRgb(kYellow));
    return picture;
}

QImage Painted(bool fitted, QSize screen) {
    QImage image(screen, QImage::Format_RGB32);
    image.fill(0xFFFFFFFF);
    PaintScaledPicture(image, Quadrants(), fitted, kBackground);
    return image;
}

TEST(ScreenPlacement, ZoomedPixelsReachEveryCornerOfAWideScreen) {
    const QImage screen = Painted(false, {160, 90});
    EXPECT_EQ(screen.pixel(0, 0), kRed);
    EXPECT_EQ(screen.pixel(159, 0), kGreen);
    EXPECT_EQ(screen.pixel(0, 89), kBlue);
    EXPECT_EQ(screen.pixel(159, 89), kYellow);
    // The middles of the edges: the quadrants meet at the centre.
    EXPECT_EQ(screen.pixel(40, 0), kRed);
    EXPECT_EQ(screen.pixel(120, 89), kYellow);
    EXPECT_EQ(screen.pixel(0, 20), kRed);
    EXPECT_EQ(screen.pixel(159, 70), kYellow);
    // Same input, same bytes.
    EXPECT_EQ(screen, Painted(false, {160, 90}));
}

TEST(ScreenPlacement, FittedPixelsLeaveBarsInTheBackground) {
    // 200 x 150 on 160 x 90: 120 x 90 at x 20, bars 20 wide on both sides.
    const QImage screen = Painted(true, {160, 90});
    for (const QPoint p : {QPoint(0, 0), QPoint(19, 89), QPoint(140, 0), QPoint(159, 89)})
        EXPECT_EQ(screen.pixel(p), kBackground) << p.x() << "," << p.y();
    EXPECT_EQ(screen.pixel(20, 0), kRed);
    EXPECT_EQ(screen.pixel(139, 0), kGreen);
    EXPECT_EQ(screen.pixel(20, 89), kBlue);
    EXPECT_EQ(screen.pixel(139, 89), kYellow);
    // A tall screen: bars above and below.
    const QImage tall = Painted(true, {90, 160});
    EXPECT_EQ(tall.pixel(0, 0), kBackground);
    EXPECT_EQ(tall.pixel(89, 159), kBackground);
    const QRect target = FittedPlacement({200, 150}, {90, 160}).target;
    EXPECT_EQ(tall.pixel(target.topLeft()), kRed);
    EXPECT_EQ(tall.pixel(target.bottomRight()), kYellow);
    EXPECT_EQ(tall.pixel(target.left(), target.top() - 1), kBackground);
    EXPECT_EQ(tall.pixel(target.right(), target.bottom() + 1), kBackground);
}

TEST(ScreenPlacement, NoPictureGivesThePlainBackground) {
    QImage screen(40, 30, QImage::Format_RGB32);
    PaintScaledPicture(screen, QImage(), true, kBackground);
    EXPECT_EQ(screen.pixel(0, 0), kBackground);
    EXPECT_EQ(screen.pixel(39, 29), kBackground);
}

}  // namespace
}  // namespace papyra
