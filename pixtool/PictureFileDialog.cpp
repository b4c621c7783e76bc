/*
 * Runs a Qt file dialog set up from a FileDialogSetup, with a picture preview, starting in the
 * folder of a nearby file, and returns the first chosen path.
 */
#include "pixtool/PictureFileDialog.h"

#include <QFileDialog>
#include <QFileInfo>

#include "common/gui/PicturePreview.h"

namespace papyra::editor {

std::optional<std::string> ChoosePictureFile(QWidget* parent, const FileDialogSetup& setup,
                                             bool forSaving, const std::string& nearFile) {
    QFileDialog dialog(parent, QString::fromStdString(setup.title));
    const QFileInfo near(QString::fromStdString(nearFile));
    // Only a non-empty name whose folder exists moves the dialog; otherwise it opens wherever Qt
    // chooses.
    if (!nearFile.empty() && near.dir().exists()) dialog.setDirectory(near.dir());
    AddPicturePreview(dialog);
    dialog.setAcceptMode(forSaving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(forSaving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (forSaving) dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setDefaultSuffix(QString::fromStdString(setup.defaultSuffix));
    QStringList filters;
    for (const FileFilter& filter : setup.filters)
        filters << QString::fromStdString(QtNameFilterOf(filter));
    dialog.setNameFilters(filters);

    // An accepted dialog with no selection counts as cancelled.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().constFirst().toStdString();
}

}  // namespace papyra::editor
