#pragma once

#include <QSize>
#include <functional>
#include <memory>
#include <vector>

#include "platform/MonitorLayout.h"

namespace papyra {

// The monitors of the first X11 screen: the RandR 1.5 monitors where the
// server has them, else the active CRTCs (named after their first output),
// else the whole screen as one monitor named "screen". Throws PapyraError
// without an X11 display.
struct ScreenMonitors {
    QSize screen;
    std::vector<Monitor> monitors;
    friend bool operator==(const ScreenMonitors&, const ScreenMonitors&) = default;
};
ScreenMonitors ListMonitors();

// Calls `changed` (on the calling thread's Qt event loop) when the screen's
// size or its monitors change: RandR screen, CRTC and output changes and the
// root window's configuration, re-read after a short settling delay so that
// one rearrangement gives one call; a layout equal to the last one seen gives
// none. Without an X11 display it never calls. Needs a QCoreApplication.
class MonitorWatcher {
  public:
    explicit MonitorWatcher(std::function<void()> changed);
    ~MonitorWatcher();
    MonitorWatcher(const MonitorWatcher&) = delete;
    MonitorWatcher& operator=(const MonitorWatcher&) = delete;

  private:
    struct Impl;
    std::unique_ptr<Impl> mImpl;
};

}  // namespace papyra
