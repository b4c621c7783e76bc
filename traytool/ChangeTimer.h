#pragma once

#include <QTimer>
#include <functional>

namespace papyra {

// The agent's change timer. Setting the period it already has leaves the
// running countdown alone; another period restarts the countdown; 0 stops it.
class ChangeTimer {
  public:
    explicit ChangeTimer(std::function<void()> tick);

    void setPeriod(int milliseconds);
    int period() const { return mPeriod; }
    bool running() const { return mTimer.isActive(); }
    // Milliseconds to the next tick; -1 when stopped.
    int remaining() const { return mTimer.remainingTime(); }

  private:
    QTimer mTimer;
    int mPeriod = 0;
};

}  // namespace papyra
