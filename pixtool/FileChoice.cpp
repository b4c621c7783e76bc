/*
 * Describes the titles, default suffixes and filters of the open and save file dialogs, and turns
 * a filter into the text a Qt dialog takes.
 */
#include "pixtool/FileChoice.h"

namespace papyra::editor {

FileDialogSetup OpenDialogSetup() {
    return {"Open an image file",
            "",
            {{"All (*.jpg;*.jpeg;*.bmp)", {"*.jpg", "*.jpeg", "*.bmp"}},
             {"JPEG Image File (*.jpg; *.jpeg)", {"*.jpg", "*.jpeg"}},
             {"Bitmaps (*.bmp)", {"*.bmp"}}}};
}

FileDialogSetup SaveDialogSetup(SaveKind kind) {
    if (kind == SaveKind::Bitmap)
        return {"Save image file as Bitmap", "bmp", {{"Bitmaps (*.bmp)", {"*.bmp"}}}};
    return {"Save image file as JPEG image",
            "jpg",
            {{"All (*.jpg;*.jpeg)", {"*.jpg", "*.jpeg"}},
             {"JPEG Image File (*.jpg)", {"*.jpg"}},
             {"JPEG Image File (*.jpeg)", {"*.jpeg"}}}};
}

std::string QtNameFilterOf(const FileFilter& filter) {
    // For example, "JPEG Image File (*.jpg; *.jpeg)" keeps "JPEG Image File" and becomes "JPEG
    // Image File (*.jpg *.jpeg)"; a description without " (" is kept whole.
    std::string name = filter.description.substr(0, filter.description.find(" ("));
    std::string patterns;
    for (const std::string& pattern : filter.patterns)
        patterns += (patterns.empty() ? "" : " ") + pattern;
    return name + " (" + patterns + ")";
}

}  // namespace papyra::editor
