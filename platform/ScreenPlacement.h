#pragma once

#include <QImage>
#include <QRect>
#include <QSize>
#include <vector>

namespace papyra {

// Where a picture lands on a screen for the two manners that scale it keeping
// its aspect: the part of the picture shown (`source`, in picture pixels) and
// the screen rectangle it is scaled into (`target`). Pure integer geometry.
struct ScreenPlacement {
    QRect source;
    QRect target;
    friend bool operator==(const ScreenPlacement&, const ScreenPlacement&) = default;
};

// Zoomed: the whole screen is covered; the picture's overflow in one direction
// is cut off evenly on both sides (an odd pixel more on the right or bottom).
ScreenPlacement ZoomedPlacement(QSize picture, QSize screen);
// Fitted: the whole picture is shown as large as the screen allows, centred;
// the screen's rest (bars on two opposite sides) shows the background.
ScreenPlacement FittedPlacement(QSize picture, QSize screen);
// The parts of the screen outside `target`: none, or the two bars of a
// fitted picture (left and right, or top and bottom).
std::vector<QRect> BarRects(QSize screen, const QRect& target);

// Paints the zoomed (`fitted` false) or fitted picture over the whole of
// `screen`, bars in `background`. The scaling is the one the stretched manner
// uses, so the same input gives the same pixels. A null or empty picture
// gives the plain background.
void PaintScaledPicture(QImage& screen, const QImage& picture, bool fitted, QRgb background);

}  // namespace papyra
