#include "pixtool/EffectImageView.h"

#include <QPainter>

#include "effects/PictureLayout.h"

namespace papyra {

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
    return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1));
}

QImage EffectImageView::displayImage() {
    const Bitmap& picture = mImage.picture();
    if (picture.empty()) return {};
    if (picture.format() == PixelFormat::Bpp24) {
        mConverted = QImage();
        return QImage(picture.data(), picture.width(), picture.height(),
                      static_cast<qsizetype>(picture.stride()), QImage::Format_BGR888);
    }
    if (mConvertedStale) {
        const Bitmap bgr = picture.toBgr24();
        mConverted = QImage(bgr.data(), bgr.width(), bgr.height(),
                            static_cast<qsizetype>(bgr.stride()), QImage::Format_BGR888)
                         .copy();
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

}  // namespace papyra
