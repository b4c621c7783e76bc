/*
 * Adds a live picture preview to a Qt file dialog. AddPicturePreview places a framed label in the
 * dialog's grid and connects currentChanged, so that each highlighted entry is decoded by
 * PreviewOf and shrunk into a 160-pixel square. Folders and files that fail to load give a null
 * pixmap, which empties the label.
 */
#include "common/gui/PicturePreview.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QImage>
#include <QLabel>
#include <QPixmap>

#include "platform/Bitmap.h"
#include "platform/BitmapImage.h"
#include "platform/ImageFile.h"

namespace papyra {

namespace {

constexpr int kPreviewSize = 160;

// The picture of a file shrunk into the preview square; null when the file is
// not a picture the suite reads.
QPixmap PreviewOf(const QString& file) {
    // Folders and missing paths are rejected before any decoding, so browsing directories never
    // starts a load.
    if (!QFileInfo(file).isFile()) return {};
    try {
        Bitmap picture;
        LoadPictureFile(file.toStdString(), picture);
        return QPixmap::fromImage(BitmapToImage(picture).scaled(
            kPreviewSize, kPreviewSize, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    } catch (const std::exception&) {
        return {};
    }
}

}  // namespace

void AddPicturePreview(QFileDialog& dialog) {
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.resize(860, 480);
    auto* preview = new QLabel(&dialog);
    preview->setObjectName(QStringLiteral("Preview"));
    // The label is 168 pixels square, 8 more than the largest preview, so a fitted picture never
    // touches the frame.
    preview->setFixedSize(kPreviewSize + 8, kPreviewSize + 8);
    preview->setAlignment(Qt::AlignCenter);
    preview->setFrameShape(QFrame::StyledPanel);
    // Only a grid layout receives the label, in a new rightmost column on row 1. With any other
    // layout the label stays unplaced but still connected.
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout()))
        grid->addWidget(preview, 1, grid->columnCount(), 1, 1, Qt::AlignTop);
    // The label is the connection's context, so the lambda is disconnected when the label is
    // destroyed along with the dialog.
    QObject::connect(&dialog, &QFileDialog::currentChanged, preview,
                     [preview](const QString& file) { preview->setPixmap(PreviewOf(file)); });
}

}  // namespace papyra
