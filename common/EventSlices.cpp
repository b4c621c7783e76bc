#include "common/EventSlices.h"

#include <utility>

namespace papyra {

EventSlices::EventSlices(std::function<void()> processEvents, std::chrono::milliseconds slice,
                         std::function<Clock::time_point()> now)
    : mProcessEvents(std::move(processEvents)), mSlice(slice), mNow(std::move(now)) {}

void EventSlices::poll() {
    if (!mProcessEvents) return;
    if (mStarted && mNow() - mLast < mSlice) return;
    mStarted = true;
    mProcessEvents();
    // The slice counts the loop's own work, not the time the events took.
    mLast = mNow();
}

}  // namespace papyra
