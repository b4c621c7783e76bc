#pragma once

#include <QSize>

namespace papyra {

// The size a preview box shows a picture at within its bounds: "Keep aspect"
// alone shrinks a picture that does not fit, keeping its proportions; "Stretch"
// alone fills the bounds; both together fit the picture to the bounds, larger or
// smaller, without distortion; neither shows it at its own size (centred, clipped).
QSize PreviewSize(QSize picture, QSize bounds, bool keepAspect, bool stretch);

}  // namespace papyra
