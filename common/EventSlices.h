#pragma once

#include <chrono>
#include <functional>

namespace papyra {

// How often a long loop lets the window repaint and answer: often enough to
// feel live, seldom enough that 100,000 steps do not run the event loop
// 100,000 times.
inline constexpr std::chrono::milliseconds kBusySlice{20};

// Runs processEvents at most once per slice of time: polled before each step
// of a long loop, it runs the events on the first poll and then on the first
// poll after a slice has passed since the last run. `now` is the clock (tests
// hand in their own).
class EventSlices {
  public:
    using Clock = std::chrono::steady_clock;

    explicit EventSlices(std::function<void()> processEvents,
                         std::chrono::milliseconds slice = kBusySlice,
                         std::function<Clock::time_point()> now = &Clock::now);

    // At the start of a loop: its first poll runs the events at once.
    void restart() { mStarted = false; }
    // Before each step of the loop.
    void poll();

  private:
    std::function<void()> mProcessEvents;
    std::chrono::milliseconds mSlice;
    std::function<Clock::time_point()> mNow;
    bool mStarted = false;
    Clock::time_point mLast{};
};

}  // namespace papyra
