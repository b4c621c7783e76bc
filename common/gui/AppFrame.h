#pragma once

#include <QObject>
#include <QString>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

class QSocketNotifier;

namespace papyra {

// The first statement of main() of every program: termination signals are
// caught from here on, so one that arrives while the program starts up still
// leads to the orderly exit once the frame exists.
void PrepareAppFrame();

// What every program of the suite needs around its windows, constructed right
// after the QApplication:
// - an exception that escapes an event handler (no command caught it) shows
//   its text in a box, and the program goes on;
// - SIGTERM, SIGINT, SIGHUP and the desktop session's end run orderlyExit,
//   once, on the UI thread;
// - the session manager is told never to restart the program: autostart
//   starts it, and a restored copy would be a second one;
// - the dialog font becomes the application's (UseDialogFontEverywhere), so
//   that no window of the program goes without it.
class AppFrame : public QObject {
  public:
    // errorCaption titles the error box; empty: the application's name.
    explicit AppFrame(std::function<void()> orderlyExit, QString errorCaption = {});
    ~AppFrame() override;
    AppFrame(const AppFrame&) = delete;
    AppFrame& operator=(const AppFrame&) = delete;

    // Whether orderlyExit has run.
    bool exitRequested() const { return mExitRun; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void runOrderlyExit();

    std::function<void()> mOrderlyExit;
    bool mExitRun = false;
    std::unique_ptr<QSocketNotifier> mSignalNotifier;
};

// Ends every open box and dialog as if cancelled, so that the commands that
// opened them run to their end; for an exit that must not wait on the user.
void CloseOpenDialogs();

// The box of the application's error handler: the error's text, application
// modal, titled caption (empty: the frame's caption). Commands that catch an
// error only to report it as unexpected call it too.
void ShowUnhandledError(const std::exception& error, const QString& caption = {});

// Runs a command of a window; an error it does not catch shows its text in the
// error box titled caption (empty: the frame's caption), and the program goes on.
template <typename Command>
void RunCommand(Command&& command, const QString& caption = {}) {
    try {
        std::forward<Command>(command)();
    } catch (const std::exception& error) {
        ShowUnhandledError(error, caption);
    }
}

}  // namespace papyra
