#pragma once

#include <optional>
#include <string>

#include "effects/EffectTable.h"
#include "effects/TProEffectImage.h"
#include "platform/Bitmap.h"

namespace papyra::editor {

enum class SaveKind { Bitmap, Jpeg };

// How a preview dialog ended: accepted (OK, Apply) or not, and the copy of the
// picture it was opened with, which undoes its preview after a cancel.
struct PreviewDialogResult {
    bool accepted = false;
    Bitmap savedBitmap;
};

// What the editor asks of its window: file choices and the modal dialogs. The
// main window provides the real ones; tests a fake.
class EditorHost {
  public:
    virtual ~EditorHost() = default;

    // The chosen file; nothing when the dialog was cancelled.
    virtual std::optional<std::string> chooseFileToOpen() = 0;
    virtual std::optional<std::string> chooseFileToSave(SaveKind kind) = 0;
    // The filter dialog for one effect, previewing on `image`.
    virtual PreviewDialogResult runFilterDialog(const EffectInfo& effect,
                                                TProEffectImage& image) = 0;
    virtual PreviewDialogResult runRgbDialog(TProEffectImage& image) = 0;
    // The crop dialog crops or restores the picture itself.
    virtual void runCropDialog(TProEffectImage& image) = 0;
};

}  // namespace papyra::editor
