#include "pixtool/FilterPreview.h"

#include "effects/EffectTable.h"
#include "pixtool/PreviewContinuation.h"

namespace papyra {

FilterPreview::FilterPreview(TProEffectImage& image, int effectNumber,
                             std::function<void()> schedule, std::unique_ptr<PreviewWorker> worker)
    : mImage(image),
      mEffectNumber(effectNumber),
      mSchedule(std::move(schedule)),
      mSaved(image.picture()),
      mWorker(worker ? std::move(worker) : std::make_unique<InlinePreviewWorker>()) {}

FilterPreview::~FilterPreview() {
    abandon();
}

Bitmap FilterPreview::takeSavedBitmap() {
    abandon();
    return std::move(mSaved);
}

void FilterPreview::compute(int position, const std::atomic<bool>& cancel, Result& result) {
    result.position = position;
    try {
        const bool stepwise = PreviewContinues(mEffectNumber);
        // Noise draws new numbers for every preview: only a repeated filter
        // continues the worker's picture, and only to the right.
        if (!stepwise || mWorkPosition < 1 || position < mWorkPosition) {
            mWorkPosition = 0;
            ApplyEffect(mEffectNumber, stepwise ? 1 : position, mWork, mSaved);
            mWorkPosition = stepwise ? 1 : position;
        }
        while (mWorkPosition < position) {
            if (cancel) {
                result.cancelled = true;
                return;
            }
            const int next = mWorkPosition + 1;
            mWorkPosition = 0;
            ContinuePreview(mEffectNumber, next - 1, next, mWork);
            mWorkPosition = next;
        }
        result.picture = mWork.picture();
    } catch (...) {
        result.error = std::current_exception();
    }
}

void FilterPreview::show(Result& result) {
    if (result.error) {
        // As ApplyEffect leaves it after a failure.
        mImage.picture() = mSaved;
        mImage.notifyChanged();
        std::rethrow_exception(result.error);
    }
    mImage.picture() = std::move(result.picture);
    mImage.notifyChanged();
}

void FilterPreview::finished(int ticket, Result& result) {
    if (!mRunning || ticket != mTicket) return;  // abandoned
    mRunning = false;
    std::exception_ptr failure;
    if (!*mCancel && !result.cancelled) {
        try {
            show(result);
        } catch (...) {
            failure = std::current_exception();
        }
    }
    // The worker computes the next position while this one paints.
    if (mPending) runPending();
    if (failure) std::rethrow_exception(failure);
}

void FilterPreview::runPending() {
    mScheduled = false;
    if (!mPending || mRunning) return;
    mPending = false;
    mRunning = true;
    mRunningPosition = mPendingPosition;
    const int ticket = ++mTicket;
    auto cancel = std::make_shared<std::atomic<bool>>(false);
    mCancel = cancel;
    auto result = std::make_shared<Result>();
    mWorker->start([this, position = mRunningPosition, cancel,
                    result] { compute(position, *cancel, *result); },
                   [this, ticket, result] { finished(ticket, *result); });
}

void FilterPreview::cancelRunning() {
    if (mRunning) *mCancel = true;
}

void FilterPreview::abandon() {
    mPending = false;
    if (!mRunning) return;
    cancelRunning();
    mWorker->wait();
    mRunning = false;
    ++mTicket;
}

void FilterPreview::shown(int position) {
    abandon();
    ApplyEffect(mEffectNumber, position, mImage, mSaved);
}

void FilterPreview::positionChanged(int position, bool preview) {
    if (!preview) return;
    mPendingPosition = position;
    mPending = true;
    if (!mDragging) cancelRunning();
    if (!mScheduled) {
        mScheduled = true;
        mSchedule();
    }
}

void FilterPreview::setDragging(bool dragging) {
    mDragging = dragging;
    // Released: what runs now is older than the position the slider stays at.
    if (!dragging && mPending) cancelRunning();
}

void FilterPreview::previewToggled(bool preview, int position) {
    abandon();
    if (!preview) {
        mImage.picture() = mSaved;
        mImage.notifyChanged();
        return;
    }
    Result result;
    const std::atomic<bool> never{false};
    compute(position, never, result);
    show(result);
}

void FilterPreview::accept(int position) {
    abandon();
    ApplyEffect(mEffectNumber, position, mImage, mSaved);
}

}  // namespace papyra
