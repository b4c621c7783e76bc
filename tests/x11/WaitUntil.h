#pragma once

#include <QElapsedTimer>
#include <QThread>
#include <functional>

namespace papyra {

// Polls `condition` every 50 ms until it holds; false after `guardMs`, which
// only guards against a hang (a loaded machine can be slow).
inline bool WaitUntil(const std::function<bool()>& condition, int guardMs = 60000) {
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > guardMs) return false;
        QThread::msleep(50);
    }
    return true;
}

}  // namespace papyra
