#pragma once

#include <atomic>
#include <stdexcept>

namespace papyra::effects {

// Thrown by a long effect stopped on request part-way. The picture it was
// changing may be left part-changed: stop only effects on a picture that is
// thrown away afterwards (a preview that a newer one supersedes).
class EffectStopped : public std::runtime_error {
  public:
    EffectStopped() : std::runtime_error("effect stopped") {}
};

// While it lives, the long effects run on this thread (Fish eye, Twist and
// Trace) look at `stop` every few rows and throw EffectStopped once it is set.
class EffectStopScope {
  public:
    explicit EffectStopScope(const std::atomic<bool>& stop);
    ~EffectStopScope();
    EffectStopScope(const EffectStopScope&) = delete;
    EffectStopScope& operator=(const EffectStopScope&) = delete;

  private:
    const std::atomic<bool>* mPrevious;
};

// The request of the innermost scope on this thread, nullptr without one.
const std::atomic<bool>* CurrentEffectStop();

inline void ThrowIfStopped(const std::atomic<bool>* stop) {
    if (stop != nullptr && stop->load(std::memory_order_relaxed)) throw EffectStopped();
}

}  // namespace papyra::effects
