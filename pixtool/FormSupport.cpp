/*
 * Helpers for building the editor's forms in code: placing labels sized to their text and naming
 * artwork in the Qt resources.
 */
#include "pixtool/FormSupport.h"

#include <QLabel>
#include <QWidget>

namespace papyra::editor {

QLabel* AddLabel(QWidget* form, const char* name, const QString& text, int left, int top) {
    // The form, as parent, owns and deletes the label.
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
