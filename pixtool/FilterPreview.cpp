#include "pixtool/FilterPreview.h"

#include "effects/EffectTable.h"
#include "pixtool/PreviewContinuation.h"

namespace papyra {

FilterPreview::FilterPreview(TProEffectImage& image, int effectNumber,
                             std::function<void()> schedule)
    : mImage(image),
      mEffectNumber(effectNumber),
      mSchedule(std::move(schedule)),
      mSaved(image.picture()) {}

void FilterPreview::apply(int position) {
    mPending = false;
    mShownPosition = 0;  // unknown until the step succeeds
    ApplyEffect(mEffectNumber, position, mImage, mSaved);
    mShownPosition = position;
}

void FilterPreview::preview(int position) {
    mPending = false;
    const int shown = mShownPosition;
    mShownPosition = 0;
    try {
        if (!ContinuePreview(mEffectNumber, shown, position, mImage)) {
            apply(position);
            return;
        }
    } catch (...) {
        mImage.picture() = mSaved;  // as ApplyEffect leaves it after a failure
        mImage.notifyChanged();
        throw;
    }
    mShownPosition = position;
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
        this->preview(position);
    } else {
        mPending = false;
        mShownPosition = 0;
        mImage.picture() = mSaved;
        mImage.notifyChanged();
    }
}

void FilterPreview::accept(int position) {
    apply(position);
}

void FilterPreview::runPending() {
    mScheduled = false;
    if (mPending) preview(mPendingPosition);
}

}  // namespace papyra
