#pragma once

#include "effects/TProEffectImage.h"

namespace papyra::editor {

// The crop dialog's behaviour: the selected rectangle, shown on the picture
// as an inverting focus frame while the dialog is open, and the crop itself.
class CropSelection {
  public:
    // `frameUnit`: the frame's thickness and dot size (see InvertFocusFrame),
    // fixed while the frame is shown so that it is removed exactly.
    explicit CropSelection(TProEffectImage& image, int frameUnit = 1)
        : mImage(image), mFrameUnit(frameUnit) {}
    ~CropSelection() { finish(); }
    CropSelection(const CropSelection&) = delete;
    CropSelection& operator=(const CropSelection&) = delete;

    const EffectRect& selection() const { return mSelection; }  // SelRect
    // Moves the frame: the old one is removed, the new one drawn.
    void selectionChanged(const EffectRect& rect);
    // Removes the frame and replaces the picture by the selected part. An
    // inverted rectangle is refused: false, and nothing changes.
    bool crop();
    // The dialog closes: without a crop the frame is removed, leaving the
    // picture as it was. Runs once.
    void finish();

  private:
    TProEffectImage& mImage;
    int mFrameUnit;
    EffectRect mSelection;
    bool mDone = false;
};

}  // namespace papyra::editor
