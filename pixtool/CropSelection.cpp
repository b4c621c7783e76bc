/*
 * Keeps the crop selection drawn on the picture as an inverting frame. Inverting the same
 * rectangle with the same unit again removes it, so each change inverts the old rectangle and then
 * the new one. Once set, mDone stops all further drawing.
 */
#include "pixtool/CropSelection.h"

#include "effects/EditorImage.h"
#include "pixtool/FocusFrame.h"

namespace papyra::editor {

void CropSelection::selectionChanged(const EffectRect& rect) {
    if (mDone) return;
    InvertFocusFrame(mImage.picture(), mSelection, mFrameUnit);
    mSelection = rect;
    InvertFocusFrame(mImage.picture(), mSelection, mFrameUnit);
    mImage.notifyChanged();
}

bool CropSelection::crop() {
    if (mDone || IsCropRectInverted(mSelection)) return false;
    InvertFocusFrame(mImage.picture(), mSelection, mFrameUnit);
    try {
        mImage.setPicture(CropPicture(mImage.picture(), mSelection));
    } catch (...) {
        // The frame is drawn back, so the picture stays as it was shown.
        InvertFocusFrame(mImage.picture(), mSelection, mFrameUnit);
        throw;
    }
    mDone = true;
    return true;
}

void CropSelection::finish() {
    if (mDone) return;
    mDone = true;
    InvertFocusFrame(mImage.picture(), mSelection, mFrameUnit);
    mImage.notifyChanged();
}

}  // namespace papyra::editor
