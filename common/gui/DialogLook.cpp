/*
 * Gives the suite's windows one fixed font, a fixed-size dialog frame and a centred place on the
 * screen. It also makes status panels wide enough for their longest text.
 */
#include "common/gui/DialogLook.h"

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace papyra {

QFont DialogFont() {
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(8);
    return font;
}

void UseDialogFontEverywhere() {
    QApplication::setFont(DialogFont());
}

void SetDialogFont(QWidget* form) {
    form->setFont(DialogFont());
}

// Example: frame width 1, margin 0, and a negative indent counted as 0 give a chrome of 2 + 0 + 0
// + 6 = 8. A text 100 pixels wide then needs 108, which beats a design width of 80.
int StatusPanelWidth(const QLabel* panel, int designWidth, const QString& longestText) {
    // The frame on both sides and the label's own margin around the text.
    const int chrome =
        2 * panel->frameWidth() + 2 * panel->margin() + 2 * std::max(0, panel->indent()) + 6;
    return std::max(designWidth, panel->fontMetrics().horizontalAdvance(longestText) + chrome);
}

void FixDialogSize(QWidget* dialog, int clientWidth, int clientHeight) {
    dialog->setFixedSize(clientWidth, clientHeight);
    dialog->setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
}

void CentreOnScreen(QWidget* form) {
    // With no screen at all the form stays where it is. availableGeometry leaves out the area that
    // desktop panels reserve.
    const QScreen* screen = form->screen() ? form->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) return;
    QRect frame(QPoint(0, 0), form->size());
    frame.moveCenter(screen->availableGeometry().center());
    form->move(frame.topLeft());
}

}  // namespace papyra
