#pragma once

#include <QString>
#include <string>

class QWidget;

namespace papyra {

// The editor's forms: Arial 8 point, a client area of the design size that
// the user cannot resize (dialogs), placed in the middle of the screen.
void SetFormFont(QWidget* form);
void FixDialogSize(QWidget* dialog, int clientWidth, int clientHeight);
void CentreOnScreen(QWidget* form);

// Beeps and shows the editor's box of `code` (see EditorMessageOf); returns
// the button pressed, or 0 without a box for an unknown code.
int ShowEditorMessage(int code, const std::string& argument = {});

// A picture of the editor's artwork (":/pixmend/NAME.svg").
QString ArtworkPath(const char* name);

}  // namespace papyra
