#include "common/gui/ImagePreview.h"

#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <cstdio>

#include "common/Compose.h"
#include "platform/Bitmap.h"
#include "platform/BitmapImage.h"
#include "platform/ImageFile.h"

namespace papyra {

void ShowImagePreview(const std::string& imagePath, QLabel* picture, QLabel* placeholder) {
    if (placeholder) placeholder->hide();
    try {
        MakePreviewBitmap(imagePath);
        const std::string preview = PreviewFilePath();
        Bitmap bitmap;
        LoadImageAsBitmap(preview, bitmap);
        std::remove(preview.c_str());
        if (picture) picture->setPixmap(QPixmap::fromImage(BitmapToImage(bitmap)));
    } catch (const std::exception&) {
        if (placeholder) placeholder->show();
        if (picture) picture->clear();
    }
}

}  // namespace papyra
