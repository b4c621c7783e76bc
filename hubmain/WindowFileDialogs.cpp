#include "hubmain/WindowFileDialogs.h"

#include <QInputDialog>

#include "hubmain/LibraryManagerHost.h"
#include "hubmain/TFrmFolder.h"

namespace papyra {

std::string WindowFileDialogs::askNewName(const std::string& defaultAnswer) {
    bool ok = false;
    const QString answer = QInputDialog::getText(
        mOwner, QStringLiteral("Rename a file"),
        QStringLiteral("Enter a new filename:\nDO NOT INCLUDE FILE EXTENSION!"), QLineEdit::Normal,
        QString::fromStdString(defaultAnswer), &ok);
    return ok ? answer.toStdString() : defaultAnswer;
}

std::optional<std::string> WindowFileDialogs::chooseDestinationFolder() {
    return ChooseDestinationFolder(*this, mOwner);
}

int WindowFileDialogs::showMessage(int code, const std::string& argument) {
    return mHost.showMessage(code, argument);
}

}  // namespace papyra
