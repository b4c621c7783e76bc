#include "common/gui/DialogLook.h"

#include <QFont>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace papyra {

void SetDialogFont(QWidget* form) {
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(8);
    form->setFont(font);
}

void FixDialogSize(QWidget* dialog, int clientWidth, int clientHeight) {
    dialog->setFixedSize(clientWidth, clientHeight);
    dialog->setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
}

void CentreOnScreen(QWidget* form) {
    const QScreen* screen = form->screen() ? form->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) return;
    QRect frame(QPoint(0, 0), form->size());
    frame.moveCenter(screen->availableGeometry().center());
    form->move(frame.topLeft());
}

}  // namespace papyra
