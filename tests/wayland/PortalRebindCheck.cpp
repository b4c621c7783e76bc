// Run on a session bus with the desktop portal and kglobalaccel (Plasma's
// backend): hotkeys bound through PortalHotkeys reach the program when the
// desktop activates them, and a changed hotkey is bound anew in a new portal
// session whose activations arrive while the old session's no longer do.
// Exit status 0 when all held; the failures on standard error.
#include <unistd.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QThread>
#include <cstdio>
#include <functional>

#include "platform/ShortcutCode.h"
#include "platform/freedesktop/PortalHotkeys.h"

using namespace papyra;

namespace {

int gFailures = 0;
int gPressed = 0;

void Fail(const char* what) {
    std::fprintf(stderr, "FAIL: %s\n", what);
    ++gFailures;
}

// Runs the event loop until the condition holds or `seconds` pass.
bool Eventually(const std::function<bool()>& condition, int seconds) {
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > seconds * 1000) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(20);
    }
    return true;
}

QString Component(int session) {
    return QStringLiteral("/component/papyra_%1_%2").arg(::getpid()).arg(session);
}

// What the desktop does when the user presses the keys bound in a session.
bool Invoke(const QString& component) {
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.kde.kglobalaccel"), component,
        QStringLiteral("org.kde.kglobalaccel.Component"), QStringLiteral("invokeShortcut"));
    call << QStringLiteral("change-wallpaper");
    return QDBusConnection::sessionBus().call(call).type() == QDBusMessage::ReplyMessage;
}

bool Holds(const QString& component) {
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.kde.kglobalaccel"), component,
        QStringLiteral("org.kde.kglobalaccel.Component"), QStringLiteral("shortcutNames"));
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call);
    return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty() &&
           reply.arguments().first().toStringList().contains(QStringLiteral("change-wallpaper"));
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (!PortalHotkeys::Available()) {
        Fail("the portal offers no GlobalShortcuts");
        return 1;
    }
    PortalHotkeys hotkeys(
        {{1, {"change-wallpaper", "Change wallpaper"}}},
        [](int identifier) { gPressed += identifier == 1 ? 1 : 100; },
        [](const std::string& reason) {
            std::fprintf(stderr, "portal: %s\n", reason.c_str());
            Fail("the portal refused");
        });
    // Tokens count up per request: a session and its bind take two.
    hotkeys.registerHotkey(1, kShortcutAlt | 'C');
    if (!Eventually([&] { return Holds(Component(1)); }, 40)) Fail("Alt+C was not bound");
    if (!Eventually([&] { return hotkeys.boundIds().contains("change-wallpaper"); }, 10))
        Fail("the portal's answer lists no bound hotkey");
    Invoke(Component(1));
    if (!Eventually([] { return gPressed == 1; }, 10)) Fail("the first session's key did nothing");

    // A changed hotkey: a new session holds it.
    hotkeys.registerHotkey(1, kShortcutControl | 0x74);
    if (!Eventually([&] { return Holds(Component(3)); }, 20)) Fail("Ctrl+F5 was not bound anew");
    if (!Eventually([&] { return hotkeys.boundIds().contains("change-wallpaper"); }, 10))
        Fail("the new session's answer lists no bound hotkey");
    Invoke(Component(1));  // the closed session: nothing reaches the program
    Invoke(Component(3));
    if (!Eventually([] { return gPressed >= 2; }, 10)) Fail("the new session's key did nothing");
    QCoreApplication::processEvents();
    if (gPressed != 2) Fail("the closed session's key still reached the program");

    // The same hotkey again binds nothing new.
    hotkeys.registerHotkey(1, kShortcutControl | 0x74);
    QCoreApplication::processEvents();
    Eventually([] { return false; }, 1);
    if (Holds(Component(5))) Fail("an unchanged hotkey was bound again");

    if (gFailures == 0) std::printf("portal rebinding: all passed\n");
    return gFailures == 0 ? 0 : 1;
}
