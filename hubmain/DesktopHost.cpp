/*
 * Implements the library manager's host over real Qt widgets: an application-modal notice box,
 * file dialogs for images and library files, and wallpaper calls handed to the wallpaper core with
 * the services' registry and wallpaper objects. Each kind of dialog opens in the folder last
 * chosen with it. That folder is stored only after an accepted choice and lives in this object
 * only, so each new host starts from the dialogs' default folder.
 */
#include "hubmain/DesktopHost.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

#include "common/Wallpaper.h"
#include "common/WallpaperChoice.h"
#include "common/gui/PicturePreview.h"
#include "platform/MessageNumbers.h"

namespace papyra::hub {

namespace {

// Patterns of both letter cases: file names on Linux keep theirs.
const char* const kPictureFilter =
    "All (*.jpg, *.jpeg, *.bmp) (*.jpg *.jpeg *.bmp *.JPG *.JPEG *.BMP);;"
    "JPEG Image (*.jpg, *.jpeg) (*.jpg *.jpeg *.JPG *.JPEG);;"
    "Bitmaps (*.bmp) (*.bmp *.BMP)";
// The filter offers both letter cases of the extension for the same reason as the picture filter.
const char* const kLibraryFilter = "Wallpaper library files (*.wlf) (*.wlf *.WLF)";

}  // namespace

void DesktopHost::showNotice(const std::string& text) {
    QMessageBox box(QMessageBox::Information, QString::fromLatin1(kHubwiseTitle),
                    QString::fromStdString(text), QMessageBox::Ok, mWindow);
    // Application modality blocks every window of the program while the notice is open, not only
    // the main window.
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

std::vector<std::string> DesktopHost::chooseImageFiles() {
    QFileDialog dialog(mWindow, QStringLiteral("Add one or more image files"), mImageFolder,
                       QString::fromLatin1(kPictureFilter));
    dialog.setObjectName(QStringLiteral("OpenPicDlg"));
    AddPicturePreview(dialog);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // Hiding the filter details leaves only each filter's label, which already lists its
    // extensions.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setSizeGripEnabled(true);
    // A cancelled dialog gives an empty list, and the remembered folder stays as it was.
    if (dialog.exec() != QDialog::Accepted) return {};
    std::vector<std::string> files;
    for (const QString& file : dialog.selectedFiles()) files.push_back(file.toStdString());
    // The next image dialog opens in the folder of the first chosen file.
    if (!files.empty()) mImageFolder = QFileInfo(dialog.selectedFiles().front()).absolutePath();
    return files;
}

std::string DesktopHost::chooseLibraryFile(bool forSaving) {
    QFileDialog dialog(mWindow,
                       forSaving ? QStringLiteral("Save wallpaper library")
                                 : QStringLiteral("Open wallpaper library"),
                       mLibraryFolder, QString::fromLatin1(kLibraryFilter));
    // A name typed without an extension gets .wlf appended.
    dialog.setDefaultSuffix(QStringLiteral("wlf"));
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setSizeGripEnabled(true);
    if (forSaving) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    // Cancelling, or accepting with nothing selected, gives an empty string and keeps the
    // remembered folder.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    const QString file = dialog.selectedFiles().front();
    mLibraryFolder = QFileInfo(file).absolutePath();
    return file.toStdString();
}

void DesktopHost::setWallpaper(const WallpaperChoice& choice,
                               const TInscriptionSettings& inscription) {
    // Both service pointers are dereferenced here, so they must be set before any wallpaper
    // command runs.
    ComposeAndApplyWallpaper(choice, inscription, *mServices.registry, *mServices.wallpaper);
}

void DesktopHost::clearWallpaper() {
    ClearWallpaper(*mServices.wallpaper);
}

}  // namespace papyra::hub
