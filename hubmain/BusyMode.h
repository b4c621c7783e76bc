#pragma once

#include "common/BusyHooks.h"

class QProgressBar;
class QStatusBar;
class QWidget;

namespace papyra::hub {

// The window's busy mode during a long command: the window disabled, the wait
// cursor, and the progress bar over the status bar. A close asked for while
// busy waits for the command's end.
class BusyMode {
  public:
    BusyMode(QWidget& window, QStatusBar& statusBar, QProgressBar& progressBar);

    BusyHooks hooks();
    bool busy() const { return mBusy; }
    void closeWhenIdle() { mCloseWhenIdle = true; }

  private:
    QWidget& mWindow;
    QStatusBar& mStatusBar;
    QProgressBar& mProgressBar;
    bool mBusy = false;
    bool mCloseWhenIdle = false;
};

}  // namespace papyra::hub
