// The application frame, offscreen: the error box for escaped exceptions, the
// orderly exit on termination signals and at the session's end.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QLabel>
#include <QMessageBox>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <csignal>
#include <cstdlib>
#include <stdexcept>

#include "common/gui/AppFrame.h"
#include "common/gui/DialogLook.h"
#include "platform/TerminationSignal.h"

namespace papyra {
namespace {

// Runs the event loop until done() or a guard against a hang runs out.
bool ProcessUntil(const std::function<bool()>& done) {
    QEventLoop loop;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
    guard.start(5000);
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done()) loop.quit();
    });
    poll.start(5);
    loop.exec();
    return done();
}

struct ExitCounter {
    int runs = 0;
    bool onUiThread = false;
    std::function<void()> callback() {
        return [this] {
            ++runs;
            onUiThread = QThread::currentThread() == qApp->thread();
        };
    }
};

// Every window made after the frame has the dialog font, and so do its
// controls: no form has to remember it.
TEST(AppFrame, EveryWindowTakesTheDialogFont) {
    QApplication::setFont(QFont(QStringLiteral("DejaVu Serif"), 14));
    ASSERT_NE(QDialog().font(), DialogFont());
    AppFrame frame([] {});
    QDialog after;
    QLabel inside(&after);
    EXPECT_EQ(after.font(), DialogFont());
    EXPECT_EQ(inside.font(), DialogFont());
}

TEST(AppFrame, AnExceptionEscapingAnEventHandlerShowsItsTextAndTheProgramGoesOn) {
    ExitCounter exits;
    AppFrame frame(exits.callback(), QStringLiteral("Papyra test"));
    QString caption, text;
    QTimer::singleShot(0, [&] {
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            caption = box->windowTitle();
            text = box->text();
            box->button(QMessageBox::Ok)->click();
        });
        throw std::runtime_error("The disk is on fire");
    });
    bool laterEventHandled = false;
    QTimer::singleShot(20, [&] { laterEventHandled = true; });
    // A non-standard exception gets a box of its own.
    QString unknownText;
    QTimer::singleShot(40, [&] {
        QTimer::singleShot(0, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                unknownText = box->text();
                box->button(QMessageBox::Ok)->click();
            }
        });
        throw 42;
    });
    EXPECT_TRUE(ProcessUntil([&] { return laterEventHandled && !unknownText.isEmpty(); }));
    EXPECT_EQ(caption, "Papyra test");
    EXPECT_EQ(text, "The disk is on fire");
    EXPECT_EQ(exits.runs, 0);
}

TEST(AppFrame, EachTerminationSignalRunsTheExitOnceOnTheUiThread) {
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        ExitCounter exits;
        AppFrame frame(exits.callback());
        std::raise(signal);
        std::raise(SIGTERM);  // a second request while the first is handled
        EXPECT_TRUE(ProcessUntil([&] { return exits.runs > 0; }));
        QCoreApplication::processEvents();
        EXPECT_EQ(exits.runs, 1);
        EXPECT_TRUE(exits.onUiThread);
        EXPECT_TRUE(frame.exitRequested());
    }
}

TEST(AppFrame, ASignalBeforeTheFrameExistsRunsTheExitOnceItDoes) {
    std::raise(SIGINT);  // the program is still starting: it must not die
    ExitCounter exits;
    AppFrame frame(exits.callback());
    EXPECT_TRUE(ProcessUntil([&] { return exits.runs > 0; }));
    EXPECT_EQ(exits.runs, 1);
}

TEST(AppFrame, TheSessionsEndRunsTheExitButTheProgramsOwnQuitDoesNot) {
    {
        // The user closes the last window: the program quits by itself.
        ExitCounter exits;
        AppFrame frame(exits.callback());
        QWidget window;
        window.show();
        QTimer::singleShot(0, &window, &QWidget::close);
        QApplication::exec();
        EXPECT_EQ(exits.runs, 0);
    }
    {
        // The session manager ends the session while the window is open.
        ExitCounter exits;
        QWidget window;
        AppFrame frame([&] {
            ++exits.runs;
            window.close();
        });
        window.show();
        QTimer::singleShot(0, [] {
            QEvent quit(QEvent::Quit);
            QCoreApplication::sendEvent(qApp, &quit);
        });
        QApplication::exec();
        EXPECT_EQ(exits.runs, 1);
        EXPECT_FALSE(window.isVisible());
    }
}

}  // namespace
}  // namespace papyra

int main(int argc, char** argv) {
    papyra::PrepareAppFrame();
    if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
