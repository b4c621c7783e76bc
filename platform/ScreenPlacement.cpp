/*
 * Computes, in integer arithmetic, which part of a picture is shown and where it lands on a
 * screen, for the zoomed (crop to cover) and fitted (scale to fit, with bars) manners, and paints
 * the result. ZoomedPlacement and FittedPlacement produce a source and a target rectangle.
 * BarRects lists the screen area left outside the target. PaintScaledPicture fills those bars with
 * the background and draws the source scaled into the target. Unusable sizes give an empty
 * placement, which the painter turns into a plain background.
 */
#include "platform/ScreenPlacement.h"

#include <QPainter>
#include <algorithm>
#include <cstdint>

namespace papyra {

namespace {

// a * b / c rounded to the nearest integer, halves up, in 64 bits (sizes up
// to 2^31 multiply without overflow).
int MulDivRound(int a, int b, int c) {
    // Adding c to 2ab before dividing by 2c rounds halves up for positive inputs: a=3, b=5, c=2
    // gives (30+2)/4 = 8 for 7.5.
    const std::int64_t product = static_cast<std::int64_t>(a) * b;
    return static_cast<int>((2 * product + c) / (2 * static_cast<std::int64_t>(c)));
}

bool Usable(QSize size) {
    return size.width() > 0 && size.height() > 0;
}

}  // namespace

ScreenPlacement ZoomedPlacement(QSize picture, QSize screen) {
    // Zero or negative sizes give the default placement, whose empty target makes
    // PaintScaledPicture paint only the background.
    if (!Usable(picture) || !Usable(screen)) return {};
    const int pw = picture.width(), ph = picture.height();
    const int sw = screen.width(), sh = screen.height();
    QRect source(0, 0, pw, ph);
    // Compare the aspects as pw/ph against sw/sh without division.
    const std::int64_t wide = static_cast<std::int64_t>(pw) * sh;
    const std::int64_t tall = static_cast<std::int64_t>(ph) * sw;
    // A picture wider than the screen keeps its full height and shows a screen-shaped width. For
    // 1000x500 on 800x600, the width is round(500*800/600) = 667 and x is (1000-667)/2 = 166,
    // leaving 167 columns cut on the right. The clamp keeps at least one column.
    if (wide > tall) {
        const int width = std::clamp(MulDivRound(ph, sw, sh), 1, pw);
        source = QRect((pw - width) / 2, 0, width, ph);
    } else if (wide < tall) {
        const int height = std::clamp(MulDivRound(pw, sh, sw), 1, ph);
        source = QRect(0, (ph - height) / 2, pw, height);
    }
    // The target of a zoomed placement is always the whole screen.
    return {source, QRect(QPoint(0, 0), screen)};
}

ScreenPlacement FittedPlacement(QSize picture, QSize screen) {
    if (!Usable(picture) || !Usable(screen)) return {};
    const int pw = picture.width(), ph = picture.height();
    const int sw = screen.width(), sh = screen.height();
    QRect target(0, 0, sw, sh);
    const std::int64_t wide = static_cast<std::int64_t>(pw) * sh;
    const std::int64_t tall = static_cast<std::int64_t>(ph) * sw;
    // A wider picture takes the full screen width and shrinks in height. For 1000x500 on 800x600,
    // the height is round(500*800/1000) = 400 at y (600-400)/2 = 100, leaving 100-row bars above
    // and below.
    if (wide > tall) {
        const int height = std::clamp(MulDivRound(ph, sw, pw), 1, sh);
        target = QRect(0, (sh - height) / 2, sw, height);
    } else if (wide < tall) {
        const int width = std::clamp(MulDivRound(pw, sh, ph), 1, sw);
        target = QRect((sw - width) / 2, 0, width, sh);
    }
    // The source of a fitted placement is always the whole picture.
    return {QRect(0, 0, pw, ph), target};
}

std::vector<QRect> BarRects(QSize screen, const QRect& target) {
    std::vector<QRect> bars;
    const QRect whole(QPoint(0, 0), screen);
    // Clipping to the screen first means a target reaching past an edge yields no bar on that
    // side. A target wholly outside leaves the whole screen as one bar.
    const QRect inside = target.intersected(whole);
    if (inside.isEmpty()) {
        if (!whole.isEmpty()) bars.push_back(whole);
        return bars;
    }
    // Top and bottom bars span the full width, while left and right bars cover only the target's
    // rows, so no two bars overlap. QRect::right() and bottom() are the last pixel inside, hence
    // the +1. For example, a screen 800 wide with inside.right() 699 gives a bar from x 700 of
    // width 799-699 = 100.
    if (inside.top() > 0) bars.emplace_back(0, 0, screen.width(), inside.top());
    if (inside.left() > 0) bars.emplace_back(0, inside.top(), inside.left(), inside.height());
    if (inside.right() < whole.right())
        bars.emplace_back(inside.right() + 1, inside.top(), whole.right() - inside.right(),
                          inside.height());
    if (inside.bottom() < whole.bottom())
        bars.emplace_back(0, inside.bottom() + 1, screen.width(), whole.bottom() - inside.bottom());
    return bars;
}

void PaintScaledPicture(QImage& screen, const QImage& picture, bool fitted, QRgb background) {
    const QSize size = screen.size();
    QPainter painter(&screen);
    // Source mode replaces the screen's pixels, alpha included, instead of blending over them.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    // A null picture takes the default placement, so it reaches the background-only branch below.
    const ScreenPlacement placement = picture.isNull() ? ScreenPlacement{}
                                      : fitted         ? FittedPlacement(picture.size(), size)
                                                       : ZoomedPlacement(picture.size(), size);
    if (placement.target.isEmpty()) {
        painter.fillRect(QRect(QPoint(0, 0), size), background);
        return;
    }
    for (const QRect& bar : BarRects(size, placement.target)) painter.fillRect(bar, background);
    // Only a cropped source needs picture.copy; otherwise the picture itself is drawn.
    const QImage shown =
        placement.source == picture.rect() ? picture : picture.copy(placement.source);
    // Drawing unscaled when the sizes already match leaves the pixels untouched. Otherwise the
    // aspect-ignoring smooth scale fills the target exactly, the aspects having been matched above
    // within rounding.
    if (shown.size() == placement.target.size())
        painter.drawImage(placement.target.topLeft(), shown);
    else
        painter.drawImage(
            placement.target.topLeft(),
            shown.scaled(placement.target.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

}  // namespace papyra
