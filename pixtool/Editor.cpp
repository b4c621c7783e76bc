/*
 * Backs the image editor's commands with one picture and the path of its file. An empty path means
 * no image is open, and the commands other than open then do nothing. A failed load clears both
 * the picture and the path. Saves write to the current path as a bitmap or as JPEG and report a
 * failure in a message box. Dialogs that return a saved bitmap put it back when they are not
 * accepted.
 */
#include "pixtool/Editor.h"

#include <exception>

#include "common/gui/MessageCatalogue.h"
#include "effects/EditorImage.h"
#include "effects/EffectTable.h"
#include "platform/ImageFile.h"
#include "platform/ImageKind.h"

namespace papyra::editor {

// Strips one pair of surrounding quotes: "a b" gives a b, while a lone quote character (size 1)
// stays as it is.
std::string UnquotedArgument(std::string argument) {
    if (argument.size() >= 2 && argument.front() == '"' && argument.back() == '"')
        return argument.substr(1, argument.size() - 2);
    return argument;
}

void Editor::start(const std::vector<std::string>& arguments) {
    if (arguments.empty()) return;
    const std::string path = UnquotedArgument(arguments.front());
    // An argument of just two quotes becomes empty and loads nothing.
    if (!path.empty()) load(path);
}

void Editor::load(const std::string& path) {
    // The path is set before loading, so a failure below must clear it again.
    mImageFile = path;
    try {
        LoadPictureFile(path, mImage.picture());
        mImage.notifyChanged();
        return;
    } catch (const std::exception&) {
    }
    // The message follows the file's kind: a bitmap gives the bitmap message, and any other kind
    // gives the JPEG one.
    show(ImageKindOf(path) == kImageBitmap ? EditorMessage::InvalidBitmap
                                           : EditorMessage::InvalidJpeg);
    // An empty bitmap replaces whatever the failed load left in the picture.
    mImage.setPicture(Bitmap());
    mImageFile.clear();
}

void Editor::write(SaveKind kind) {
    try {
        if (kind == SaveKind::Bitmap)
            SavePictureAsBitmap(mImage.picture(), mImageFile);
        else
            SavePictureAsJpeg(mImage.picture(), mImageFile);
    } catch (const std::exception&) {
        show(EditorMessage::SaveFailed, mImageFile);
    }
}

int Editor::show(EditorMessage code, const std::string& argument) {
    const auto box = EditorMessageOf(code, argument);
    // Without a box for the code, nothing is shown and 0 is returned.
    return box ? mMessages.showBox(*box) : 0;
}

void Editor::open() {
    if (const auto path = mHost.chooseFileToOpen()) load(*path);
}

void Editor::save() {
    if (mImageFile.empty()) return;
    // Only an explicit yes goes on to write.
    if (show(EditorMessage::ConfirmSave) != kIdYes) return;
    // The format follows the kind of the current path.
    write(ImageKindOf(mImageFile) == kImageBitmap ? SaveKind::Bitmap : SaveKind::Jpeg);
}

void Editor::saveAs(SaveKind kind) {
    if (mImageFile.empty()) return;
    const auto path = mHost.chooseFileToSave(kind);
    if (!path) return;
    // The new name stays even when the write fails.
    mImageFile = *path;
    write(kind);
}

void Editor::reload() {
    if (!mImageFile.empty()) load(mImageFile);
}

void Editor::adjustRgb() {
    if (mImageFile.empty()) return;
    PreviewDialogResult result = mHost.runRgbDialog(mImage);
    // Not accepted means cancelled: the picture from before the dialog is put back.
    if (!result.accepted) mImage.setPicture(std::move(result.savedBitmap));
}

void Editor::crop() {
    if (!mImageFile.empty()) mHost.runCropDialog(mImage);
}

void Editor::flipHorizontally() {
    if (mImageFile.empty()) return;
    FlipHorizontally(mImage.picture());
    mImage.notifyChanged();
}

void Editor::flipVertically() {
    if (mImageFile.empty()) return;
    FlipVertically(mImage.picture());
    mImage.notifyChanged();
}

void Editor::rotate() {
    if (mImageFile.empty()) return;
    try {
        RotateAnticlockwise(mImage.picture());
        mImage.notifyChanged();
    } catch (const std::exception&) {
        show(EditorMessage::RotateFailed);
    }
}

void Editor::applyFilter(std::string_view caption) {
    if (mImageFile.empty()) return;
    const EffectInfo* effect = FindEffectByCaption(caption);
    if (effect == nullptr) return;
    PreviewDialogResult result = mHost.runFilterDialog(*effect, mImage);
    if (!result.accepted) mImage.setPicture(std::move(result.savedBitmap));
}

EditorState Editor::state() const {
    // The first field tells whether an image is open, and the last gives its size.
    if (mImageFile.empty()) return {false, "No image file opened", "Unknown dimension"};
    const Bitmap& picture = mImage.picture();
    return {true, mImageFile,
            std::to_string(picture.width()) + "*" + std::to_string(picture.height())};
}

}  // namespace papyra::editor
