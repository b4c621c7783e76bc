#pragma once

#include "effects/TProEffectImage.h"
#include "platform/Bitmap.h"

namespace papyra::editor {

// Red, green and blue offsets, each -255..255.
struct RgbOffsets {
    int red = 0;
    int green = 0;
    int blue = 0;
};

// The RGB dialog's behaviour: a saved copy of the picture; every preview is
// the saved copy plus the offsets.
class RgbPreview {
  public:
    explicit RgbPreview(TProEffectImage& image) : mImage(image), mSaved(image.picture()) {}

    const Bitmap& savedBitmap() const { return mSaved; }
    Bitmap takeSavedBitmap() { return std::move(mSaved); }

    // A slider moved; previews only while the check box is ticked.
    void offsetsChanged(RgbOffsets offsets, bool preview);
    // The check box changed: the saved copy, plus the offsets when ticked.
    void previewToggled(bool preview, RgbOffsets offsets);
    // Apply: the saved copy plus the offsets, whatever the check box says.
    void apply(RgbOffsets offsets);

  private:
    void restore();

    TProEffectImage& mImage;
    Bitmap mSaved;
};

}  // namespace papyra::editor
