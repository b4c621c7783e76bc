/*
 * Draws the effect image's picture inside the widget. Each change of the picture marks the cached
 * conversion stale and schedules a repaint, and painting fetches a drawable image and scales it
 * into the display rectangle.
 */
#include "pixtool/EffectImageView.h"

#include <QPainter>

#include "effects/PictureLayout.h"
#include "platform/BitmapImage.h"

namespace papyra::editor {

EffectImageView::EffectImageView(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    mImage.setChangeHandler([this] {
        mConvertedStale = true;
        update();
    });
}

QRect EffectImageView::pictureRect() const {
    const Bitmap& picture = mImage.picture();
    const EffectRect r = PictureDisplayRect(picture.width(), picture.height(), width(), height());
    // The display rectangle's right and bottom are exclusive, while QRect's corner points are
    // inclusive, hence the minus one.
    return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1));
}

QImage EffectImageView::displayImage() {
    const Bitmap& picture = mImage.picture();
    if (picture.empty()) return {};
    QImage direct = BitmapAsImage(picture);
    if (!direct.isNull()) {
        mConverted = QImage();
        return direct;
    }
    if (mConvertedStale) {
        // copy() gives the cached image its own pixels, which outlive the temporary converted
        // bitmap.
        mConverted = BitmapAsImage(picture.toBgr24()).copy();
        mConvertedStale = false;
    }
    return mConverted;
}

void EffectImageView::paintEvent(QPaintEvent*) {
    const QImage image = displayImage();
    if (image.isNull()) return;
    QPainter painter(this);
    const QRect target = pictureRect();
    if (target.size() != image.size()) painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, image);
}

}  // namespace papyra::editor
