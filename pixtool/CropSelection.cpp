#include "pixtool/CropSelection.h"

#include "effects/EditorImage.h"
#include "pixtool/FocusFrame.h"

namespace papyra {

void CropSelection::selectionChanged(const EffectRect& rect) {
    if (mDone) return;
    InvertFocusFrame(mImage.picture(), mSelection);
    mSelection = rect;
    InvertFocusFrame(mImage.picture(), mSelection);
    mImage.notifyChanged();
}

bool CropSelection::crop() {
    if (mDone || IsCropRectInverted(mSelection)) return false;
    InvertFocusFrame(mImage.picture(), mSelection);
    try {
        mImage.setPicture(CropPicture(mImage.picture(), mSelection));
    } catch (...) {
        InvertFocusFrame(mImage.picture(), mSelection);
        throw;
    }
    mDone = true;
    return true;
}

void CropSelection::finish() {
    if (mDone) return;
    mDone = true;
    InvertFocusFrame(mImage.picture(), mSelection);
    mImage.notifyChanged();
}

}  // namespace papyra
