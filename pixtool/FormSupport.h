#pragma once

#include <QString>
#include <exception>
#include <string>

#include "common/gui/AppFrame.h"
#include "common/gui/DialogLook.h"

class QLabel;
class QWidget;

namespace papyra::editor {

// Beeps and shows the editor's box of `code` (see EditorMessageOf); returns
// the button pressed, or 0 without a box for an unknown code.
int ShowEditorMessage(int code, const std::string& argument = {});

// A label at a place of the form, as large as its text.
QLabel* AddLabel(QWidget* form, const char* name, const QString& text, int left, int top);

// A picture of the editor's artwork (":/pixmend/NAME.svg").
QString ArtworkPath(const char* name);

}  // namespace papyra::editor
