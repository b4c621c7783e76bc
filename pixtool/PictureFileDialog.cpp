#include "pixtool/PictureFileDialog.h"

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
// not a picture the editor reads.
QPixmap PreviewOf(const QString& file) {
    if (!QFileInfo(file).isFile()) return {};
    try {
        Bitmap picture;
        LoadPictureFile(file.toStdString(), picture);
        const Bitmap bgr = picture.toBgr24();
        return QPixmap::fromImage(BitmapAsImage(bgr).scaled(
            kPreviewSize, kPreviewSize, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    } catch (const std::exception&) {
        return {};
    }
}

}  // namespace

std::optional<std::string> ChoosePictureFile(QWidget* parent, const FileDialogSetup& setup,
                                             bool forSaving, const std::string& nearFile) {
    QFileDialog dialog(parent, QString::fromStdString(setup.title));
    dialog.resize(760, 460);  // room for the preview beside the list
    const QFileInfo near(QString::fromStdString(nearFile));
    if (!nearFile.empty() && near.dir().exists()) dialog.setDirectory(near.dir());
    dialog.setOption(QFileDialog::DontUseNativeDialog);  // the preview needs our own layout
    dialog.setAcceptMode(forSaving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(forSaving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (forSaving) dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setDefaultSuffix(QString::fromStdString(setup.defaultSuffix));
    QStringList filters;
    for (const FileFilter& filter : setup.filters)
        filters << QString::fromStdString(QtNameFilterOf(filter));
    dialog.setNameFilters(filters);

    auto* preview = new QLabel(&dialog);
    preview->setObjectName(QStringLiteral("Preview"));
    preview->setFixedSize(kPreviewSize + 8, kPreviewSize + 8);
    preview->setAlignment(Qt::AlignCenter);
    preview->setFrameShape(QFrame::StyledPanel);
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout()))
        grid->addWidget(preview, 1, grid->columnCount(), 1, 1, Qt::AlignTop);
    QObject::connect(&dialog, &QFileDialog::currentChanged, preview,
                     [preview](const QString& file) { preview->setPixmap(PreviewOf(file)); });

    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().constFirst().toStdString();
}

}  // namespace papyra
