#include "pixtool/FormSupport.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QWidget>

#include "common/gui/ShowMessageOf.h"
#include "pixtool/EditorMessages.h"

namespace papyra {

void SetFormFont(QWidget* form) {
    form->setFont(QFont(QStringLiteral("Arial"), 8));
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

int ShowEditorMessage(int code, const std::string& argument) {
    QApplication::beep();
    const auto message = EditorMessageOf(code, argument);
    return message ? ShowCatalogueBox(*message) : 0;
}

QLabel* AddLabel(QWidget* form, const char* name, const QString& text, int left, int top) {
    auto* label = new QLabel(text, form);
    label->setObjectName(QString::fromLatin1(name));
    label->move(left, top);
    label->adjustSize();
    return label;
}

QString ArtworkPath(const char* name) {
    return QStringLiteral(":/pixmend/%1.svg").arg(QLatin1String(name));
}

}  // namespace papyra
