/*
 * Builds the rename box and the folder chooser on the stack and hands each to the injected runner,
 * whose result code alone decides whether the answer is used.
 */
#include "hubmain/WindowFileDialogs.h"

#include <QInputDialog>

#include "hubmain/TFrmFolder.h"

namespace papyra::hub {

std::string WindowFileDialogs::askNewName(const std::string& defaultAnswer) {
    QInputDialog box(mOwner);
    box.setObjectName(QStringLiteral("RenameBox"));
    box.setWindowTitle(QStringLiteral("Rename a file"));
    box.setLabelText(QStringLiteral("Enter a new filename:\nDO NOT INCLUDE FILE EXTENSION!"));
    box.setTextValue(QString::fromStdString(defaultAnswer));
    // A cancelled box returns the default unchanged, so to the caller a cancel looks the same as
    // an unedited name.
    return mRun(box) == QDialog::Accepted ? box.textValue().toStdString() : defaultAnswer;
}

std::optional<std::string> WindowFileDialogs::chooseDestinationFolder() {
    TFrmFolder dialog(mMessages, mOwner);
    if (mRun(dialog) != QDialog::Accepted) return std::nullopt;
    return dialog.folder();
}

}  // namespace papyra::hub
