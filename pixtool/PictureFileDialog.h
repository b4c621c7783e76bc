#pragma once

#include <optional>
#include <string>

#include "pixtool/FileChoice.h"

class QWidget;

namespace papyra::editor {

// A modal file dialog with a preview of the selected picture beside the list.
// Returns the chosen path; nothing when cancelled. Saving never asks before
// replacing a file. The dialog opens in the folder of `nearFile` when it names one.
std::optional<std::string> ChoosePictureFile(QWidget* parent, const FileDialogSetup& setup,
                                             bool forSaving, const std::string& nearFile);

}  // namespace papyra::editor
