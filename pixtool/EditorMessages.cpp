/*
 * Maps each of the editor's message codes to the box it shows. The four failures become error
 * boxes with only an OK button, and the save confirmation becomes a Yes/No warning.
 */
#include "pixtool/EditorMessages.h"

#include <utility>

namespace papyra::editor {

namespace {

CatalogueMessage ErrorBox(std::string text) {
    return {"Error", std::move(text), MessageIcon::Error, MessageButtons::Ok, kIdOk, true};
}

}  // namespace

std::optional<CatalogueMessage> EditorMessageOf(EditorMessage code, const std::string& arg) {
    switch (code) {
        case EditorMessage::RotateFailed:
            return ErrorBox("Unknow pixelformat -- unable to rotate the image.");
        case EditorMessage::InvalidBitmap:
            return ErrorBox("It is an invalid Bitmap file.");
        case EditorMessage::InvalidJpeg:
            return ErrorBox("It is an invalid JPEG file.");
        case EditorMessage::SaveFailed:
            // The path comes after \r, the separator that every multi-line text here uses.
            return ErrorBox("Unable to save the image to file:\r" + arg);
        case EditorMessage::ConfirmSave:
            // kIdNo makes No the default button, so confirming without choosing leaves the file
            // unwritten.
            return CatalogueMessage{"Warning",
                                    "You are going to save your image.\r"
                                    "This action is irreversible and the change is permanent.\r"
                                    "Are you sure you want to continue?",
                                    MessageIcon::Warning,
                                    MessageButtons::YesNo,
                                    kIdNo,
                                    true};
    }
    // Reached only by a value that names no enumerator, such as 1 cast to EditorMessage.
    return std::nullopt;
}

}  // namespace papyra::editor
