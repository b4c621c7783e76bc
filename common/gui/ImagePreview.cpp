#include "common/gui/ImagePreview.h"

#include <QImage>
#include <QLabel>
#include <QPixmap>

#include "common/Compose.h"
#include "platform/Bitmap.h"
#include "platform/BitmapImage.h"

namespace papyra {

void ShowImagePreview(const std::string& imagePath, QLabel* picture, QLabel* placeholder) {
    if (placeholder) placeholder->hide();
    try {
        const Bitmap bitmap = PreviewBitmap(imagePath);
        if (picture) picture->setPixmap(QPixmap::fromImage(BitmapToImage(bitmap)));
    } catch (const std::exception&) {
        if (placeholder) placeholder->show();
        if (picture) picture->clear();
    }
}

}  // namespace papyra
