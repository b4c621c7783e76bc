#pragma once

class QWidget;

namespace papyra {

// The look of the suite's dialogs: Arial 8 point, a client area of the design
// size the user cannot resize, only the system menu and close box, placed in
// the middle of the screen when shown.
void SetDialogFont(QWidget* form);
void FixDialogSize(QWidget* dialog, int clientWidth, int clientHeight);
void CentreOnScreen(QWidget* form);

}  // namespace papyra
