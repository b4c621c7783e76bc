/*
 * Builds the hooks a long command calls to run the window in busy mode. begin disables the window
 * and sets the wait cursor, and showProgress puts the progress bar over the status bar. advance
 * counts steps, processEvents lets an EventSlices object move the bar and process events once per
 * slice of time, and end undoes all of this and carries out a close asked for meanwhile. The hooks
 * share one step counter and one slices object through shared pointers, while this object and its
 * widgets must outlive every copy of the hooks.
 */
#include "hubmain/BusyMode.h"

#include <QApplication>
#include <QProgressBar>
#include <QStatusBar>
#include <QTimer>
#include <algorithm>
#include <memory>

#include "common/EventSlices.h"

namespace papyra::hub {

BusyMode::BusyMode(QWidget& window, QStatusBar& statusBar, QProgressBar& progressBar)
    : mWindow(window), mStatusBar(statusBar), mProgressBar(progressBar) {}

BusyHooks BusyMode::hooks() {
    // One counter is shared by begin, advance and the slice callback, so steps counted in the loop
    // reach the bar.
    auto steps = std::make_shared<qint64>(0);
    // The events run once per slice of time, not once per item of the loop.
    auto slices = std::make_shared<EventSlices>([this, steps] {
        // The count is clamped to the bar's maximum, because advance may be called more often than
        // the count given to showProgress.
        mProgressBar.setValue(static_cast<int>(std::min<qint64>(*steps, mProgressBar.maximum())));
        QCoreApplication::processEvents();
    });
    BusyHooks hooks;
    hooks.begin = [this, slices, steps] {
        mBusy = true;
        *steps = 0;
        slices->restart();
        mWindow.setEnabled(false);
        QApplication::setOverrideCursor(Qt::WaitCursor);
    };
    hooks.showProgress = [this](std::size_t count) {
        // Counts above INT32_MAX are cut to fit the bar's int range. A count of 0 still gives the
        // range 0 to 1, which keeps the bar out of Qt's busy-indicator mode that a 0 to 0 range
        // would select.
        const int maximum = static_cast<int>(std::min<std::size_t>(count, INT32_MAX));
        mProgressBar.setRange(0, std::max(maximum, 1));
        mProgressBar.setValue(0);
        mProgressBar.setGeometry(mStatusBar.rect());
        mProgressBar.show();
        mProgressBar.raise();
    };
    hooks.processEvents = [slices] { slices->poll(); };
    hooks.advance = [steps] { ++*steps; };
    hooks.end = [this] {
        mWindow.setEnabled(true);
        mProgressBar.hide();
        mProgressBar.setValue(0);
        QApplication::restoreOverrideCursor();
        mBusy = false;
        // The close is queued with a zero-delay timer, so it runs after the command has returned
        // from end, not inside it.
        if (mCloseWhenIdle) QTimer::singleShot(0, &mWindow, &QWidget::close);
    };
    return hooks;
}

}  // namespace papyra::hub
