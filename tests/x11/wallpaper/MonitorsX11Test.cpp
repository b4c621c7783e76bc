// The wallpaper on each monitor of a real X server: monitor layouts made with
// `xrandr --setmonitor` as a user (or a display server) makes them, the root
// window's pixels read back, and a running traytool following a change.
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QTemporaryDir>
#include <QThread>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/Settings.h"
#include "platform/Bitmap.h"
#include "platform/ImageFile.h"
#include "platform/MonitorLayout.h"
#include "platform/x11/XcbMonitors.h"
#include "tests/x11/ProgramFiles.h"
#include "tests/x11/RootProbe.h"
#include "tests/x11/WaitUntil.h"

namespace papyra {
namespace {

namespace fs = std::filesystem;

constexpr int kGuardMs = 20000;  // only against a hang

constexpr QRgb kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kYellow = 0xFFFFFF00,
               kBlack = 0xFF000000, kNavy = 0xFF000080;

// The test picture: 200 x 150 in four coloured quadrants of 100 x 75.
constexpr int kPictureWidth = 200, kPictureHeight = 150;
QRgb QuadrantAt(int x, int y) {
    const bool right = x >= kPictureWidth / 2, bottom = y >= kPictureHeight / 2;
    return bottom ? (right ? kYellow : kBlue) : (right ? kGreen : kRed);
}

QString RunTool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(kGuardMs)) {
        process.kill();
        process.waitForFinished();
    }
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

// A monitor as xrandr --setmonitor takes it; "*" before the name makes it primary.
struct MonitorSpec {
    const char* name;
    QRect rect;
};

// Replaces the server's RandR monitors by `monitors`; none leaves the
// server's own monitor of the whole screen.
void SetMonitors(const std::vector<MonitorSpec>& monitors) {
    const QStringList lines = RunTool("xrandr", {"--listmonitors"}).split('\n', Qt::SkipEmptyParts);
    for (const QString& line : lines.mid(1)) {
        // " 0: *L 512/135x768/203+0+0  screen": names made by --setmonitor
        // have no "+" (the server's automatic monitor has).
        QString name = line.section(' ', 1, 1, QString::SectionSkipEmpty);
        if (name.startsWith('+')) continue;
        if (name.startsWith('*')) name = name.mid(1);
        RunTool("xrandr", {"--delmonitor", name});
    }
    bool first = true;
    for (const MonitorSpec& m : monitors) {
        const QRect& r = m.rect;
        const QString geometry = QStringLiteral("%1/%2x%3/%4+%5+%6")
                                     .arg(r.width())
                                     .arg(r.width() / 4)
                                     .arg(r.height())
                                     .arg(r.height() / 4)
                                     .arg(r.x())
                                     .arg(r.y());
        // The first takes the screen's output, so the automatic monitor goes.
        RunTool("xrandr", {"--setmonitor", QString::fromLatin1(m.name), geometry,
                           first ? QStringLiteral("screen") : QStringLiteral("none")});
        first = false;
    }
}

class MonitorsX11 : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(probe.connected()) << "no X server";
        ASSERT_EQ(probe.width(), 1024);
        ASSERT_EQ(probe.height(), 768);
        folder = dir.path().toStdString() + "/";
        fs::copy_file(PAPYRA_TOOL, folder + "papyra");
        picture = folder + "quadrants.bmp";
        WritePicture(picture, kPictureWidth, kPictureHeight, QuadrantAt);
        environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_CONFIG_HOME", QString::fromStdString(folder + "config"));
        environment.insert("XDG_DATA_HOME", QString::fromStdString(folder + "data"));
        environment.insert("XDG_RUNTIME_DIR", QString::fromStdString(folder + "run"));
        environment.insert("HOME", QString::fromStdString(folder));
        environment.insert("QT_QPA_PLATFORM", "xcb");
        environment.remove("XDG_CURRENT_DESKTOP");
        QDir().mkpath(QString::fromStdString(folder + "run"));
        QFile::setPermissions(QString::fromStdString(folder + "run"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    struct ToolRun {
        int exitCode = -1;
        std::string out, err;
    };
    ToolRun papyra(const QStringList& args) {
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(QString::fromStdString(folder + "papyra"), args);
        process.waitForFinished(30000);
        return {process.exitCode(), process.readAllStandardOutput().toStdString(),
                process.readAllStandardError().toStdString()};
    }
    void setWallpaper(const std::string& image, const QString& manner,
                      const QString& inscription = QStringLiteral("Auto")) {
        const ToolRun run = papyra({"wallpaper", "set", QString::fromStdString(image), "--manner",
                                    manner, "--inscription", inscription});
        // Only the missing desktop environment may be reported.
        EXPECT_EQ(run.err.find("X11"), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find("X server"), std::string::npos) << run.err;
    }

    QTemporaryDir dir;
    std::string folder, picture;
    QProcessEnvironment environment;
    RootProbe probe;
};

TEST_F(MonitorsX11, MonitorsVerbListsTheLayout) {
    SetMonitors({{"*L", {0, 0, 512, 768}}, {"R", {512, 0, 512, 768}}});
    ToolRun run = papyra({"monitors"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "L\t512x768+0+0\tprimary\nR\t512x768+512+0\t-\n");

    SetMonitors({});
    run = papyra({"monitors"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // The server's own monitor of the whole screen; Xvfb names no primary output.
    EXPECT_EQ(run.out, "screen\t1024x768+0+0\t-\n");

    EXPECT_EQ(papyra({"monitors", "extra"}).exitCode, 2);
}

// Without RandR the whole screen is the one monitor: a private server with
// the extension switched off.
TEST_F(MonitorsX11, WithoutRandrTheScreenIsTheOneMonitor) {
    QProcess server;
    server.setProgram("Xvfb");
    // Xvfb writes its display number to the descriptor given: here its stdout.
    server.setArguments({"-displayfd", "1", "-extension", "RANDR", "-screen", "0", "800x600x24",
                         "-nolisten", "tcp", "-noreset"});
    server.start();
    ASSERT_TRUE(server.waitForStarted());
    ASSERT_TRUE(WaitUntil([&] {
        server.waitForReadyRead(100);
        return server.bytesAvailable() > 0 || server.state() == QProcess::NotRunning;
    }));
    const QString display = QString::fromLatin1(server.readAllStandardOutput()).trimmed();
    ASSERT_FALSE(display.isEmpty());
    environment.insert("DISPLAY", ":" + display);
    EXPECT_EQ(papyra({"monitors"}).out, "screen\t800x600+0+0\tprimary\n");
    setWallpaper(picture, "0");
    server.terminate();
    server.waitForFinished();
}

// Both sources as the server gives them: RandR monitors follow
// --setmonitor, the CRTCs (the fallback of servers before RandR 1.5) stay
// what the outputs show.
TEST_F(MonitorsX11, RandrMonitorsAndCrtcsAsTheServerGivesThem) {
    SetMonitors({{"*L", {0, 0, 512, 768}}, {"R", {512, 0, 512, 768}}});
    RunTool("xrandr", {"--output", "screen", "--primary"});
    x11::XcbConnection x;
    const xcb_screen_t* screen = x.screens().front();
    EXPECT_EQ(
        x11::RandrMonitors(x, screen),
        (std::vector<Monitor>{{"L", {0, 0, 512, 768}, true}, {"R", {512, 0, 512, 768}, false}}));
    EXPECT_EQ(x11::CrtcMonitors(x, screen),
              (std::vector<Monitor>{{"screen", {0, 0, 1024, 768}, true}}));
}

struct LayoutCase {
    const char* name;
    std::vector<MonitorSpec> monitors;
    // Points on no monitor: the background colour.
    std::vector<QPoint> uncovered;
};

const std::vector<LayoutCase> kLayouts = {
    {"SideBySide", {{"*L", {0, 0, 512, 768}}, {"R", {512, 0, 512, 768}}}, {}},
    {"Stacked", {{"T", {0, 0, 1024, 384}}, {"*B", {0, 384, 1024, 384}}}, {}},
    {"DifferentSizes",
     {{"A", {0, 0, 640, 480}}, {"B", {640, 0, 384, 768}}},
     {{320, 600}, {2, 765}, {637, 482}}},
    {"OneMonitor", {{"S", {112, 84, 800, 600}}}, {{20, 20}, {1000, 700}, {111, 383}, {512, 685}}},
};

// What each manner puts where on a monitor, checked at its centre, its four
// corners and inner points: every manner is placed within each monitor alone.
void ExpectMonitorShows(const QImage& root, const QRect& m, const char* manner) {
    const std::string where = " on monitor " + std::to_string(m.x()) + "," + std::to_string(m.y()) +
                              " " + std::to_string(m.width()) + "x" + std::to_string(m.height());
    auto at = [&](int x, int y) { return root.pixel(m.x() + x, m.y() + y); };
    const int w = m.width(), h = m.height();
    const std::vector<QPoint> corners = {{1, 1}, {w - 2, 1}, {1, h - 2}, {w - 2, h - 2}};
    if (std::strcmp(manner, "0") == 0) {
        // Centred: the picture's middle at the monitor's middle, its edges
        // (w - 200) / 2 from the monitor's; background in the corners.
        const int left = (w - kPictureWidth) / 2, top = (h - kPictureHeight) / 2;
        for (const auto& [x, y] : {std::pair{0, 0}, {199, 0}, {0, 149}, {199, 149}, {99, 74}})
            EXPECT_EQ(at(left + x, top + y), QuadrantAt(x, y)) << x << "," << y << where;
        EXPECT_EQ(at(w / 2, h / 2), kYellow) << where;
        EXPECT_EQ(at(left - 1, top), kBlack) << where;
        EXPECT_EQ(at(left + kPictureWidth, top + kPictureHeight - 1), kBlack) << where;
        for (const QPoint& p : corners) EXPECT_EQ(at(p.x(), p.y()), kBlack) << where;
    } else if (std::strcmp(manner, "2") == 0) {
        // Stretched over the monitor: a quadrant in each quarter of it.
        const std::vector<QRgb> colours = {kRed, kGreen, kBlue, kYellow};
        for (std::size_t i = 0; i < 4; ++i)
            EXPECT_EQ(at(corners[i].x(), corners[i].y()), colours[i]) << i << where;
        EXPECT_EQ(at(w / 4, h / 4), kRed) << where;
        EXPECT_EQ(at(3 * w / 4, 3 * h / 4), kYellow) << where;
    } else {
        // Tiled from the monitor's top-left corner.
        for (const auto& [x, y] :
             {std::pair{0, 0}, {199, 0}, {0, 149}, {99, 74}, {100, 75}, {200, 0}, {200, 150}})
            EXPECT_EQ(at(x, y), QuadrantAt(x % kPictureWidth, y % kPictureHeight))
                << x << "," << y << where;
    }
}

TEST_F(MonitorsX11, EveryLayoutAndMannerPlacesThePictureOnEachMonitor) {
    // "auto" with the default rules: a small picture is tiled.
    const std::vector<std::pair<const char*, const char*>> manners = {
        {"0", "0"}, {"1", "1"}, {"2", "2"}, {"auto", "1"}};
    for (const LayoutCase& layout : kLayouts) {
        SetMonitors(layout.monitors);
        for (const auto& [manner, shown] : manners) {
            SCOPED_TRACE(std::string(layout.name) + " manner " + manner);
            setWallpaper(picture, QString::fromLatin1(manner));
            const QImage root = probe.rootImage();
            ASSERT_FALSE(root.isNull());
            for (const MonitorSpec& m : layout.monitors) ExpectMonitorShows(root, m.rect, shown);
            for (const QPoint& p : layout.uncovered)
                EXPECT_EQ(root.pixel(p), kBlack) << p.x() << "," << p.y();
        }
    }
}

// Mirrored monitors get one picture; where monitors overlap the primary
// one's picture is whole on top.
TEST_F(MonitorsX11, MirroredAndOverlappingMonitors) {
    SetMonitors({{"A", {0, 0, 640, 480}}, {"B", {0, 0, 640, 480}}, {"*C", {384, 288, 640, 480}}});
    for (const char* manner : {"0", "2"}) {
        SCOPED_TRACE(manner);
        setWallpaper(picture, QString::fromLatin1(manner));
        const QImage root = probe.rootImage();
        ExpectMonitorShows(root, {384, 288, 640, 480}, manner);
        // A (and its mirror B) where C does not cover it.
        if (std::strcmp(manner, "0") == 0) {
            EXPECT_EQ(root.pixel(220, 165), kRed);
            EXPECT_EQ(root.pixel(419, 165), kGreen);
            EXPECT_EQ(root.pixel(1, 1), kBlack);
        } else {
            EXPECT_EQ(root.pixel(1, 1), kRed);
            EXPECT_EQ(root.pixel(1, 478), kBlue);
        }
        for (const auto& [x, y] : {std::pair{900, 100}, {100, 700}})
            EXPECT_EQ(root.pixel(x, y), kBlack) << x << "," << y;
    }
}

TEST_F(MonitorsX11, TheSeamBetweenTwoMonitorsHoldsNothingOfACentredPicture) {
    SetMonitors({{"*L", {0, 0, 512, 768}}, {"R", {512, 0, 512, 768}}});
    setWallpaper(picture, "0");
    // The copies cover 156..355 and 668..867: everything between is background.
    const QImage root = probe.rootImage();
    for (int y = 0; y < 768; ++y)
        for (int x = 356; x < 668; ++x) ASSERT_EQ(root.pixel(x, y), kBlack) << x << "," << y;
}

// The inscription is drawn on the picture: it sits at the same place within
// each monitor, margin 20 from the picture's top-right corner (the defaults).
TEST_F(MonitorsX11, TheInscriptionSitsWithinEachMonitor) {
    const std::string navy = folder + "navy.bmp";
    WritePicture(navy, 400, 300, [](int, int) { return kNavy; });
    SetMonitors({{"*L", {0, 0, 512, 768}}, {"R", {512, 0, 512, 768}}});
    setWallpaper(navy, "0", "Hello");
    const QImage root = probe.rootImage();
    std::vector<QRect> inks;
    for (const QRect m : {QRect(0, 0, 512, 768), QRect(512, 0, 512, 768)}) {
        const QRect shown(m.x() + (m.width() - 400) / 2, m.y() + (m.height() - 300) / 2, 400, 300);
        QRect ink;
        for (int y = m.top(); y <= m.bottom(); ++y)
            for (int x = m.left(); x <= m.right(); ++x) {
                const QRgb c = root.pixel(x, y);
                if (c != kNavy && c != kBlack) ink |= QRect(x, y, 1, 1);
            }
        ASSERT_FALSE(ink.isEmpty()) << "no inscription on the monitor at " << m.x();
        EXPECT_TRUE(shown.contains(ink)) << "ink outside the picture at " << m.x();
        // Right edge within a few pixels of the margin, top just below it.
        EXPECT_LE(ink.right(), shown.right() - 20 + 1);
        EXPECT_GE(ink.right(), shown.right() - 20 - 4);
        EXPECT_GE(ink.top(), shown.top() + 20);
        EXPECT_LE(ink.top(), shown.top() + 20 + 8);
        inks.push_back(ink.translated(-m.topLeft()));
    }
    EXPECT_EQ(inks[0], inks[1]);
}

// traytool and hubmain as a user runs them from a program folder of their
// own; the agent's library has one entry shown centred.
class ProgramMonitorsX11 : public MonitorsX11 {
  protected:
    void SetUp() override {
        MonitorsX11::SetUp();
        program = folder + "prog/";
        fs::create_directories(program);
        fs::copy_file(PAPYRA_TRAYTOOL, program + "traytool");
        fs::copy_file(PAPYRA_HUBMAIN, program + "hubmain");
        WriteBytes(program + "libfile.wlf", "#FN#" + picture +
                                                "#FN##DM#200*150#DM##CL#Truecolor#CL#"
                                                "#IN#Auto#IN##DP#Centered#DP#\r\n");
        TSettingsData settings{};
        DefaultSettings(settings);
        settings.ChangerMode = 1;
        settings.ShowTipsOnStartup = false;
        settings.LaunchTrayAgentOnStartup = false;
        SaveSettings(settings, program + "Data.cfg");
    }
    void TearDown() override {
        if (agent.state() != QProcess::NotRunning) {
            agent.kill();
            agent.waitForFinished();
        }
    }
    void start(const char* name) {
        agent.setProcessEnvironment(environment);
        agent.start(QString::fromStdString(program + name), {});
        ASSERT_TRUE(agent.waitForStarted());
    }
    // Whether the picture sits centred on each monitor and black around it.
    bool showsCentredOn(const std::vector<QRect>& monitors, bool published = false) const {
        const QImage root = probe.rootImage(published);
        if (root.isNull()) return false;
        for (const QRect& m : monitors) {
            const int left = m.x() + (m.width() - kPictureWidth) / 2;
            const int top = m.y() + (m.height() - kPictureHeight) / 2;
            if (root.pixel(left + 10, top + 10) != kRed ||
                root.pixel(left + 190, top + 140) != kYellow ||
                root.pixel(m.x() + 1, m.y() + 1) != kBlack)
                return false;
        }
        return true;
    }

    std::string program;
    QProcess agent;
};

TEST_F(ProgramMonitorsX11, ALayoutChangeUnderARunningAgentPlacesTheSamePictureAgain) {
    SetMonitors({{"*L", {0, 0, 512, 768}}});
    start("traytool");
    ASSERT_TRUE(WaitUntil([&] { return showsCentredOn({{0, 0, 512, 768}}); }));
    const std::string composed = ReadBytes(program + "wallpaper.bmp");
    const auto composedTime = fs::last_write_time(program + "wallpaper.bmp");

    // A second monitor comes: it gets the picture too.
    SetMonitors({{"*L", {0, 0, 512, 768}}, {"R", {512, 0, 512, 768}}});
    EXPECT_TRUE(WaitUntil([&] { return showsCentredOn({{0, 0, 512, 768}, {512, 0, 512, 768}}); }));
    // Stacked instead, then back to the server's one monitor.
    SetMonitors({{"T", {0, 0, 1024, 384}}, {"*B", {0, 384, 1024, 384}}});
    EXPECT_TRUE(WaitUntil([&] {
        return showsCentredOn({{0, 0, 1024, 384}, {0, 384, 1024, 384}});
    }));
    SetMonitors({});
    EXPECT_TRUE(WaitUntil([&] { return showsCentredOn({{0, 0, 1024, 768}}); }));

    // The same picture, not composed again, and the index not written.
    EXPECT_EQ(ReadBytes(program + "wallpaper.bmp"), composed);
    EXPECT_EQ(fs::last_write_time(program + "wallpaper.bmp"), composedTime);
    EXPECT_FALSE(fs::exists(program + "Index.cfg"));
    EXPECT_EQ(agent.state(), QProcess::Running);
}

TEST_F(ProgramMonitorsX11, HubmainPlacesTheCurrentPictureAgainToo) {
    SetMonitors({{"*L", {0, 0, 512, 768}}});
    setWallpaper(picture, "0");
    ASSERT_TRUE(showsCentredOn({{0, 0, 512, 768}}));
    start("hubmain");
    // Its window is up once it has a title: from then on it watches.
    ASSERT_TRUE(WaitUntil([] {
        return !RunTool("xdotool", {"search", "--onlyvisible", "--name", "^Papyra 1.1 Hubwise$"})
                    .isEmpty();
    }));
    SetMonitors({{"*L", {0, 0, 512, 768}}, {"R", {512, 0, 512, 768}}});
    // Its window covers part of the root: the published picture is read.
    EXPECT_TRUE(WaitUntil([&] {
        return showsCentredOn({{0, 0, 512, 768}, {512, 0, 512, 768}}, true);
    }));
}

// Publishes a plain picture of its own on the root as another setter does,
// keeping its pixmap after it ends.
void PublishForeignPicture(QRgb colour) {
    RootProbe setter;
    xcb_connection_t* c = setter.get();
    const xcb_pixmap_t pixmap = xcb_generate_id(c);
    xcb_create_pixmap(c, 24, pixmap, setter.root(), static_cast<std::uint16_t>(setter.width()),
                      static_cast<std::uint16_t>(setter.height()));
    const xcb_gcontext_t gc = xcb_generate_id(c);
    const std::uint32_t foreground = colour & 0xFFFFFF;
    xcb_create_gc(c, gc, pixmap, XCB_GC_FOREGROUND, &foreground);
    const xcb_rectangle_t all{0, 0, static_cast<std::uint16_t>(setter.width()),
                              static_cast<std::uint16_t>(setter.height())};
    xcb_poly_fill_rectangle(c, pixmap, gc, 1, &all);
    for (const char* name : {"_XROOTPMAP_ID", "ESETROOT_PMAP_ID"}) {
        auto* atom =
            xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::strlen(name), name), nullptr);
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, setter.root(), atom->atom, XCB_ATOM_PIXMAP,
                            32, 1, &pixmap);
        std::free(atom);
    }
    xcb_change_window_attributes(c, setter.root(), XCB_CW_BACK_PIXMAP, &pixmap);
    xcb_clear_area(c, 0, setter.root(), 0, 0, 0, 0);
    xcb_set_close_down_mode(c, XCB_CLOSE_DOWN_RETAIN_PERMANENT);
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

TEST_F(ProgramMonitorsX11, AnotherSettersPictureIsLeftAlone) {
    SetMonitors({{"*L", {0, 0, 512, 768}}});
    start("traytool");
    ASSERT_TRUE(WaitUntil([&] { return showsCentredOn({{0, 0, 512, 768}}); }));
    PublishForeignPicture(kGreen);
    ASSERT_EQ(probe.rootImage().pixel(256, 384), kGreen);
    SetMonitors({{"*L", {0, 0, 512, 768}}, {"R", {512, 0, 512, 768}}});
    // Well past the moment the agent looks at the new layout.
    QThread::msleep(2000);
    const QImage root = probe.rootImage();
    for (const auto& [x, y] : {std::pair{256, 384}, {768, 384}, {10, 10}})
        EXPECT_EQ(root.pixel(x, y), kGreen) << x << "," << y;
    EXPECT_EQ(agent.state(), QProcess::Running);
}

}  // namespace
}  // namespace papyra
