/*
 * Keeps the picture tied to the saved copy: each preview and the apply first put the saved pixels
 * back, then add the offsets, so offsets never stack on an earlier preview.
 */
#include "pixtool/RgbPreview.h"

#include "effects/EditorImage.h"

namespace papyra::editor {

void RgbPreview::restore() {
    mImage.picture() = mSaved;
}

void RgbPreview::offsetsChanged(RgbOffsets offsets, bool preview) {
    if (preview) apply(offsets);
}

void RgbPreview::previewToggled(bool preview, RgbOffsets offsets) {
    if (preview) {
        apply(offsets);
    } else {
        restore();
        mImage.notifyChanged();
    }
}

void RgbPreview::apply(RgbOffsets offsets) {
    restore();
    AdjustRGB(offsets.red, offsets.green, offsets.blue, mImage.picture());
    mImage.notifyChanged();
}

}  // namespace papyra::editor
