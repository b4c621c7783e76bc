/*
 * Presents catalogue messages as Qt message boxes and opens help pages. ShowMessageOf looks a code
 * up with CatalogueMessageOf and hands any result to ShowCatalogueBox. ShowCatalogueBox maps the
 * icon and buttons onto a QMessageBox, runs it modally and translates the pressed button back to
 * kIdOk, kIdYes or kIdNo.
 */
#include "common/gui/ShowMessageOf.h"

#include <QApplication>
#include <QMessageBox>

#include "common/gui/HelpViewer.h"

namespace papyra {

namespace {

QMessageBox::Icon IconOf(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::Error:
            return QMessageBox::Critical;
        case MessageIcon::Question:
            return QMessageBox::Question;
        case MessageIcon::Warning:
            return QMessageBox::Warning;
        case MessageIcon::Information:
            return QMessageBox::Information;
    }
    // Only for an icon value outside the enumerators.
    return QMessageBox::NoIcon;
}

}  // namespace

int ShowMessageOf(int code, const std::string& arg) {
    const auto message = CatalogueMessageOf(code, arg);
    return message ? ShowCatalogueBox(*message) : 0;
}

int ShowCatalogueBox(const CatalogueMessage& message) {
    if (message.beep) QApplication::beep();
    QString text = QString::fromStdString(message.text);
    // Catalogue texts mark line breaks with "\r", while QMessageBox breaks lines on "\n".
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QMessageBox box(IconOf(message.icon), QString::fromStdString(message.caption), text,
                    QMessageBox::NoButton, QApplication::activeWindow());
    box.setWindowModality(Qt::ApplicationModal);
    if (message.buttons == MessageButtons::YesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(message.defaultButton == kIdYes ? QMessageBox::Yes : QMessageBox::No);
        // Escape or closing the window answers No, so a Yes/No box never returns a third value.
        box.setEscapeButton(QMessageBox::No);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
        box.setDefaultButton(QMessageBox::Ok);
    }
    const int pressed = box.exec();
    if (pressed == QMessageBox::Yes) return kIdYes;
    if (pressed == QMessageBox::No) return kIdNo;
    // Every other result of exec counts as kIdOk.
    return kIdOk;
}

void ShowHelpTopic(int topic) {
    HelpViewer::Instance().showPage(QString::fromStdString(HelpFolder() + HelpPageOf(topic)));
}

}  // namespace papyra
