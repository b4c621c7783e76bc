/*
 * Wraps a coarse QTimer that calls the given tick on each timeout; setPeriod restarts the timer
 * only when the period changes.
 */
#include "traytool/ChangeTimer.h"

namespace papyra {

ChangeTimer::ChangeTimer(std::function<void()> tick) {
    mTimer.setTimerType(Qt::CoarseTimer);
    QObject::connect(&mTimer, &QTimer::timeout, [tick = std::move(tick)] { tick(); });
}

void ChangeTimer::setPeriod(int milliseconds) {
    // A negative period counts as 0, so it stops the timer.
    if (milliseconds < 0) milliseconds = 0;
    if (milliseconds == mPeriod) return;
    mPeriod = milliseconds;
    if (milliseconds == 0)
        mTimer.stop();
    else
        mTimer.start(milliseconds);
}

}  // namespace papyra
