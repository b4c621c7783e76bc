#pragma once

#include <QFont>

class QLabel;
class QString;
class QWidget;

namespace papyra {

// The look of the suite's dialogs: Arial 8 point, a client area of the design
// size the user cannot resize, only the system menu and close box, placed in
// the middle of the screen when shown.
QFont DialogFont();
// Makes the dialog font the application's, so that every window and dialog
// created afterwards (and every one without a font of its own) has it. The
// application frame does this at the start of every program.
void UseDialogFontEverywhere();
void SetDialogFont(QWidget* form);
// The width of a status bar panel: its design width, or more when its longest
// text would not fit in it.
int StatusPanelWidth(const QLabel* panel, int designWidth, const QString& longestText);
void FixDialogSize(QWidget* dialog, int clientWidth, int clientHeight);
void CentreOnScreen(QWidget* form);

}  // namespace papyra
