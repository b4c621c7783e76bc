/*
 * Keeps the decoded picture of a preview box and refits it into fixed bounds. show decodes a file
 * into mPicture and hides the placeholder. fit scales that kept pixmap to the size PreviewSize
 * picks. clear drops the picture and brings the placeholder back.
 */
#include "common/gui/ImagePreview.h"

#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <exception>

#include "common/Compose.h"
#include "common/PreviewScale.h"
#include "platform/Bitmap.h"
#include "platform/BitmapImage.h"

namespace papyra {

PreviewPicture::PreviewPicture(QLabel* image, QLabel* placeholder, QRect bounds)
    : mImage(image), mPlaceholder(placeholder), mBounds(bounds) {}

void PreviewPicture::show(const std::string& path, PreviewFit fit) {
    try {
        mPicture = QPixmap::fromImage(BitmapToImage(PreviewBitmap(path)));
    } catch (const std::exception&) {
        clear();
        return;
    }
    mPlaceholder->hide();
    this->fit(fit);
}

void PreviewPicture::fit(PreviewFit fit) {
    if (mPicture.isNull()) return;
    const QSize size = PreviewSize(mPicture.size(), mBounds.size(), fit.keepAspect, fit.stretch);
    mImage->setGeometry(mBounds);
    // When the target size equals the decoded size, the kept pixmap is passed as it is, which
    // avoids a smooth rescale that would change nothing.
    mImage->setPixmap(size == mPicture.size()
                          ? mPicture
                          : mPicture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

void PreviewPicture::clear() {
    mPicture = QPixmap();
    mImage->clear();
    mPlaceholder->show();
}

}  // namespace papyra
