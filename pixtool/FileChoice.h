#pragma once

#include <string>
#include <vector>

#include "pixtool/EditorHost.h"

namespace papyra::editor {

// One entry of a file dialog's filter list: its description as shown and the
// patterns it matches.
struct FileFilter {
    std::string description;
    std::vector<std::string> patterns;
};

// How a file dialog is set up.
struct FileDialogSetup {
    std::string title;
    std::string defaultSuffix;  // added to a name typed without one
    std::vector<FileFilter> filters;
};

FileDialogSetup OpenDialogSetup();
FileDialogSetup SaveDialogSetup(SaveKind kind);

// The filter as a Qt file dialog takes it: the description with the patterns
// in its parentheses separated by spaces (Qt reads them from there), e.g.
// "Bitmaps (*.bmp)" or "All (*.jpg *.jpeg)".
std::string QtNameFilterOf(const FileFilter& filter);

}  // namespace papyra::editor
