// The library manager as a user meets it: the built hubmain copied into a
// program folder of its own, started under the test's Xvfb and driven with
// xdotool; its work is seen on the root window and in its files.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>
#include <functional>
#include <string>
#include <utility>

#include "common/LibraryFile.h"
#include "common/Settings.h"
#include "platform/Registry.h"
#include "tests/x11/ProgramFiles.h"
#include "tests/x11/WaitUntil.h"

namespace papyra {
namespace {

constexpr int kGuardMs = 60000;  // only against a hang; a loaded machine can be slow

QString RunTool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(kGuardMs)) {
        process.kill();
        process.waitForFinished();
    }
    return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
}

QString Xdotool(const QStringList& arguments) {
    return RunTool(QStringLiteral("xdotool"), arguments);
}

// The first visible window whose name matches, waiting until one is shown
// or the program that should show it has ended.
QString VisibleWindow(const QString& name, QProcess* program = nullptr) {
    QString window;
    WaitUntil([&] {
        window = Xdotool({"search", "--onlyvisible", "--name", name}).section('\n', 0, 0);
        return !window.isEmpty() || (program && program->waitForFinished(0));
    });
    return window;
}

// Where the window is on the screen.
std::pair<int, int> WindowOrigin(const QString& window) {
    const QString geometry = Xdotool({"getwindowgeometry", "--shell", window});
    return {geometry.section("X=", 1).section('\n', 0, 0).toInt(),
            geometry.section("Y=", 1).section('\n', 0, 0).toInt()};
}

// How many windows of the program are shown (the main window, menus, dialogs).
int ShownWindows() {
    const QString list = Xdotool({"search", "--onlyvisible", "--class", "hubmain"});
    return list.isEmpty() ? 0 : static_cast<int>(list.count('\n')) + 1;
}

class HubProgramTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(mRoot.isValid());
        const QString root = mRoot.path();
        for (const char* folder : {"prog", "pics", "home/.config", "home/.local/share", "run"}) {
            QDir(root).mkpath(QString::fromLatin1(folder));
        }
        QFile::setPermissions(root + "/run",
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        mProgram = root.toStdString() + "/prog/";
        mPictures = root.toStdString() + "/pics/";
        mConfig = root.toStdString() + "/home/.config";
        ASSERT_TRUE(QFile::copy(QStringLiteral(PAPYRA_HUBMAIN), root + "/prog/hubmain"));
        mEnvironment = QProcessEnvironment::systemEnvironment();
        mEnvironment.insert("HOME", root + "/home");
        mEnvironment.insert("XDG_CONFIG_HOME", root + "/home/.config");
        mEnvironment.insert("XDG_DATA_HOME", root + "/home/.local/share");
        mEnvironment.insert("XDG_RUNTIME_DIR", root + "/run");
        mEnvironment.insert("QT_QPA_PLATFORM", "xcb");
        for (const char* name : {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION",
                                 "DBUS_SESSION_BUS_ADDRESS", "WAYLAND_DISPLAY"}) {
            mEnvironment.remove(name);
        }
        for (int i = 0; i < 3; ++i) {
            WriteBitmap(mPictures + "img" + std::to_string(i) + ".bmp", 8 * (i + 1));
        }
    }

    void TearDown() override {
        if (mHub.state() != QProcess::NotRunning) {
            mHub.kill();
            mHub.waitForFinished();
        }
    }

    void Start(QProcess& process) {
        process.setProcessEnvironment(mEnvironment);
        process.setWorkingDirectory(QString::fromStdString(mPictures));
        process.setProgram(QString::fromStdString(mProgram + "hubmain"));
        process.start();
        ASSERT_TRUE(process.waitForStarted());
    }

    int WallpaperWidth() const {
        const std::string bytes = ReadBytes(mProgram + "wallpaper.bmp");
        if (bytes.size() < 26) return 0;
        return static_cast<unsigned char>(bytes[18]) | static_cast<unsigned char>(bytes[19]) << 8;
    }

    QTemporaryDir mRoot;
    std::string mProgram;
    std::string mPictures;
    std::string mConfig;
    QProcessEnvironment mEnvironment;
    QProcess mHub;
};

TEST_F(HubProgramTest, BuildALibrarySetAWallpaperAndFindEverythingSaved) {
    TSettingsData settings{};
    DefaultSettings(settings);
    settings.ShowTipsOnStartup = false;
    settings.LaunchTrayAgentOnStartup = true;
    SaveSettings(settings, mProgram + "Data.cfg");
    WriteBytes(mProgram + "libfile.wlf", "");
    ASSERT_FALSE(RunTool("xprop", {"-root", "_XROOTPMAP_ID"}).contains("pixmap id"));

    Start(mHub);
    const QString window = VisibleWindow("^Papyra 1.1 Hubwise$", &mHub);
    ASSERT_FALSE(window.isEmpty())
        << "hubmain "
        << (mHub.state() == QProcess::Running
                ? "runs"
                : "ended with " + std::to_string(mHub.exitCode()) +
                      (mHub.exitStatus() == QProcess::CrashExit ? " (crashed)" : ""))
        << ": " << mHub.readAllStandardError().toStdString();
    const auto [x, y] = WindowOrigin(window);

    // A second start while the first runs ends at once.
    QProcess second;
    Start(second);
    ASSERT_TRUE(second.waitForFinished(kGuardMs));
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(mHub.state(), QProcess::Running);

    // "Add" > "Add files from disk", three pictures chosen in the dialog.
    const int shown = ShownWindows();
    Xdotool({"mousemove", QString::number(x + 248), QString::number(y + 169), "click", "1"});
    ASSERT_TRUE(WaitUntil([&] { return ShownWindows() > shown; }));  // the menu is open
    Xdotool({"key", "d"});
    const QString dialog = VisibleWindow("^Add one or more image files$");
    ASSERT_FALSE(dialog.isEmpty());
    Xdotool({"windowfocus", "--sync", dialog});
    // The dialog opens in the working folder, the pictures' folder.
    Xdotool({"type", "--delay", "10", "\"img2.bmp\" \"img0.bmp\" \"img1.bmp\""});
    Xdotool({"key", "Return"});
    ASSERT_TRUE(WaitUntil([] {
        return Xdotool({"search", "--name", "^Add one or more image files$"}).isEmpty();
    }));

    // The first row as the wallpaper: a click, then Ctrl+W. The window takes no
    // input while it adds the files, so both are repeated until the wallpaper comes.
    ASSERT_TRUE(WaitUntil([&] {
        Xdotool({"mousemove", QString::number(x + 50), QString::number(y + 218), "click", "1"});
        Xdotool({"windowfocus", "--sync", window, "key", "ctrl+w"});
        QThread::msleep(500);
        return WallpaperWidth() == 24;
    }));
    EXPECT_TRUE(WaitUntil([] {
        return RunTool("xprop", {"-root", "_XROOTPMAP_ID"}).contains("pixmap id");
    }));

    // Ctrl+X closes the program, which writes its files.
    Xdotool({"windowfocus", "--sync", window, "key", "ctrl+x"});
    ASSERT_TRUE(mHub.waitForFinished(kGuardMs));
    EXPECT_EQ(mHub.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(mHub.exitCode(), 0);

    TSettingsData written{};
    LoadSettings(written, mProgram + "Data.cfg");
    EXPECT_EQ(written, settings);
    std::string expected;
    for (const char* name : {"img2.bmp", "img0.bmp", "img1.bmp"}) {
        const int width = 8 * (name[3] - '0' + 1);
        expected += "#FN#" + mPictures + name + "#FN##DM#" + std::to_string(width) +
                    "*4#DM##CL#Truecolor#CL##IN#Auto#IN##DP#Auto#DP#\r\n";
    }
    EXPECT_EQ(ReadBytes(mProgram + "libfile.wlf"), expected);
    EXPECT_EQ(Registry(mConfig).readString(kRunKey, "Papyra"), mProgram + "traytool");
    EXPECT_NE(ReadBytes(mConfig + "/autostart/Papyra.desktop")
                  .find("Exec=" + QuoteDesktopExec(mProgram + "traytool")),
              std::string::npos);
}

// The end of the session (SIGTERM) while Seekwell searches a large folder:
// the search stops, the open window goes and the program ends in order with
// its files written, instead of waiting for ever on the search.
TEST_F(HubProgramTest, SigtermWhileSeekwellSearchesEndsTheProgramInOrder) {
    TSettingsData settings{};
    DefaultSettings(settings);
    settings.ShowTipsOnStartup = false;
    SaveSettings(settings, mProgram + "Data.cfg");
    const std::string line = "#FN#" + mPictures + "img0.bmp#FN##DM#8*4#DM##CL#Truecolor#CL#" +
                             "#IN#Auto#IN##DP#Auto#DP#\r\n";
    WriteBytes(mProgram + "libfile.wlf", line);
    // Seekwell starts in the home folder: enough pictures there for a search
    // that is still running when the signal comes.
    const std::string home = mRoot.path().toStdString() + "/home/";
    for (int folder = 0; folder < 40; ++folder) {
        const std::string path = home + "f" + std::to_string(folder) + "/";
        QDir().mkpath(QString::fromStdString(path));
        for (int i = 0; i < 100; ++i)
            QFile::copy(QString::fromStdString(mPictures + "img0.bmp"),
                        QString::fromStdString(path + "p" + std::to_string(i) + ".bmp"));
    }

    Start(mHub);
    const QString window = VisibleWindow("^Papyra 1.1 Hubwise$", &mHub);
    ASSERT_FALSE(window.isEmpty()) << mHub.readAllStandardError().toStdString();
    const auto [x, y] = WindowOrigin(window);

    // The big "Seekwell" button; a click that only activates the window is
    // repeated.
    QString search;
    ASSERT_TRUE(WaitUntil([&] {
        search = Xdotool({"search", "--onlyvisible", "--name", "^Seekwell$"}).section('\n', 0, 0);
        if (search.isEmpty()) {
            Xdotool({"mousemove", QString::number(x + 472), QString::number(y + 90), "click", "1"});
            QThread::msleep(300);
        }
        return !search.isEmpty();
    }));
    Xdotool({"windowfocus", "--sync", search, "key", "alt+s"});
    QThread::msleep(100);

    mHub.terminate();
    ASSERT_TRUE(mHub.waitForFinished(kGuardMs)) << "hubmain did not end";
    EXPECT_EQ(mHub.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(mHub.exitCode(), 0);
    EXPECT_EQ(ReadBytes(mProgram + "libfile.wlf"), line);
    TSettingsData written{};
    LoadSettings(written, mProgram + "Data.cfg");
    EXPECT_EQ(written, settings);
}

// A library file the program refused at start (here: binary) is the user's:
// neither the end of the session during box 6 nor Ctrl+X afterwards writes
// over it. The rows go beside it, to libfile.wlf.new.
TEST_F(HubProgramTest, ARefusedLibraryOutlivesSigtermAndCtrlX) {
    TSettingsData settings{};
    DefaultSettings(settings);
    settings.ShowTipsOnStartup = false;
    SaveSettings(settings, mProgram + "Data.cfg");
    const std::string refused("#FN#/p/a.jpg#FN#\0\r\n", 19);
    for (const bool sigterm : {true, false}) {
        SCOPED_TRACE(sigterm ? "SIGTERM during the box" : "Ctrl+X after the box");
        WriteBytes(mProgram + "libfile.wlf", refused);
        QFile::remove(QString::fromStdString(mProgram + "libfile.wlf.new"));
        QProcess hub;
        Start(hub);
        const QString box = VisibleWindow("^Error$", &hub);
        ASSERT_FALSE(box.isEmpty()) << hub.readAllStandardError().toStdString();
        if (sigterm) {
            hub.terminate();
        } else {
            Xdotool({"windowfocus", "--sync", box, "key", "Return"});
            ASSERT_TRUE(WaitUntil([] {
                return Xdotool({"search", "--onlyvisible", "--name", "^Error$"}).isEmpty();
            }));
            const QString window = VisibleWindow("^Papyra 1.1 Hubwise$", &hub);
            ASSERT_FALSE(window.isEmpty());
            Xdotool({"windowfocus", "--sync", window, "key", "ctrl+x"});
        }
        ASSERT_TRUE(hub.waitForFinished(kGuardMs)) << "hubmain did not end";
        EXPECT_EQ(hub.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(hub.exitCode(), 0);
        EXPECT_EQ(ReadBytes(mProgram + "libfile.wlf"), refused);
        EXPECT_EQ(ReadBytes(mProgram + "libfile.wlf.new"), "");
        EXPECT_TRUE(QFile::exists(QString::fromStdString(mProgram + "libfile.wlf.new")));
    }
}

}  // namespace
}  // namespace papyra

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
