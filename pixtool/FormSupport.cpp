#include "pixtool/FormSupport.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>

#include "common/gui/ShowMessageOf.h"
#include "pixtool/EditorMessages.h"

namespace papyra::editor {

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

}  // namespace papyra::editor
