#pragma once

class QFileDialog;

namespace papyra {

// Puts a preview of the current picture beside the file list of `dialog`,
// sized so that list and preview both have room. The dialog becomes Qt's own
// (the desktop's native dialog cannot take a widget of ours).
void AddPicturePreview(QFileDialog& dialog);

}  // namespace papyra
