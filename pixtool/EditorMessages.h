#pragma once

#include <optional>
#include <string>

#include "common/gui/MessageCatalogue.h"

namespace papyra::editor {

// The editor's own boxes, by their numbers in its catalogue.
enum class EditorMessage {
    RotateFailed = 0,   // the picture's pixel format cannot be rotated
    InvalidBitmap = 2,  // a ".bmp" file that did not load
    InvalidJpeg = 3,    // any other file that did not load
    SaveFailed = 4,     // argument: the path
    ConfirmSave = 5,    // the warning before Save: Yes/No, No the default
};

// The box of `code`, which beeps as it shows; nothing for a number that is
// not in the catalogue.
std::optional<CatalogueMessage> EditorMessageOf(EditorMessage code, const std::string& arg = {});

}  // namespace papyra::editor
