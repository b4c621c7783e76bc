#include "common/gui/AppFrame.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QMessageBox>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QThread>
#include <QWidget>

#include "common/gui/DialogLook.h"
#include "platform/TerminationSignal.h"

namespace papyra {

namespace {

AppFrame* gFrame = nullptr;
QString gErrorCaption;

bool OnUiThread() {
    return QCoreApplication::instance() &&
           QThread::currentThread() == QCoreApplication::instance()->thread();
}

QString ErrorCaption() {
    return gErrorCaption.isEmpty() ? QGuiApplication::applicationDisplayName() : gErrorCaption;
}

void ShowErrorText(const QString& text, const QString& caption = {}) {
    QMessageBox box(QMessageBox::Critical, caption.isEmpty() ? ErrorCaption() : caption, text,
                    QMessageBox::Ok);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

// Takes over the delivery of every event on the UI thread, so that an
// exception an event handler lets escape ends in the error box instead of
// unwinding through Qt. Qt calls this hook before notify(), whatever
// QApplication subclass the program uses.
bool DeliverGuarded(void** data) {
    if (!gFrame || !OnUiThread()) return false;
    auto* receiver = static_cast<QObject*>(data[0]);
    auto* event = static_cast<QEvent*>(data[1]);
    bool& result = *static_cast<bool*>(data[2]);
    try {
        result = QCoreApplication::instance()->notify(receiver, event);
    } catch (const std::exception& error) {
        ShowUnhandledError(error);
        result = true;
    } catch (...) {
        ShowErrorText(QObject::tr("An unknown error occurred."));
        result = true;
    }
    return true;
}

bool AnyWindowShown() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible()) return true;
    }
    return false;
}

}  // namespace

void PrepareAppFrame() {
    CatchTerminationSignals();
}

void CloseOpenDialogs() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<QDialog*>(widget); box && box->isVisible())
            box->done(QDialog::Rejected);
    }
}

void ShowUnhandledError(const std::exception& error, const QString& caption) {
    ShowErrorText(QString::fromUtf8(error.what()), caption);
}

AppFrame::AppFrame(std::function<void()> orderlyExit, QString errorCaption)
    : mOrderlyExit(std::move(orderlyExit)) {
    gFrame = this;
    gErrorCaption = std::move(errorCaption);
    UseDialogFontEverywhere();
    QInternal::registerCallback(QInternal::EventNotifyCallback, DeliverGuarded);

    // Signals caught before the frame existed are waiting in the pipe.
    CatchTerminationSignals();
    if (TerminationSignalFd() >= 0) {
        mSignalNotifier =
            std::make_unique<QSocketNotifier>(TerminationSignalFd(), QSocketNotifier::Read);
        connect(mSignalNotifier.get(), &QSocketNotifier::activated, this, [this] {
            TakeTerminationRequest();
            runOrderlyExit();
        });
    }

    // The session manager asks for the state at every save: the answer is
    // always that we are not to be restarted.
    if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        const auto never = [](QSessionManager& manager) {
            manager.setRestartHint(QSessionManager::RestartNever);
        };
        connect(gui, &QGuiApplication::commitDataRequest, this, never, Qt::DirectConnection);
        connect(gui, &QGuiApplication::saveStateRequest, this, never, Qt::DirectConnection);
    }
    // The session's end reaches the application as a request to quit.
    QCoreApplication::instance()->installEventFilter(this);
}

AppFrame::~AppFrame() {
    if (QCoreApplication::instance()) QCoreApplication::instance()->removeEventFilter(this);
    QInternal::unregisterCallback(QInternal::EventNotifyCallback, DeliverGuarded);
    gFrame = nullptr;
    gErrorCaption.clear();
}

bool AppFrame::eventFilter(QObject* watched, QEvent* event) {
    // A quit that the program started itself comes after its windows closed
    // (or, without quit-on-last-window, after it ran its exit); any other
    // quit is the session ending while the program still runs.
    if (event->type() == QEvent::Quit && watched == QCoreApplication::instance() && !mExitRun &&
        (AnyWindowShown() || !QGuiApplication::quitOnLastWindowClosed()))
        runOrderlyExit();
    return false;
}

void AppFrame::runOrderlyExit() {
    if (mExitRun) return;
    mExitRun = true;
    if (mOrderlyExit) mOrderlyExit();
}

}  // namespace papyra
