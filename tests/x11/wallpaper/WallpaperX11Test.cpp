// The desktop wallpaper on a real X server: `papyra wallpaper set|clear|show`
// as a user runs it, the root window's pixels and the published root pixmap.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/randr.h>
#include <xcb/res.h>
#include <xcb/xcb.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <vector>

#include "common/DesktopTools.h"
#include "common/Settings.h"
#include "common/Wallpaper.h"
#include "common/services/SystemServices.h"
#include "platform/Bitmap.h"
#include "platform/Error.h"
#include "platform/ImageFile.h"
#include "platform/Paths.h"
#include "platform/Registry.h"
#include "platform/x11/RootWallpaper.h"
#include "tests/TestFiles.h"
#include "tests/x11/RootProbe.h"

namespace papyra {
namespace {

namespace fs = std::filesystem;

// The test picture: 200 x 150 in four coloured quadrants of 100 x 75.
constexpr int kPictureWidth = 200, kPictureHeight = 150;
constexpr QRgb kTopLeft = 0xFFFF0000, kTopRight = 0xFF00FF00, kBottomLeft = 0xFF0000FF,
               kBottomRight = 0xFFFFFF00, kBlack = 0xFF000000;

QRgb QuadrantAt(int x, int y) {
    const bool right = x >= kPictureWidth / 2, bottom = y >= kPictureHeight / 2;
    return bottom ? (right ? kBottomRight : kBottomLeft) : (right ? kTopRight : kTopLeft);
}

struct ToolRun {
    int exitCode = -1;
    std::string out, err;
};

// A portable copy of the papyra tool in a private program folder, with its own
// configuration home: nothing touches the user's files.
class WallpaperX11 : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(probe.connected()) << "no X server";
        folder = dir.path().toStdString() + "/";
        fs::copy_file(PAPYRA_TOOL, folder + "papyra");
        picture = folder + "quadrants.bmp";
        WritePicture(picture, kPictureWidth, kPictureHeight, QuadrantAt);
        fs::create_directories(folder + "fakebin");
    }

    ToolRun papyra(const QStringList& args, const QString& desktop = {}) {
        const auto process = launch(args, desktop);
        process->waitForFinished(30000);
        return {process->exitCode(), process->readAllStandardOutput().toStdString(),
                process->readAllStandardError().toStdString()};
    }

    // Starts the tool without waiting for it.
    std::unique_ptr<QProcess> launch(const QStringList& args, const QString& desktop = {},
                                     const QStringList& wrapper = {}) {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CONFIG_HOME", QString::fromStdString(folder + "config"));
        env.insert("HOME", QString::fromStdString(folder));
        env.insert("QT_QPA_PLATFORM", "xcb");
        // An X11 session whatever the one running the tests is.
        env.insert("XDG_SESSION_TYPE", "x11");
        env.remove("WAYLAND_DISPLAY");
        env.insert("PATH", QString::fromStdString(folder + "fakebin:") + env.value("PATH"));
        if (desktop.isEmpty())
            env.remove("XDG_CURRENT_DESKTOP");
        else
            env.insert("XDG_CURRENT_DESKTOP", desktop);
        process->setProcessEnvironment(env);
        const QString tool = QString::fromStdString(folder + "papyra");
        if (wrapper.isEmpty())
            process->start(tool, args);
        else
            process->start(wrapper.front(), wrapper.mid(1) + QStringList{tool} + args);
        return process;
    }

    // A stand-in desktop program that records its arguments, one per line.
    void fakeTool(const std::string& name) {
        const std::string path = folder + "fakebin/" + name;
        std::ofstream(path) << "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done >> \"" << folder
                            << name << ".log\"\n";
        fs::permissions(path, fs::perms::owner_all);
    }

    std::optional<std::string> registryValue(const char* key, const char* name) const {
        return Registry(folder + "config").readString(key, name);
    }

    // The four quadrants of the picture drawn at (left, top) in `scale`.
    void expectPictureAt(xcb_drawable_t drawable, int left, int top) {
        for (const auto& [x, y] :
             {std::pair{10, 10}, {190, 10}, {10, 140}, {190, 140}, {99, 74}, {100, 75}})
            EXPECT_EQ(probe.pixel(drawable, left + x, top + y), QuadrantAt(x, y))
                << "picture pixel " << x << "," << y << " at " << left << "," << top;
    }

    QTemporaryDir dir;
    std::string folder;
    std::string picture;
    RootProbe probe;
};

TEST_F(WallpaperX11, CentredPictureOnTheRootAndInTheRootPixmap) {
    const ToolRun run =
        papyra({"wallpaper", "set", QString::fromStdString(picture), "--manner", "0", "--verbose"});
    // A plain window manager: the desktop's own setting does not apply, which is no failure.
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out,
              "registry values: done\nX11 root window: done\ndesktop setting: not applicable: "
              "no desktop is named (XDG_CURRENT_DESKTOP unset)\n");

    const int left = (probe.width() - kPictureWidth) / 2;
    const int top = (probe.height() - kPictureHeight) / 2;
    expectPictureAt(probe.root(), left, top);
    EXPECT_EQ(probe.pixel(probe.root(), 5, 5), kBlack);
    EXPECT_EQ(probe.pixel(probe.root(), left - 1, top + 10), kBlack);
    EXPECT_EQ(probe.pixel(probe.root(), left + kPictureWidth, top + 10), kBlack);

    const auto pixmap = probe.pixmapProperty("_XROOTPMAP_ID");
    ASSERT_TRUE(pixmap);
    EXPECT_EQ(probe.pixmapProperty("ESETROOT_PMAP_ID"), pixmap);
    expectPictureAt(*pixmap, left, top);
    EXPECT_EQ(probe.pixel(*pixmap, 5, 5), kBlack);

    EXPECT_EQ(registryValue(kDesktopKey, "Wallpaper"), folder + "wallpaper.bmp");
    EXPECT_EQ(registryValue(kDesktopKey, "WallpaperStyle"), "0");
    EXPECT_EQ(registryValue(kDesktopKey, "TileWallpaper"), "0");
}

TEST_F(WallpaperX11, TiledThenStretchedReplacesTheRootPixmap) {
    papyra({"wallpaper", "set", QString::fromStdString(picture), "--manner", "1"});
    for (const auto& [left, top] : {std::pair{0, 0}, {200, 0}, {0, 150}, {800, 600}})
        expectPictureAt(probe.root(), left, top);
    EXPECT_EQ(registryValue(kDesktopKey, "WallpaperStyle"), "0");
    EXPECT_EQ(registryValue(kDesktopKey, "TileWallpaper"), "1");
    const auto tiled = probe.pixmapProperty("_XROOTPMAP_ID");
    ASSERT_TRUE(tiled);
    expectPictureAt(*tiled, 400, 300);

    papyra({"wallpaper", "set", QString::fromStdString(picture), "--manner", "2"});
    EXPECT_EQ(registryValue(kDesktopKey, "WallpaperStyle"), "2");
    EXPECT_EQ(registryValue(kDesktopKey, "TileWallpaper"), "0");
    // Each quadrant covers a quarter of the screen.
    const int w = probe.width(), h = probe.height();
    const auto stretched = probe.pixmapProperty("_XROOTPMAP_ID");
    ASSERT_TRUE(stretched);
    EXPECT_NE(stretched, tiled);
    for (const xcb_drawable_t drawable : {static_cast<xcb_drawable_t>(probe.root()), *stretched}) {
        EXPECT_EQ(probe.pixel(drawable, w / 4, h / 4), kTopLeft);
        EXPECT_EQ(probe.pixel(drawable, 3 * w / 4, h / 4), kTopRight);
        EXPECT_EQ(probe.pixel(drawable, w / 4, 3 * h / 4), kBottomLeft);
        EXPECT_EQ(probe.pixel(drawable, 3 * w / 4, 3 * h / 4), kBottomRight);
        EXPECT_EQ(probe.pixel(drawable, 2, 2), kTopLeft);
        EXPECT_EQ(probe.pixel(drawable, w - 3, h - 3), kBottomRight);
    }
    // The previous setter's pixmap was released.
    EXPECT_FALSE(probe.drawableExists(*tiled));
}

// A 2:1 picture on the 4:3 screen (1024 x 768): zoomed, 133 x 100 of its
// middle fill the screen; fitted, it is 1024 x 512 at y 128 between bars of the
// desktop colour. Both composed at the screen's size, so the root, the
// published pixmap and wallpaper.bmp agree pixel for pixel.
TEST_F(WallpaperX11, ZoomedAndFittedPicturesReachTheScreensEdgesOrLeaveBars) {
    ASSERT_EQ(probe.width(), 1024);
    ASSERT_EQ(probe.height(), 768);
    const std::string wide = folder + "wide.bmp";
    WritePicture(wide, 200, 100, [](int x, int y) {
        return y < 50 ? (x < 100 ? kTopLeft : kTopRight) : (x < 100 ? kBottomLeft : kBottomRight);
    });
    Registry(folder + "config").writeString("Control Panel\\Colors", "Background", "16 32 48");
    const QRgb background = qRgb(16, 32, 48);

    papyra({"wallpaper", "set", QString::fromStdString(wide), "--manner", "zoom"});
    EXPECT_EQ(registryValue(kDesktopKey, "WallpaperStyle"), "10");
    EXPECT_EQ(registryValue(kDesktopKey, "TileWallpaper"), "0");
    auto pixmap = probe.pixmapProperty("_XROOTPMAP_ID");
    ASSERT_TRUE(pixmap);
    for (const xcb_drawable_t drawable : {static_cast<xcb_drawable_t>(probe.root()), *pixmap}) {
        // Corners and the middles of the edges: the quadrants meet at the centre.
        EXPECT_EQ(probe.pixel(drawable, 0, 0), kTopLeft);
        EXPECT_EQ(probe.pixel(drawable, 1023, 0), kTopRight);
        EXPECT_EQ(probe.pixel(drawable, 0, 767), kBottomLeft);
        EXPECT_EQ(probe.pixel(drawable, 1023, 767), kBottomRight);
        EXPECT_EQ(probe.pixel(drawable, 256, 0), kTopLeft);
        EXPECT_EQ(probe.pixel(drawable, 768, 767), kBottomRight);
        EXPECT_EQ(probe.pixel(drawable, 0, 192), kTopLeft);
        EXPECT_EQ(probe.pixel(drawable, 1023, 576), kBottomRight);
    }
    ImageInfo composed = InspectImage(folder + "wallpaper.bmp");
    EXPECT_EQ(composed.width, 1024);
    EXPECT_EQ(composed.height, 768);

    papyra({"wallpaper", "set", QString::fromStdString(wide), "--manner", "4"});
    EXPECT_EQ(registryValue(kDesktopKey, "WallpaperStyle"), "6");
    pixmap = probe.pixmapProperty("_XROOTPMAP_ID");
    ASSERT_TRUE(pixmap);
    for (const xcb_drawable_t drawable : {static_cast<xcb_drawable_t>(probe.root()), *pixmap}) {
        for (const auto& [x, y] : {std::pair{0, 0}, {1023, 127}, {512, 64}, {0, 640}, {1023, 767}})
            EXPECT_EQ(probe.pixel(drawable, x, y), background) << x << "," << y;
        EXPECT_EQ(probe.pixel(drawable, 0, 128), kTopLeft);
        EXPECT_EQ(probe.pixel(drawable, 1023, 128), kTopRight);
        EXPECT_EQ(probe.pixel(drawable, 0, 639), kBottomLeft);
        EXPECT_EQ(probe.pixel(drawable, 1023, 639), kBottomRight);
        EXPECT_EQ(probe.pixel(drawable, 530, 128), kTopRight);
        EXPECT_EQ(probe.pixel(drawable, 495, 639), kBottomLeft);
    }
    const ToolRun show = papyra({"wallpaper", "show"});
    EXPECT_NE(show.out.find("Display manner: Fitted\n"), std::string::npos) << show.out;
}

// Publishes a pixmap of its own on the root as a setter does, then ends
// without keeping it: the root names a freed pixmap.
std::uint32_t PublishAndDie() {
    RootProbe setter;
    xcb_connection_t* c = setter.get();
    const xcb_pixmap_t pixmap = xcb_generate_id(c);
    xcb_create_pixmap(c, 24, pixmap, setter.root(), 16, 16);
    for (const char* name : {"_XROOTPMAP_ID", "ESETROOT_PMAP_ID"}) {
        auto* atom =
            xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::strlen(name), name), nullptr);
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, setter.root(), atom->atom, XCB_ATOM_PIXMAP,
                            32, 1, &pixmap);
        std::free(atom);
    }
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    return pixmap;
}

QImage Quadrants() {
    QImage image(kPictureWidth, kPictureHeight, QImage::Format_RGB32);
    for (int y = 0; y < kPictureHeight; ++y)
        for (int x = 0; x < kPictureWidth; ++x) {
            image.setPixel(x, y, QuadrantAt(x, y));
        }
    return image;
}

TEST_F(WallpaperX11, APaintAfterASetterDiedBeforeKeepingItsPixmapSucceeds) {
    // The next client (our paint) gets the dead setter's ids: killing the
    // owner of the published id would end our own connection.
    const std::uint32_t freed = PublishAndDie();
    ASSERT_FALSE(probe.drawableExists(freed));
    EXPECT_NO_THROW(PaintRootWallpaper(Quadrants(), kCentered, qRgb(0, 0, 0)));
    const auto pixmap = probe.pixmapProperty("_XROOTPMAP_ID");
    ASSERT_TRUE(pixmap);
    EXPECT_EQ(probe.pixmapProperty("ESETROOT_PMAP_ID"), pixmap);
    expectPictureAt(*pixmap, (probe.width() - kPictureWidth) / 2,
                    (probe.height() - kPictureHeight) / 2);

    // Another program takes the dead setter's ids: its window, which has the
    // published number, must survive our paint.
    const std::uint32_t freedAgain = PublishAndDie();
    RootProbe other;
    const xcb_window_t window = xcb_generate_id(other.get());
    ASSERT_EQ(window, freedAgain);
    xcb_create_window(other.get(), XCB_COPY_FROM_PARENT, window, other.root(), 0, 0, 10, 10, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
    ASSERT_TRUE(other.drawableExists(window));
    EXPECT_NO_THROW(PaintRootWallpaper(Quadrants(), kTiled, qRgb(0, 0, 0)));
    EXPECT_TRUE(other.drawableExists(window));
    EXPECT_FALSE(xcb_connection_has_error(other.get()));
}

// A program that changes the wallpaper again reuses the memory of its last
// paint: every paint shows only its own picture and background.
TEST_F(WallpaperX11, RepeatedPaintsInOneProgramShowOnlyTheLatestPicture) {
    PaintRootWallpaper(Quadrants(), kTiled, qRgb(0, 0, 0));
    QImage small(8, 6, QImage::Format_RGB32);
    small.fill(qRgb(0, 0, 255));
    PaintRootWallpaper(small, kCentered, qRgb(0, 255, 0));
    const int w = probe.width(), h = probe.height();
    const auto pixmap = probe.pixmapProperty("_XROOTPMAP_ID");
    ASSERT_TRUE(pixmap);
    for (const xcb_drawable_t drawable : {static_cast<xcb_drawable_t>(probe.root()), *pixmap}) {
        EXPECT_EQ(probe.pixel(drawable, w / 2, h / 2), kBottomLeft);
        for (const auto& [x, y] : {std::pair{2, 2}, {w - 3, 2}, {2, h - 3}, {w - 3, h - 3}})
            EXPECT_EQ(probe.pixel(drawable, x, y), kTopRight) << x << "," << y;
    }
    PaintRootWallpaper(Quadrants(), kCentered, qRgb(0, 0, 0));
    expectPictureAt(probe.root(), (w - kPictureWidth) / 2, (h - kPictureHeight) / 2);
    EXPECT_EQ(probe.pixel(probe.root(), 2, 2), kBlack);
}

// The real root window and desktop setting behind a registry that refuses the
// new values.
class RegistryRefusingChannels final : public WallpaperChannelSet {
  public:
    std::string notApplicableReason(WallpaperChannel channel) const override {
        return mReal.notApplicableReason(channel);
    }
    void writeDesktopValues(const std::string&, DisplayManner, bool) override {
        throw PapyraError("Failed to set data for 'Wallpaper'");
    }
    void paintRootWindow(const std::string& path, DisplayManner manner,
                         const Bitmap* composed) override {
        mReal.paintRootWindow(path, manner, composed);
    }
    void setDesktopEnvironment(const std::string& path, DisplayManner manner) override {
        mReal.setDesktopEnvironment(path, manner);
    }

  private:
    SystemWallpaperChannels mReal;
};

// The root shows the picture of this change, from the composed picture or from
// wallpaper.bmp, not the one the registry still names from the change before.
TEST_F(WallpaperX11, TheRootShowsTheNewPictureWhenTheRegistryRefusesItsValues) {
    setenv("XDG_CONFIG_HOME", (folder + "config").c_str(), 1);
    setenv("XDG_SESSION_TYPE", "x11", 1);
    unsetenv("XDG_CURRENT_DESKTOP");
    SetProgramFolder(folder);
    WritePicture(WallpaperFilePath(), 8, 6, [](int, int) { return kBottomLeft; });  // blue
    Bitmap small;
    LoadImageAsBitmap(WallpaperFilePath(), small);
    const int w = probe.width(), h = probe.height();
    const Bitmap* const sources[] = {&small, nullptr};  // the composed picture, then the file
    for (const Bitmap* composed : sources) {
        // As the change before left it: the quadrants, tiled.
        Registry().writeStrings(
            kDesktopKey, {{"Wallpaper", picture}, {"WallpaperStyle", "0"}, {"TileWallpaper", "1"}});
        PaintRootWallpaper(Quadrants(), kTiled, qRgb(0, 0, 0));
        ASSERT_EQ(probe.pixel(probe.root(), 10, 10), kTopLeft);
        RegistryRefusingChannels channels;
        const WallpaperOutcome outcome = ApplyWallpaperChannels(channels, kCentered, composed);
        ASSERT_EQ(outcome.channels.size(), 3u);
        EXPECT_EQ(outcome.channels[0].state, ChannelState::Failed);
        EXPECT_EQ(outcome.channels[1].state, ChannelState::Done) << outcome.failureText();
        EXPECT_EQ(probe.pixel(probe.root(), w / 2, h / 2), kBottomLeft);  // blue
        EXPECT_EQ(probe.pixel(probe.root(), 10, 10), kBlack);
        EXPECT_EQ(registryValue(kDesktopKey, "Wallpaper"), picture);
    }
}

// The clients the server keeps besides itself (base 0) and the live probe:
// each setter run that kept its pixmap and was not released stays one of them.
std::vector<xcb_res_client_t> KeptClients(const RootProbe& probe) {
    std::vector<xcb_res_client_t> kept;
    auto* reply =
        xcb_res_query_clients_reply(probe.get(), xcb_res_query_clients(probe.get()), nullptr);
    if (!reply) return kept;
    const std::uint32_t own = xcb_get_setup(probe.get())->resource_id_base;
    for (auto it = xcb_res_query_clients_clients_iterator(reply); it.rem; xcb_res_client_next(&it))
        if (it.data->resource_base != 0 && it.data->resource_base != own) kept.push_back(*it.data);
    std::free(reply);
    return kept;
}

TEST_F(WallpaperX11, ParallelSetsLeaveExactlyOneKeptPixmap) {
    for (int round = 0; round < 3; ++round) {
        std::vector<std::unique_ptr<QProcess>> runs;
        for (int i = 0; i < 10; ++i)
            runs.push_back(launch({"wallpaper", "set", QString::fromStdString(picture), "--manner",
                                   QString::number(i % 3)}));
        for (const auto& run : runs) {
            ASSERT_TRUE(run->waitForFinished(60000));
            const std::string err = run->readAllStandardError().toStdString();
            // No desktop environment applies: nothing is reported.
            EXPECT_EQ(run->exitCode(), 0) << err;
            EXPECT_EQ(err, "");
        }
    }
    const auto pixmap = probe.pixmapProperty("_XROOTPMAP_ID");
    ASSERT_TRUE(pixmap);
    EXPECT_TRUE(probe.drawableExists(*pixmap));
    const auto kept = KeptClients(probe);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(*pixmap & ~kept[0].resource_mask, kept[0].resource_base);
}

// A desktop program that draws the desktop from a root pixmap of its own and
// publishes it: caja keeps it in a kept client named by both atoms and frees
// it itself when it publishes its next; xfdesktop keeps it in its own live
// connection and names it in _XROOTPMAP_ID alone.
struct DesktopDrawer {
    const char* name;
    bool keptClient;
    bool inSetroot;
};

class ForeignPixmap {
  public:
    explicit ForeignPixmap(const DesktopDrawer& drawer)
        : mOwner(std::make_unique<RootProbe>()), mKept(drawer.keptClient) {
        xcb_connection_t* c = mOwner->get();
        if (mKept) xcb_set_close_down_mode(c, XCB_CLOSE_DOWN_RETAIN_PERMANENT);
        mPixmap = xcb_generate_id(c);
        xcb_create_pixmap(c, 24, mPixmap, mOwner->root(),
                          static_cast<std::uint16_t>(mOwner->width()),
                          static_cast<std::uint16_t>(mOwner->height()));
        std::vector<const char*> atoms = {"_XROOTPMAP_ID"};
        if (drawer.inSetroot) atoms.push_back("ESETROOT_PMAP_ID");
        for (const char* name : atoms)
            xcb_change_property(c, XCB_PROP_MODE_REPLACE, mOwner->root(), Atom(c, name),
                                XCB_ATOM_PIXMAP, 32, 1, &mPixmap);
        std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
        // caja's kept client has ended its connection.
        if (mKept) mOwner.reset();
    }
    // A kept client goes as caja frees it, with the atoms that name it.
    ~ForeignPixmap() {
        if (!mKept) return;
        const RootProbe other;
        xcb_connection_t* c = other.get();
        for (const char* name : {"_XROOTPMAP_ID", "ESETROOT_PMAP_ID"})
            xcb_delete_property(c, other.root(), Atom(c, name));
        xcb_kill_client(c, mPixmap);
        std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    }
    ForeignPixmap(const ForeignPixmap&) = delete;
    ForeignPixmap& operator=(const ForeignPixmap&) = delete;

    xcb_pixmap_t pixmap() const { return mPixmap; }
    bool ownerConnected() const { return !mOwner || !xcb_connection_has_error(mOwner->get()); }
    // The clients the server keeps besides the desktop program's.
    std::size_t othersKept(const RootProbe& probe) const {
        std::size_t count = 0;
        for (const xcb_res_client_t& client : KeptClients(probe))
            count += (mPixmap & ~client.resource_mask) != client.resource_base;
        return count;
    }

  private:
    static xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
        auto* reply =
            xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::strlen(name), name), nullptr);
        const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
        std::free(reply);
        return atom;
    }

    std::unique_ptr<RootProbe> mOwner;
    bool mKept;
    xcb_pixmap_t mPixmap = 0;
};

// Changes with a desktop program's pixmap published before them: the
// program's pixmap is never freed under it (caja exits when its pixmap is
// gone), and the pixmaps we keep stay at one however many changes follow.
TEST_F(WallpaperX11, ADesktopProgramsPixmapIsNeverFreedAndOursStayOne) {
    for (const DesktopDrawer drawer :
         {DesktopDrawer{"caja", true, true}, DesktopDrawer{"xfdesktop", false, false}}) {
        SCOPED_TRACE(drawer.name);
        const ForeignPixmap foreign(drawer);
        for (int change = 0; change < 4; ++change) {
            PaintRootWallpaper(Quadrants(), static_cast<DisplayManner>(change % 3), qRgb(0, 0, 0));
            EXPECT_TRUE(probe.drawableExists(foreign.pixmap()));
            EXPECT_TRUE(foreign.ownerConnected());
            const auto ours = probe.pixmapProperty("_XROOTPMAP_ID");
            ASSERT_TRUE(ours);
            EXPECT_NE(*ours, foreign.pixmap());
            // The kept client caja frees at its next change is still named for it.
            if (drawer.inSetroot) {
                EXPECT_EQ(probe.pixmapProperty("ESETROOT_PMAP_ID"), foreign.pixmap());
            } else {
                EXPECT_EQ(probe.pixmapProperty("ESETROOT_PMAP_ID"), ours);
            }
            EXPECT_EQ(foreign.othersKept(probe), 1u);
        }
        PaintRootWallpaper({}, kCentered, qRgb(0, 0, 0));
    }
}

// A desktop program publishes its own pixmap between two of our changes (as
// xfdesktop does after every change): our earlier pixmap is still freed.
TEST_F(WallpaperX11, OurEarlierPixmapIsFreedAfterADesktopProgramPublishedItsOwn) {
    PaintRootWallpaper(Quadrants(), kCentered, qRgb(0, 0, 0));
    const auto first = probe.pixmapProperty("_XROOTPMAP_ID");
    ASSERT_TRUE(first);
    const ForeignPixmap xfdesktop(DesktopDrawer{"xfdesktop", false, false});
    PaintRootWallpaper(Quadrants(), kTiled, qRgb(0, 0, 0));
    EXPECT_FALSE(probe.drawableExists(*first));
    EXPECT_TRUE(probe.drawableExists(xfdesktop.pixmap()));
    EXPECT_EQ(xfdesktop.othersKept(probe), 1u);
}

TEST_F(WallpaperX11, ClearingShowsThePlainBackgroundAndKeepsTheStyle) {
    papyra({"wallpaper", "set", QString::fromStdString(picture), "--manner", "1"});
    ASSERT_EQ(probe.pixel(probe.root(), 10, 10), kTopLeft);
    const ToolRun run = papyra({"wallpaper", "clear"});
    EXPECT_EQ(run.exitCode, 0) << run.err;  // no desktop environment applies
    for (const auto& [x, y] : {std::pair{10, 10}, {512, 384}, {1000, 700}})
        EXPECT_EQ(probe.pixel(probe.root(), x, y), kBlack);
    const auto pixmap = probe.pixmapProperty("_XROOTPMAP_ID");
    ASSERT_TRUE(pixmap);
    EXPECT_EQ(probe.pixel(*pixmap, 10, 10), kBlack);
    EXPECT_EQ(registryValue(kDesktopKey, "Wallpaper"), "");
    EXPECT_EQ(registryValue(kDesktopKey, "WallpaperStyle"), "0");
    EXPECT_EQ(registryValue(kDesktopKey, "TileWallpaper"), "1");

    const ToolRun show = papyra({"wallpaper", "show"});
    EXPECT_EQ(show.exitCode, 1);
    EXPECT_EQ(show.err, "No wallpaper applied or invalid wallpaper file.\n");
}

TEST_F(WallpaperX11, APictureThatFailsToLoadChangesNothing) {
    papyra({"wallpaper", "set", QString::fromStdString(picture), "--manner", "1"});
    const std::string before = ReadBytes(folder + "wallpaper.bmp");
    const auto pixmap = probe.pixmapProperty("_XROOTPMAP_ID");
    std::ofstream(folder + "broken.jpg") << "not a JPEG file";
    for (const char* manner : {"auto", "0"}) {
        const ToolRun run =
            papyra({"wallpaper", "set", QString::fromStdString(folder + "broken.jpg"), "--manner",
                    manner});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_FALSE(run.err.empty());
    }
    EXPECT_EQ(ReadBytes(folder + "wallpaper.bmp"), before);
    EXPECT_EQ(probe.pixmapProperty("_XROOTPMAP_ID"), pixmap);
    EXPECT_EQ(probe.pixel(probe.root(), 10, 10), kTopLeft);
    EXPECT_EQ(registryValue(kDesktopKey, "TileWallpaper"), "1");
}

TEST_F(WallpaperX11, KnownDesktopGetsAFreshFileAndTheActiveDesktopRecord) {
    fakeTool("pcmanfm-qt");
    ToolRun run =
        papyra({"wallpaper", "set", QString::fromStdString(picture), "--manner", "1"}, "LXQt");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // The picture as the screen shows it, tiled, shown whole whatever mode
    // pcmanfm-qt had saved.
    EXPECT_EQ(ReadBytes(folder + "pcmanfm-qt.log"),
              "--set-wallpaper\n" + folder +
                  "wallpaper-1.bmp\n--wallpaper-mode\ncenter\n--wallpaper-mode\nstretch\n");
    Bitmap handed;
    LoadImageAsBitmap(folder + "wallpaper-1.bmp", handed);
    ASSERT_EQ(handed.width(), probe.width());
    ASSERT_EQ(handed.height(), probe.height());
    for (const auto& [x, y] : {std::pair{10, 10}, {310, 10}, {210, 160}, {390, 290}}) {
        const std::uint8_t* p = handed.row(y) + 3 * x;
        EXPECT_EQ(qRgb(p[2], p[1], p[0]), QuadrantAt(x % kPictureWidth, y % kPictureHeight))
            << x << "," << y;
    }
    EXPECT_EQ(registryValue(kActiveDesktopKey, "Wallpaper"), folder + "wallpaper.bmp");
    EXPECT_EQ(registryValue(kActiveDesktopKey, "TileWallpaper"), "1");

    run = papyra({"wallpaper", "set", QString::fromStdString(picture), "--manner", "2"}, "LXQt");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_FALSE(fs::exists(folder + "wallpaper-1.bmp"));
    EXPECT_TRUE(fs::exists(folder + "wallpaper-2.bmp"));
    EXPECT_NE(ReadBytes(folder + "pcmanfm-qt.log")
                  .find("wallpaper-2.bmp\n--wallpaper-mode\ncenter\n--wallpaper-mode\nstretch\n"),
              std::string::npos);

    const ToolRun show = papyra({"wallpaper", "show", "--active"});
    EXPECT_EQ(show.exitCode, 0) << show.err;
    const std::string size = std::to_string(fs::file_size(folder + "wallpaper.bmp") / 1000);
    EXPECT_EQ(show.out,
              "IE Active Desktop wallpaper\n----------------------\n"
              "Image format: Bitmap\nWidth: 200\nHeight: 150\nColors: Truecolor\n"
              "File path: " +
                  folder + "wallpaper.bmp\nFile size: " + size +
                  " KB\nDisplay manner: Stretched\n");
    const ToolRun desktop = papyra({"wallpaper", "show"});
    EXPECT_EQ(desktop.out.substr(0, desktop.out.find('\n')), "Windows desktop wallpaper");
}

TEST_F(WallpaperX11, ProgramsChangingAtOnceNeverRemoveTheCopyTheDesktopReads) {
    // The desktop reads its file a moment after it was handed over.
    const std::string path = folder + "fakebin/pcmanfm-qt";
    std::ofstream(path) << "#!/bin/sh\n[ \"$1\" = --set-wallpaper ] || exit 0\nsleep 0.2\n[ -f "
                           "\"$2\" ] || echo \"missing $2\" >> \""
                        << folder << "handed\"\necho \"$2\" >> \"" << folder << "handed\"\n";
    fs::permissions(path, fs::perms::owner_all);
    for (int round = 0; round < 3; ++round) {
        std::vector<std::unique_ptr<QProcess>> runs;
        for (int i = 0; i < 2; ++i)
            runs.push_back(launch({"wallpaper", "set", QString::fromStdString(picture)}, "LXQt"));
        for (const auto& run : runs) {
            ASSERT_TRUE(run->waitForFinished(60000));
            EXPECT_EQ(run->exitCode(), 0) << run->readAllStandardError().toStdString();
        }
    }
    const std::string handed = ReadBytes(folder + "handed");
    EXPECT_EQ(handed.find("missing"), std::string::npos) << handed;
    // Only the copy the desktop shows now is left.
    std::vector<std::string> copies;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().rfind("wallpaper-", 0) == 0)
            copies.push_back(entry.path().string());
    const std::string last = handed.substr(handed.rfind('\n', handed.size() - 2) + 1);
    EXPECT_EQ(copies, (std::vector<std::string>{last.substr(0, last.size() - 1)})) << handed;
}

// The desktops' own settings daemons (dconf behind GSettings, xfconfd), each
// on a private session bus, hold the value of each aspect-keeping manner as
// their schemas name it once `wallpaper set` has run.
TEST_F(WallpaperX11, SettingsDaemonsGetTheZoomedAndFittedValues) {
    for (const char* tool : {"dbus-run-session", "gsettings", "xfconf-query"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            GTEST_SKIP() << tool << " is not installed";
    // Sets the wallpaper tiled, then in the manner asked, inside the session
    // (so a desktop's default that happens to equal the value proves nothing),
    // then reads the setting back.
    const std::string script = folder + "in-session.sh";
    std::ofstream(script) << "#!/bin/sh\n\"$1\" wallpaper set \"$2\" --manner 1 >/dev/null 2>&1\n"
                             "\"$1\" wallpaper set \"$2\" --manner \"$3\" >/dev/null 2>&1\n"
                             "shift 3\nexec \"$@\"\n";
    struct Case {
        const char* desktop;
        QStringList read;
        const char* zoom;
        const char* fit;
    };
    const QString xfceStyle = "/backdrop/screen0/monitor0/workspace0/image-style";
    const Case cases[] = {
        {"GNOME",
         {"gsettings", "get", "org.gnome.desktop.background", "picture-options"},
         "'zoom'\n",
         "'scaled'\n"},
        {"MATE",
         {"gsettings", "get", "org.mate.background", "picture-options"},
         "'zoom'\n",
         "'scaled'\n"},
        {"X-Cinnamon",
         {"gsettings", "get", "org.cinnamon.desktop.background", "picture-options"},
         "'zoom'\n",
         "'scaled'\n"},
        {"XFCE", {"xfconf-query", "-c", "xfce4-desktop", "-p", xfceStyle}, "5\n", "4\n"},
    };
    for (const Case& c : cases) {
        for (const auto& [manner, expected] : {std::pair{"zoom", c.zoom}, {"fit", c.fit}}) {
            SCOPED_TRACE(std::string(c.desktop) + " " + manner);
            const auto run =
                launch(QStringList{QString::fromStdString(picture), manner} + c.read, c.desktop,
                       {"dbus-run-session", "--", "sh", QString::fromStdString(script)});
            ASSERT_TRUE(run->waitForFinished(60000));
            EXPECT_EQ(run->readAllStandardOutput().toStdString(), expected)
                << run->readAllStandardError().toStdString();
        }
    }
}

TEST_F(WallpaperX11, APlasmaDesktopWithoutPlasmashellIsReported) {
    // A session bus of its own on which nobody owns org.kde.plasmashell.
    const auto run = launch({"wallpaper", "set", QString::fromStdString(picture)}, "KDE",
                            {"dbus-run-session", "--"});
    ASSERT_TRUE(run->waitForFinished(60000));
    const std::string err = run->readAllStandardError().toStdString();
    EXPECT_EQ(run->exitCode(), 1) << err;
    EXPECT_NE(err.find("dbus-send"), std::string::npos) << err;
}

// Windows built by the test as a window manager and a file manager would.
class Windows {
  public:
    explicit Windows(const RootProbe& probe) : c(probe.get()), root(probe.root()) {}

    xcb_atom_t atom(const char* name) {
        auto* reply =
            xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::strlen(name), name), nullptr);
        const xcb_atom_t value = reply->atom;
        std::free(reply);
        return value;
    }
    xcb_window_t create(xcb_window_t parent) {
        const xcb_window_t window = xcb_generate_id(c);
        xcb_create_window(c, XCB_COPY_FROM_PARENT, window, parent, 0, 0, 100, 100, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
        xcb_map_window(c, window);
        return window;
    }
    xcb_window_t desktop(xcb_window_t parent) {
        const xcb_window_t window = create(parent);
        const xcb_atom_t desktopType = atom("_NET_WM_WINDOW_TYPE_DESKTOP");
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, atom("_NET_WM_WINDOW_TYPE"),
                            XCB_ATOM_ATOM, 32, 1, &desktopType);
        return window;
    }
    void clientList(const std::vector<xcb_window_t>& windows) {
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, root, atom("_NET_CLIENT_LIST"),
                            XCB_ATOM_WINDOW, 32, static_cast<std::uint32_t>(windows.size()),
                            windows.data());
        sync();
    }
    // Returns once the server has handled everything sent so far.
    void sync() { std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr)); }
    bool mapped(xcb_window_t window) {
        auto* reply =
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr);
        const bool result = reply && reply->map_state != XCB_MAP_STATE_UNMAPPED;
        std::free(reply);
        return result;
    }

  private:
    xcb_connection_t* c;
    xcb_window_t root;
};

TEST_F(WallpaperX11, ToggleDesktopIconsHidesAndShowsTheDesktopWindow) {
    ToggleDesktopIcons();  // no desktop window: nothing happens
    Windows windows(probe);
    const xcb_window_t window = windows.desktop(probe.root());
    ASSERT_TRUE(windows.mapped(window));
    ToggleDesktopIcons();
    EXPECT_FALSE(windows.mapped(window));
    ToggleDesktopIcons();
    EXPECT_TRUE(windows.mapped(window));
    MakeIconLabelsTransparent();  // finds the window; no reachable setting: no change
    EXPECT_TRUE(windows.mapped(window));
}

// xfdesktop draws its icons in a desktop window and leaves the root without a
// background (GTK sets none): hidden, the window's pixels must not stay.
TEST_F(WallpaperX11, HiddenDesktopIconsLeaveTheRootPicture) {
    PaintRootWallpaper(Quadrants(), kTiled, qRgb(0, 0, 0));
    Windows windows(probe);
    xcb_connection_t* c = probe.get();
    const xcb_window_t window = windows.desktop(probe.root());
    // The icons: the window filled in white.
    const std::uint32_t white = 0xFFFFFF;
    xcb_change_window_attributes(c, window, XCB_CW_BACK_PIXEL, &white);
    xcb_clear_area(c, 0, window, 0, 0, 0, 0);
    const std::uint32_t none = XCB_BACK_PIXMAP_NONE;
    xcb_change_window_attributes(c, probe.root(), XCB_CW_BACK_PIXMAP, &none);
    windows.sync();
    ASSERT_EQ(probe.pixel(probe.root(), 50, 50), qRgb(255, 255, 255));
    ToggleDesktopIcons();
    ASSERT_FALSE(windows.mapped(window));
    for (const auto& [x, y] : {std::pair{10, 10}, {50, 50}, {90, 90}})
        EXPECT_EQ(probe.pixel(probe.root(), x, y), QuadrantAt(x, y)) << x << "," << y;
    ToggleDesktopIcons();
    EXPECT_TRUE(windows.mapped(window));
}

TEST_F(WallpaperX11, ToggleDesktopIconsActsOnTheDesktopOfEveryMonitor) {
    // One desktop window per monitor: the first a plain top-level window, the
    // second inside two frames of a window manager that nests them, named
    // only in _NET_CLIENT_LIST; an ordinary window in the list stays alone.
    Windows windows(probe);
    const xcb_window_t first = windows.desktop(probe.root());
    const xcb_window_t outer = windows.create(probe.root());
    const xcb_window_t nested = windows.desktop(windows.create(windows.create(outer)));
    const xcb_window_t other = windows.create(probe.root());
    windows.clientList({other, nested});
    for (const bool shown : {false, true}) {
        ToggleDesktopIcons();
        EXPECT_EQ(windows.mapped(first), shown);
        EXPECT_EQ(windows.mapped(nested), shown);
        EXPECT_TRUE(windows.mapped(other));
        EXPECT_TRUE(windows.mapped(outer));
    }
}

TEST_F(WallpaperX11, DisplayModeOfAnUnknownSizeIsRefused) {
    EXPECT_EQ(TryChangeDisplayMode(1152, 864), DisplayModeResult::Refused);
    EXPECT_EQ(probe.width(), 1024);
    auto* reply =
        xcb_get_geometry_reply(probe.get(), xcb_get_geometry(probe.get(), probe.root()), nullptr);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->width, 1024);
    std::free(reply);
    // The current size is a mode of the screen: switching to it succeeds.
    EXPECT_EQ(TryChangeDisplayMode(1024, 768), DisplayModeResult::Changed);
}

// A second Xvfb of the test's own, started with extra arguments. Its display
// number is drawn from a range other servers on the machine rarely use, and the
// server must answer a connection before it counts as started.
class OtherXServer {
  public:
    explicit OtherXServer(const std::vector<std::string>& extra) {
        std::mt19937 random(static_cast<unsigned>(getpid()));
        for (int attempt = 0; attempt < 5 && mDisplay.empty(); ++attempt) {
            stop();
            const std::string display =
                ":" + std::to_string(std::uniform_int_distribution<int>(300, 999)(random));
            if (start(display, extra) && answers(display)) mDisplay = display;
        }
    }
    ~OtherXServer() { stop(); }
    const std::string& display() const { return mDisplay; }

  private:
    bool start(const std::string& display, const std::vector<std::string>& extra) {
        int fds[2];
        if (pipe(fds) != 0) return false;
        std::vector<std::string> args = {"Xvfb",      display, "-displayfd", std::to_string(fds[1]),
                                         "-nolisten", "tcp",   "-ac",        "-noreset",
                                         "-screen",   "0",     "1024x768x24"};
        args.insert(args.end(), extra.begin(), extra.end());
        mPid = fork();
        if (mPid == 0) {
            close(fds[0]);
            std::vector<char*> argv;
            for (std::string& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
            dup2(null, 2);
            execvp("Xvfb", argv.data());
            _exit(127);
        }
        close(fds[1]);
        char number[16] = {};
        pollfd ready{fds[0], POLLIN, 0};
        const bool started =
            mPid > 0 && poll(&ready, 1, 20000) == 1 && read(fds[0], number, sizeof number - 1) > 0;
        close(fds[0]);
        return started;
    }
    static bool answers(const std::string& display) {
        xcb_connection_t* c = xcb_connect(display.c_str(), nullptr);
        const bool ok = !xcb_connection_has_error(c);
        xcb_disconnect(c);
        return ok;
    }
    void stop() {
        if (mPid > 0) {
            kill(mPid, SIGTERM);
            waitpid(mPid, nullptr, 0);
        }
        mPid = -1;
    }

    pid_t mPid = -1;
    std::string mDisplay;
};

TEST_F(WallpaperX11, DisplayModeOnAServerWithoutRandRIsRefused) {
    const OtherXServer server({"-extension", "RANDR"});
    ASSERT_FALSE(server.display().empty()) << "Xvfb did not start";
    const std::string display = std::getenv("DISPLAY");
    setenv("DISPLAY", server.display().c_str(), 1);
    const DisplayModeResult result = TryChangeDisplayMode(800, 600);
    setenv("DISPLAY", display.c_str(), 1);
    // The caller shows message 31 for Refused; NoDisplay would stay silent.
    EXPECT_EQ(result, DisplayModeResult::Refused);
}

TEST_F(WallpaperX11, DisplayModeSwitchesToAModeOfTheOutput) {
    // Give the screen's output an 800 x 600 mode, as a real monitor offers.
    xcb_connection_t* c = probe.get();
    auto* resources = xcb_randr_get_screen_resources_current_reply(
        c, xcb_randr_get_screen_resources_current(c, probe.root()), nullptr);
    ASSERT_TRUE(resources);
    ASSERT_GT(xcb_randr_get_screen_resources_current_outputs_length(resources), 0);
    const xcb_randr_output_t output = xcb_randr_get_screen_resources_current_outputs(resources)[0];
    const xcb_randr_crtc_t crtc = xcb_randr_get_screen_resources_current_crtcs(resources)[0];
    std::free(resources);
    const char name[] = "800x600";
    xcb_randr_mode_info_t info{};
    info.width = 800;
    info.height = 600;
    info.htotal = 800;
    info.vtotal = 600;
    info.dot_clock = 800 * 600 * 60;
    info.name_len = sizeof(name) - 1;
    auto* created = xcb_randr_create_mode_reply(
        c, xcb_randr_create_mode(c, probe.root(), info, sizeof(name) - 1, name), nullptr);
    ASSERT_TRUE(created);
    const xcb_randr_mode_t mode = created->mode;
    std::free(created);
    ASSERT_EQ(xcb_request_check(c, xcb_randr_add_output_mode_checked(c, output, mode)), nullptr);

    EXPECT_EQ(TryChangeDisplayMode(800, 600), DisplayModeResult::Changed);
    auto* crtcInfo = xcb_randr_get_crtc_info_reply(c, xcb_randr_get_crtc_info(c, crtc, 0), nullptr);
    ASSERT_TRUE(crtcInfo);
    EXPECT_EQ(crtcInfo->mode, mode);
    std::free(crtcInfo);
    // With one output the screen follows the mode's size.
    auto* geometry = xcb_get_geometry_reply(c, xcb_get_geometry(c, probe.root()), nullptr);
    ASSERT_TRUE(geometry);
    EXPECT_EQ(geometry->width, 800);
    EXPECT_EQ(geometry->height, 600);
    std::free(geometry);
}

}  // namespace
}  // namespace papyra
