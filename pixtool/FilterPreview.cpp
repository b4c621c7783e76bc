#include "pixtool/FilterPreview.h"

#include "effects/EffectTable.h"

namespace papyra {

FilterPreview::FilterPreview(TProEffectImage& image, int effectNumber,
                             std::function<void()> schedule)
    : mImage(image),
      mEffectNumber(effectNumber),
      mSchedule(std::move(schedule)),
      mSaved(image.picture()) {}

void FilterPreview::apply(int position) {
    mPending = false;
    ApplyEffect(mEffectNumber, position, mImage, mSaved);
}

void FilterPreview::shown(int position) {
    apply(position);
}

void FilterPreview::positionChanged(int position, bool preview) {
    if (!preview) return;
    mPendingPosition = position;
    mPending = true;
    if (!mScheduled) {
        mScheduled = true;
        mSchedule();
    }
}

void FilterPreview::previewToggled(bool preview, int position) {
    if (preview) {
        apply(position);
    } else {
        mPending = false;
        mImage.picture() = mSaved;
        mImage.notifyChanged();
    }
}

void FilterPreview::accept(int position) {
    apply(position);
}

void FilterPreview::runPending() {
    mScheduled = false;
    if (mPending) apply(mPendingPosition);
}

}  // namespace papyra
