// The agent as a user meets it: the built traytool copied into a program
// folder of its own, started under the test's Xvfb (or with no display at
// all), its boxes answered with key presses, its work seen in its files.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "FakeSessionManager.h"
#include "FakeSystemTray.h"
#include "common/Settings.h"
#include "common/TrayAgentLink.h"
#include "common/services/SystemServices.h"
#include "platform/LocalSocket.h"
#include "platform/MessageNumbers.h"
#include "platform/MessagePeer.h"
#include "tests/x11/ProgramFiles.h"
#include "tests/x11/WaitUntil.h"

namespace papyra {
namespace {

constexpr int kGuardMs = 20000;  // only against a hang; nothing waits this long when it works

class TrayProgramTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(mRoot.isValid());
        const QString root = mRoot.path();
        for (const char* folder : {"prog", "home/.config", "home/.local/share", "run", "pics"})
            QDir(root).mkpath(QString::fromLatin1(folder));
        QFile::setPermissions(root + "/run",
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        mProgram = root.toStdString() + "/prog/";
        ASSERT_TRUE(QFile::copy(QStringLiteral(PAPYRA_TRAYTOOL), root + "/prog/traytool"));
        // Everything this test and its programs touch stays in the temporary folder.
        mEnvironment = QProcessEnvironment::systemEnvironment();
        mEnvironment.insert("HOME", root + "/home");
        mEnvironment.insert("XDG_CONFIG_HOME", root + "/home/.config");
        mEnvironment.insert("XDG_DATA_HOME", root + "/home/.local/share");
        mEnvironment.insert("XDG_RUNTIME_DIR", root + "/run");
        mEnvironment.insert("QT_QPA_PLATFORM", "xcb");
        for (const char* name : {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION",
                                 "DBUS_SESSION_BUS_ADDRESS", "WAYLAND_DISPLAY"})
            mEnvironment.remove(name);
        ::setenv("XDG_RUNTIME_DIR", (root + "/run").toLocal8Bit().constData(), 1);

        for (int i = 0; i < 3; ++i) WriteBitmap(Picture(i), Width(i));
        WriteLibrary(3);
        DefaultSettings(mSettings);
        mSettings.ChangerMode = 1;
    }

    void TearDown() override {
        if (mAgent.state() != QProcess::NotRunning) {
            mAgent.kill();
            mAgent.waitForFinished();
        }
    }

    std::string Picture(int i) const {
        return mRoot.path().toStdString() + "/pics/img" + std::to_string(i) + ".bmp";
    }
    static int Width(int i) { return 8 * (i + 1); }

    void WriteLibrary(int count) {
        std::string text;
        for (int i = 0; i < count; ++i)
            text += "#FN#" + Picture(i) + "#FN##DM#" + std::to_string(Width(i)) +
                    "*4#DM##CL#Truecolor#CL##IN#Auto#IN##DP#Centered#DP#\r\n";
        WriteBytes(mProgram + "libfile.wlf", text);
    }
    void WriteSettings() { SaveSettings(mSettings, mProgram + "Data.cfg"); }

    // Without a display the agent has no X11 at all: no tray, no hotkeys.
    void StartAgent(bool withDisplay = true) {
        QProcessEnvironment environment = mEnvironment;
        if (!withDisplay) {
            environment.remove("DISPLAY");
            environment.insert("QT_QPA_PLATFORM", "offscreen");
        }
        mAgent.setProcessEnvironment(environment);
        mAgent.setProgram(QString::fromStdString(mProgram + "traytool"));
        mAgent.start();
        ASSERT_TRUE(mAgent.waitForStarted());
    }

    // Width of wallpaper.bmp, the picture the agent composed last; 0 when none.
    int WallpaperWidth() const {
        const std::string bytes = ReadBytes(mProgram + "wallpaper.bmp");
        if (bytes.size() < 26) return 0;
        return static_cast<unsigned char>(bytes[18]) | static_cast<unsigned char>(bytes[19]) << 8;
    }
    bool WaitForWallpaper(int width) {
        return WaitUntil([&] { return WallpaperWidth() == width; });
    }

    QString Run(const QString& program, const QStringList& arguments) {
        QProcess process;
        process.start(program, arguments);
        if (!process.waitForFinished(kGuardMs)) {
            process.kill();
            process.waitForFinished();
        }
        return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
    }

    // Presses Enter in the agent's error box, as a user closing it would.
    bool AnswerErrorBox() {
        // Only a mapped box can take the focus: the window exists, titled, a
        // moment before it is shown.
        const QString box =
            Run("xdotool", {"search", "--sync", "--onlyvisible", "--name", "^Error$"})
                .section('\n', 0, 0);
        if (box.isEmpty()) return false;
        Run("xdotool", {"windowfocus", "--sync", box, "key", "Return"});
        return WaitUntil([&] { return Run("xdotool", {"search", "--name", "^Error$"}).isEmpty(); });
    }

    // A hubmain that only leaves a mark when started; gives the mark's path.
    std::string InstallHubmainStandIn() {
        const std::string marker = mProgram + "hubmain.started";
        WriteBytes(mProgram + "hubmain", "#!/bin/sh\necho started > \"" + marker + "\"\n");
        QFile::setPermissions(QString::fromStdString(mProgram + "hubmain"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return marker;
    }

    // Right-clicks the agent's icon in the tray and waits for its menu.
    bool OpenTrayMenu(const FakeSystemTray& tray) {
        const auto shown = [&] {
            const QString windows =
                Run("xdotool", {"search", "--onlyvisible", "--classname", "traytool"});
            return windows.isEmpty() ? 0 : windows.count('\n') + 1;
        };
        const int before = shown();
        Run("xdotool", {"mousemove", "--sync", QString::number(tray.iconX()),
                        QString::number(tray.iconY()), "click", "3"});
        return WaitUntil([&] { return shown() > before; }, kGuardMs);
    }

    std::string EndAgent() {
        mAgent.terminate();  // SIGTERM, as a session's end or kill sends
        EXPECT_TRUE(mAgent.waitForFinished(kGuardMs));
        EXPECT_EQ(mAgent.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(mAgent.exitCode(), 0);
        return ReadBytes(mProgram + "Index.cfg");
    }

    QTemporaryDir mRoot;
    std::string mProgram;
    QProcessEnvironment mEnvironment;
    TSettingsData mSettings{};
    QProcess mAgent;
    SystemPeerMessenger mPeers;
};

TEST_F(TrayProgramTest, StartAppliesTheEntryOfTheSequenceAndExitWritesTheIndex) {
    struct Case {
        std::uint8_t sequence;
        const char* indexFile;  // null: no Index.cfg
        int entry;
    };
    const Case cases[] = {{0, nullptr, 0},  {1, nullptr, 2}, {0, "57\r\n", 0},
                          {1, "57\r\n", 2}, {0, "1\r\n", 2}, {1, "1\r\n", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE("sequence " + std::to_string(c.sequence) + " index " +
                     (c.indexFile ? c.indexFile : "none"));
        QFile::remove(QString::fromStdString(mProgram + "Index.cfg"));
        QFile::remove(QString::fromStdString(mProgram + "wallpaper.bmp"));
        if (c.indexFile) WriteBytes(mProgram + "Index.cfg", c.indexFile);
        mSettings.Sequence = c.sequence;
        WriteSettings();
        StartAgent();
        EXPECT_TRUE(WaitForWallpaper(Width(c.entry)));
        EXPECT_EQ(EndAgent(), std::to_string(c.entry) + "\r\n");
    }
}

TEST_F(TrayProgramTest, TimerChangesAgainAndSettingsReloadKeepsTheCountdown) {
    mSettings.ChangerMode = 2;
    mSettings.IntervalSeconds = 2;
    WriteSettings();
    StartAgent();
    ASSERT_TRUE(WaitForWallpaper(Width(0)));
    // Reloads far more often than the interval: were each to restart the
    // countdown, the timer would never fire.
    const bool changed = WaitUntil([&] {
        NotifyTrayAgent(mPeers, SuiteMessage::WM_RELOADSETTINGS);
        QThread::msleep(300);
        return WallpaperWidth() == Width(1);
    });
    EXPECT_TRUE(changed);
    EndAgent();
}

TEST_F(TrayProgramTest, HotkeyChangesAndLibraryReloadAfterDeletionEmptiesTheLibrary) {
    WriteSettings();
    StartAgent();
    ASSERT_TRUE(WaitForWallpaper(Width(0)));
    Run("xdotool", {"key", "alt+c"});  // XTEST, like a real key press
    ASSERT_TRUE(WaitForWallpaper(Width(1)));

    QFile::remove(QString::fromStdString(mProgram + "libfile.wlf"));
    std::atomic<bool> returned = false;
    std::thread sender([&] {
        NotifyTrayAgent(mPeers,
                        SuiteMessage::WM_RELOADLIBRARY);  // waits while the agent's box is open
        returned = true;
    });
    EXPECT_TRUE(AnswerErrorBox());  // message 6
    sender.join();
    EXPECT_TRUE(returned);

    // An empty library: the hotkey changes nothing and the index stays.
    Run("xdotool", {"key", "alt+c"});
    NotifyTrayAgent(mPeers, SuiteMessage::WM_RELOADSETTINGS);
    NotifyTrayAgent(mPeers, SuiteMessage::WM_RELOADSETTINGS);
    EXPECT_EQ(EndAgent(), "1\r\n");
    EXPECT_EQ(WallpaperWidth(), Width(1));
}

// Going back through the running agent (papyra's message and the Alt+B key),
// then, with the agent gone, through papyra on its files.
TEST_F(TrayProgramTest, PreviousThroughTheAgentItsHotkeyAndItsFilesWhenItHasEnded) {
    ASSERT_TRUE(
        QFile::copy(QStringLiteral(PAPYRA_TOOL), QString::fromStdString(mProgram + "papyra")));
    const auto previous = [&] {
        QProcess tool;
        tool.setProcessEnvironment(mEnvironment);
        tool.start(QString::fromStdString(mProgram + "papyra"), {"wallpaper", "previous"});
        EXPECT_TRUE(tool.waitForFinished(kGuardMs));
        return tool.exitCode();
    };
    WriteSettings();
    StartAgent();
    ASSERT_TRUE(WaitForWallpaper(Width(0)));
    for (const int next : {1, 2, 0}) {
        Run("xdotool", {"key", "alt+c"});
        ASSERT_TRUE(WaitForWallpaper(Width(next)));
    }
    EXPECT_EQ(previous(), 0);  // asks the agent
    EXPECT_EQ(WallpaperWidth(), Width(2));
    Run("xdotool", {"key", "alt+b"});
    ASSERT_TRUE(WaitForWallpaper(Width(1)));
    EXPECT_EQ(EndAgent(), "1\r\n");

    EXPECT_EQ(previous(), 0);  // on the agent's files
    EXPECT_EQ(WallpaperWidth(), Width(0));
    EXPECT_EQ(ReadBytes(mProgram + "Index.cfg"), "0\r\n");
    EXPECT_EQ(previous(), 1);  // nothing earlier: nothing changes
    EXPECT_EQ(WallpaperWidth(), Width(0));
    // The agent started again goes on from the picture brought back.
    StartAgent();
    EXPECT_TRUE(WaitForWallpaper(Width(1)));
    EXPECT_EQ(EndAgent(), "1\r\n");
}

TEST_F(TrayProgramTest, MissingSettingsGiveMessage8ThenTheDefaults) {
    StartAgent();
    ASSERT_TRUE(AnswerErrorBox());
    EXPECT_TRUE(WaitForWallpaper(Width(0)));  // defaults: change at start, forward
    EXPECT_EQ(EndAgent(), "0\r\n");
}

TEST_F(TrayProgramTest, EndingWhileAStartUpBoxIsOpenEndsAtOnce) {
    WriteBytes(mProgram + "Index.cfg", "1\r\n");
    StartAgent();  // no Data.cfg: the box of message 8 waits for the user
    ASSERT_FALSE(
        Run("xdotool", {"search", "--sync", "--onlyvisible", "--name", "^Error$"}).isEmpty());
    EXPECT_EQ(EndAgent(), "1\r\n");
    EXPECT_EQ(WallpaperWidth(), 0);  // the rest of the start-up did not run
}

TEST_F(TrayProgramTest, ASignalInTheFirstMomentsStillEndsTheAgentInOrder) {
    WriteBytes(mProgram + "Index.cfg", "1\r\n");
    WriteSettings();
    // Started with SIGINT blocked, the agent gets it the moment it installs
    // its handling: as early as a signal can ever reach a handler.
    mAgent.setChildProcessModifier([] {
        sigset_t blocked;
        sigemptyset(&blocked);
        sigaddset(&blocked, SIGINT);
        ::sigprocmask(SIG_BLOCK, &blocked, nullptr);
    });
    StartAgent();
    ::kill(static_cast<pid_t>(mAgent.processId()), SIGINT);
    ASSERT_TRUE(mAgent.waitForFinished(kGuardMs));
    EXPECT_EQ(mAgent.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(mAgent.exitCode(), 0);
    EXPECT_EQ(ReadBytes(mProgram + "Index.cfg"), "2\r\n");
}

TEST_F(TrayProgramTest, SigtermWhileWaitingForAnAnswerStillEndsInOrder) {
    WriteBytes(mProgram + "Index.cfg", "1\r\n");
    WriteSettings();
    // A library manager that takes messages but never answers them.
    const std::string folder = mRoot.path().toStdString() + "/run/papyra";
    QDir().mkpath(QString::fromStdString(folder));
    const int silent = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = folder + "/" + SocketNameForTitle(kHubwiseTitle);
    std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
    ASSERT_EQ(::bind(silent, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ASSERT_EQ(::listen(silent, 4), 0);

    FakeSystemTray tray;
    ASSERT_TRUE(tray.ready());
    StartAgent();
    ASSERT_TRUE(WaitForWallpaper(Width(2)));
    ASSERT_TRUE(tray.waitForIcon(kGuardMs));
    // "Rebuild icon cache" tells every window of the suite, and waits for each.
    ASSERT_TRUE(OpenTrayMenu(tray));
    Run("xdotool", {"key", "r"});
    pollfd waiting{silent, POLLIN, 0};
    ASSERT_EQ(::poll(&waiting, 1, kGuardMs), 1) << "the agent did not send";

    EXPECT_EQ(EndAgent(), "2\r\n");
    ::close(silent);
}

TEST_F(TrayProgramTest, TheSessionManagerMayNotRestartTheAgentAndItsEndEndsItInOrder) {
    FakeSessionManager session;
    ASSERT_FALSE(session.address().empty());
    mEnvironment.insert("SESSION_MANAGER", QString::fromStdString(session.address()));
    WriteBytes(mProgram + "Index.cfg", "1\r\n");
    WriteSettings();
    StartAgent();
    ASSERT_TRUE(session.waitForClient(kGuardMs));
    ASSERT_TRUE(WaitForWallpaper(Width(2)));

    ASSERT_TRUE(session.saveAtLogOut(kGuardMs));
    EXPECT_EQ(session.restartHint(), SmRestartNever);
    session.die();
    ASSERT_TRUE(mAgent.waitForFinished(kGuardMs));
    EXPECT_EQ(mAgent.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(mAgent.exitCode(), 0);
    EXPECT_EQ(ReadBytes(mProgram + "Index.cfg"), "2\r\n");
}

// Each start below is the only agent that runs, whatever the message folder
// looked like when the first one started.
TEST_F(TrayProgramTest, NoSecondAgentWhateverTheMessageFolderHolds) {
    const std::string marker = InstallHubmainStandIn();
    WriteSettings();
    const QString root = mRoot.path();
    const auto startSecond = [&] {
        QProcess second;
        second.setProcessEnvironment(mEnvironment);
        second.start(QString::fromStdString(mProgram + "traytool"), {});
        EXPECT_TRUE(second.waitForFinished(kGuardMs));
        return second.exitCode();
    };

    {
        SCOPED_TRACE("the runtime folder appears after the first start");
        const QString later = root + "/later/run";
        mEnvironment.insert("XDG_RUNTIME_DIR", later);
        StartAgent(false);
        ASSERT_TRUE(WaitForWallpaper(Width(0)));
        QDir().mkpath(later);
        EXPECT_EQ(startSecond(), 0);
        EXPECT_TRUE(WaitUntil([&] { return ReadBytes(marker) == "started\n"; }));
        EXPECT_EQ(mAgent.state(), QProcess::Running);
        EndAgent();
    }
    {
        SCOPED_TRACE("a folder in place of the socket");
        mEnvironment.insert("XDG_RUNTIME_DIR", root + "/run");
        QDir().mkpath(root + "/run/papyra/" +
                      QString::fromStdString(SocketNameForTitle(kFlicksetTitle)) + "/inside");
        QFile::remove(QString::fromStdString(marker));
        StartAgent(false);
        ASSERT_TRUE(WaitForWallpaper(Width(1)));
        EXPECT_EQ(startSecond(), 0);
        EXPECT_TRUE(WaitUntil([&] { return ReadBytes(marker) == "started\n"; }));
        EXPECT_EQ(mAgent.state(), QProcess::Running);
        EndAgent();
    }
    {
        SCOPED_TRACE("a folder in place of the lock: no agent can know it is the only one");
        const QString lock =
            root + "/run/papyra/" + QString::fromStdString(LockNameForTitle(kFlicksetTitle));
        QFile::remove(lock);  // left by the agents before
        ASSERT_TRUE(QDir().mkpath(lock));
        StartAgent(false);
        ASSERT_TRUE(mAgent.waitForFinished(kGuardMs));
        EXPECT_EQ(mAgent.exitCode(), 1);
    }
}

TEST_F(TrayProgramTest, WithoutDisplaySecondStartOpensHubmainAndEnds) {
    const std::string marker = InstallHubmainStandIn();
    WriteSettings();
    StartAgent(false);
    ASSERT_TRUE(WaitForWallpaper(Width(0)));
    ASSERT_TRUE(TrayAgentRunning(mPeers));

    QProcess second;
    QProcessEnvironment environment = mEnvironment;
    environment.remove("DISPLAY");
    second.setProcessEnvironment(environment);
    second.start(QString::fromStdString(mProgram + "traytool"), {});
    ASSERT_TRUE(second.waitForFinished(kGuardMs));
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(WaitUntil([&] { return ReadBytes(marker) == "started\n"; }));

    // The first agent runs on and still answers.
    EXPECT_EQ(mAgent.state(), QProcess::Running);
    NotifyTrayAgent(mPeers, SuiteMessage::WM_RELOADLIBRARY);
    EXPECT_EQ(EndAgent(), "0\r\n");
    EXPECT_FALSE(TrayAgentRunning(mPeers));
}

}  // namespace
}  // namespace papyra
