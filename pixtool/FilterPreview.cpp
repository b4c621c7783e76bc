#include "pixtool/FilterPreview.h"

#include <iterator>
#include <utility>

#include "effects/EffectStop.h"
#include "effects/EffectTable.h"
#include "pixtool/PreviewContinuation.h"

namespace papyra::editor {

namespace {

// Every this many steps a repeated filter keeps a copy of its picture, so
// that a move to the left starts from the nearest copy below, not from the
// saved one; as many copies as fit in the budget.
constexpr int kCheckpointSpacing = 10;
constexpr std::size_t kCheckpointBudget = std::size_t{160} << 20;

}  // namespace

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
    // The long effects stop part-way when this preview is superseded.
    const effects::EffectStopScope stopScope(cancel);
    try {
        // Noise draws new numbers for every preview: only a repeated filter
        // continues from a picture computed before.
        if (!PreviewContinues(mEffectNumber)) {
            ApplyEffect(mEffectNumber, position, mWork, mSaved);
            // Nothing continues from this picture: handed over, not copied.
            std::swap(result.picture, mWork.picture());
            return;
        }
        startAtOrBelow(position);
        while (mWorkPosition < position) {
            if (cancel) {
                result.cancelled = true;
                return;
            }
            step();
        }
        result.picture = mWork.picture();
    } catch (const effects::EffectStopped&) {
        mWorkPosition = 0;  // the picture may be part-changed
        result.cancelled = true;
    } catch (...) {
        mWorkPosition = 0;
        result.error = std::current_exception();
    }
}

void FilterPreview::startAtOrBelow(int position) {
    const auto above = mCheckpoints.upper_bound(position);
    const int kept = above == mCheckpoints.begin() ? 0 : std::prev(above)->first;
    if (mWorkPosition >= 1 && mWorkPosition <= position && mWorkPosition >= kept) return;
    mWorkPosition = 0;
    if (kept > 0) {
        mWork.picture() = std::prev(above)->second;
        mWorkPosition = kept;
    } else {
        ApplyEffect(mEffectNumber, 1, mWork, mSaved);
        mWorkPosition = 1;
    }
}

void FilterPreview::step() {
    const int next = mWorkPosition + 1;
    mWorkPosition = 0;
    ContinuePreview(mEffectNumber, next - 1, next, mWork);
    mWorkPosition = next;
    const std::size_t bytes = mWork.picture().byteSize();
    if (next % kCheckpointSpacing == 0 && !mCheckpoints.contains(next) &&
        (mCheckpoints.size() + 1) * bytes <= kCheckpointBudget)
        mCheckpoints.emplace(next, mWork.picture());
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
    const int ticket = ++mTicket;
    auto cancel = std::make_shared<std::atomic<bool>>(false);
    mCancel = cancel;
    auto result = std::make_shared<Result>();
    mWorker->start([this, position = mPendingPosition, cancel,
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
    computeHere(position);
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
    computeHere(position);
}

void FilterPreview::computeHere(int position) {
    abandon();
    Result result;
    const std::atomic<bool> never{false};
    compute(position, never, result);
    show(result);
}

void FilterPreview::accept(int position) {
    abandon();
    ApplyEffect(mEffectNumber, position, mImage, mSaved);
}

}  // namespace papyra::editor
