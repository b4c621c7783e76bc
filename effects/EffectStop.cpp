/*
 * Each scope saves the thread's previous stop request and installs its own; the destructor
 * restores it, so scopes nest.
 */
#include "effects/EffectStop.h"

namespace papyra::effects {

namespace {
thread_local const std::atomic<bool>* tStop = nullptr;
}

EffectStopScope::EffectStopScope(const std::atomic<bool>& stop) : mPrevious(tStop) {
    tStop = &stop;
}

EffectStopScope::~EffectStopScope() {
    tStop = mPrevious;
}

const std::atomic<bool>* CurrentEffectStop() {
    return tStop;
}

}  // namespace papyra::effects
