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
#include "tests/x11/ProgramFiles.h"

namespace papyra {
namespace {

namespace fs = std::filesystem;

constexpr int kGuardMs = 20000;  // only against a hang

bool WaitUntil(const std::function<bool()>& condition, int guardMs = kGuardMs) {
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > guardMs) return false;
        QThread::msleep(50);
    }
    return true;
}

constexpr QRgb kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kYellow = 0xFFFFFF00,
               kBlack = 0xFF000000, kNavy = 0xFF000080;

// The test picture: 200 x 150 in four coloured quadrants of 100 x 75.
constexpr int kPictureWidth = 200, kPictureHeight = 150;
QRgb QuadrantAt(int x, int y) {
    const bool right = x >= kPictureWidth / 2, bottom = y >= kPictureHeight / 2;
    return bottom ? (right ? kYellow : kBlue) : (right ? kGreen : kRed);
}

void WritePicture(const std::string& path, int width, int height,
                  const std::function<QRgb(int, int)>& colourAt) {
    Bitmap picture(width, height, PixelFormat::Bpp24);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const QRgb c = colourAt(x, y);
            std::uint8_t* p = picture.row(y) + 3 * x;
            p[0] = static_cast<std::uint8_t>(qBlue(c));
            p[1] = static_cast<std::uint8_t>(qGreen(c));
            p[2] = static_cast<std::uint8_t>(qRed(c));
        }
    SavePictureAsBitmap(picture, path);
}

QString Run(const QString& program, const QStringList& arguments) {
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
    const QStringList lines = Run("xrandr", {"--listmonitors"}).split('\n', Qt::SkipEmptyParts);
    for (const QString& line : lines.mid(1)) {
        // " 0: *L 512/135x768/203+0+0  screen": names made by --setmonitor
        // have no "+" (the server's automatic monitor has).
        QString name = line.section(' ', 1, 1, QString::SectionSkipEmpty);
        if (name.startsWith('+')) continue;
        if (name.startsWith('*')) name = name.mid(1);
        Run("xrandr", {"--delmonitor", name});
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
        Run("xrandr", {"--setmonitor", QString::fromLatin1(m.name), geometry,
                       first ? QStringLiteral("screen") : QStringLiteral("none")});
        first = false;
    }
}

// A client of its own that reads back what the server shows.
class Probe {
  public:
    Probe() : mConnection(xcb_connect(nullptr, nullptr)) {
        mScreen = xcb_setup_roots_iterator(xcb_get_setup(mConnection)).data;
    }
    ~Probe() { xcb_disconnect(mConnection); }
    bool connected() const { return !xcb_connection_has_error(mConnection); }
    xcb_connection_t* get() const { return mConnection; }
    xcb_window_t root() const { return mScreen->root; }
    int width() const { return mScreen->width_in_pixels; }
    int height() const { return mScreen->height_in_pixels; }

    // The root window's pixels (24-bit depth, 32 bits per pixel).
    QImage rootImage() const {
        auto* reply =
            xcb_get_image_reply(mConnection,
                                xcb_get_image(mConnection, XCB_IMAGE_FORMAT_Z_PIXMAP, root(), 0, 0,
                                              static_cast<std::uint16_t>(width()),
                                              static_cast<std::uint16_t>(height()), ~0u),
                                nullptr);
        if (!reply) return {};
        QImage image(width(), height(), QImage::Format_RGB32);
        const auto* data = xcb_get_image_data(reply);
        for (int y = 0; y < height(); ++y)
            std::memcpy(image.scanLine(y), data + static_cast<std::size_t>(y) * width() * 4,
                        static_cast<std::size_t>(width()) * 4);
        std::free(reply);
        return image;
    }

  private:
    xcb_connection_t* mConnection;
    xcb_screen_t* mScreen = nullptr;
};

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
    Probe probe;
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

// traytool as a user runs it, with one library entry shown centred.
class TrayMonitorsX11 : public MonitorsX11 {
  protected:
    void SetUp() override {
        MonitorsX11::SetUp();
        program = folder + "prog/";
        fs::create_directories(program);
        fs::copy_file(PAPYRA_TRAYTOOL, program + "traytool");
        WriteText(program + "libfile.wlf", "#FN#" + picture +
                                               "#FN##DM#200*150#DM##CL#Truecolor#CL#"
                                               "#IN#Auto#IN##DP#Centered#DP#\r\n");
        TSettingsData settings{};
        DefaultSettings(settings);
        settings.ChangerMode = 1;
        SaveSettings(settings, program + "Data.cfg");
    }
    void TearDown() override {
        if (agent.state() != QProcess::NotRunning) {
            agent.kill();
            agent.waitForFinished();
        }
    }
    void startAgent() {
        agent.setProcessEnvironment(environment);
        agent.start(QString::fromStdString(program + "traytool"), {});
        ASSERT_TRUE(agent.waitForStarted());
    }
    // Whether the picture sits centred on each monitor and black around it.
    bool showsCentredOn(const std::vector<QRect>& monitors) const {
        const QImage root = probe.rootImage();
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

TEST_F(TrayMonitorsX11, ALayoutChangeUnderARunningAgentPlacesTheSamePictureAgain) {
    SetMonitors({{"*L", {0, 0, 512, 768}}});
    startAgent();
    ASSERT_TRUE(WaitUntil([&] { return showsCentredOn({{0, 0, 512, 768}}); }));
    const std::string composed = ReadText(program + "wallpaper.bmp");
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
    EXPECT_EQ(ReadText(program + "wallpaper.bmp"), composed);
    EXPECT_EQ(fs::last_write_time(program + "wallpaper.bmp"), composedTime);
    EXPECT_FALSE(fs::exists(program + "Index.cfg"));
    EXPECT_EQ(agent.state(), QProcess::Running);
}

}  // namespace
}  // namespace papyra
