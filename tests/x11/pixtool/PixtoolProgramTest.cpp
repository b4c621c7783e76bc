// The editor as a user meets it, started under the test's Xvfb.
#include <gtest/gtest.h>
#include <signal.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>
#include <functional>

#include "tests/x11/WaitUntil.h"

namespace {

using papyra::WaitUntil;

constexpr int kGuardMs = 60000;  // only against a hang; a loaded machine can be slow

QString Xdotool(const QStringList& arguments) {
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    if (!process.waitForFinished(kGuardMs)) {
        process.kill();
        process.waitForFinished();
    }
    return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
}

// A termination request while the box about the file given on the command
// line is open ends the program in order, as at any other time.
TEST(PixtoolProgram, TerminationSignalsEndTheStartUpErrorBox) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", root.path());
    environment.insert("QT_QPA_PLATFORM", "xcb");
    environment.remove("WAYLAND_DISPLAY");
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        QProcess pixtool;
        pixtool.setProcessEnvironment(environment);
        pixtool.start(QStringLiteral(PAPYRA_PIXTOOL), {root.path() + "/missing.jpg"});
        ASSERT_TRUE(pixtool.waitForStarted());
        // Box 3: "It is an invalid JPEG file."
        ASSERT_TRUE(WaitUntil([&] {
            return !Xdotool({"search", "--onlyvisible", "--name", "^Error$"}).isEmpty() ||
                   pixtool.waitForFinished(0);
        }));
        ASSERT_EQ(pixtool.state(), QProcess::Running) << "ended before its box";
        ::kill(static_cast<pid_t>(pixtool.processId()), signal);
        const bool ended = pixtool.waitForFinished(kGuardMs);
        if (!ended) {
            pixtool.kill();
            pixtool.waitForFinished();
        }
        ASSERT_TRUE(ended) << "pixtool went on with its box open";
        EXPECT_EQ(pixtool.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(pixtool.exitCode(), 0);
        EXPECT_TRUE(WaitUntil([] {
            return Xdotool({"search", "--onlyvisible", "--name", "^Error$"}).isEmpty();
        }));
    }
}

}  // namespace
