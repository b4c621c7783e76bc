#include "common/PreviewScale.h"

namespace papyra {

QSize PreviewSize(QSize picture, QSize bounds, bool keepAspect, bool stretch) {
    if (picture.isEmpty() || bounds.isEmpty()) return picture;
    const bool fits = picture.width() <= bounds.width() && picture.height() <= bounds.height();
    if (keepAspect) {
        if (!stretch && fits) return picture;
        // A very long, thin picture keeps at least one pixel across.
        return picture.scaled(bounds, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
    }
    return stretch ? bounds : picture;
}

}  // namespace papyra
