#pragma once

#include <cstddef>
#include <functional>

namespace papyra {

// Busy mode of a long command over a list, as callbacks so that the core knows
// no widgets. Every hook is optional.
struct BusyHooks {
    std::function<void()> begin;                          // disable the window that owns the list
    std::function<void(std::size_t steps)> showProgress;  // progress maximum, busy cursor
    std::function<void()> processEvents;  // let pending events run, before each step
    std::function<void()> advance;        // one step done
    std::function<void()> end;            // always, also after an error: enable the owner,
                                          // hide and reset the progress, normal cursor
};

// Busy mode for one scope: begun at construction, ended when the scope is
// left, whether the command finished or threw.
class BusyScope {
  public:
    explicit BusyScope(const BusyHooks& hooks) : mHooks(hooks) {
        if (mHooks.begin) mHooks.begin();
    }
    BusyScope(const BusyHooks& hooks, std::size_t steps) : BusyScope(hooks) { showProgress(steps); }
    ~BusyScope() {
        if (mHooks.end) mHooks.end();
    }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

    void showProgress(std::size_t steps) const {
        if (mHooks.showProgress) mHooks.showProgress(steps);
    }
    void beforeStep() const {
        if (mHooks.processEvents) mHooks.processEvents();
    }
    void afterStep() const {
        if (mHooks.advance) mHooks.advance();
    }

  private:
    const BusyHooks& mHooks;
};

}  // namespace papyra
