#pragma once

#include <functional>

#include "effects/TProEffectImage.h"
#include "platform/Bitmap.h"

namespace papyra {

// The filter dialog's behaviour: a saved copy of the picture, from which every
// preview starts and which undoes the preview after a cancel.
//
// Slider moves are coalesced: a move only records the position and asks the
// dialog (once) to call runPending() when its event loop is free, so a drag
// over a large picture computes the newest position instead of every one it
// passed. OK computes the final position itself from the saved copy,
// whatever is pending. Previews of repeated filters continue from the last
// one when the slider moves right (see ContinuePreview).
class FilterPreview {
  public:
    // `schedule` arranges for runPending() to be called soon.
    FilterPreview(TProEffectImage& image, int effectNumber, std::function<void()> schedule);

    const Bitmap& savedBitmap() const { return mSaved; }
    Bitmap takeSavedBitmap() { return std::move(mSaved); }

    // The dialog shows: the first preview, whatever the check box says.
    void shown(int position);
    // The slider moved; previews only while the check box is ticked.
    void positionChanged(int position, bool preview);
    // The check box was ticked (preview at the position) or cleared (the saved copy).
    void previewToggled(bool preview, int position);
    // OK: the effect at the position, once more; nothing stays pending.
    void accept(int position);
    // Computes the newest requested position, if any.
    void runPending();
    bool pending() const { return mPending; }

  private:
    // The effect at the position from the saved copy, as ApplyEffect computes it.
    void apply(int position);
    // The same picture, continued from the preview shown where that is exact.
    void preview(int position);

    TProEffectImage& mImage;
    int mEffectNumber;
    std::function<void()> mSchedule;
    Bitmap mSaved;
    int mShownPosition = 0;  // the slider value the picture shows; 0 when unknown
    int mPendingPosition = 0;
    bool mPending = false;
    bool mScheduled = false;
};

}  // namespace papyra
