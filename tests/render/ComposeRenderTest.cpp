// ComposeWallpaper and MakePreviewBitmap on real image files, and the
// `papyra compose` verb against the same composition in process.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QTemporaryDir>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/Compose.h"
#include "common/Inscription.h"
#include "platform/Error.h"
#include "platform/ImageFile.h"
#include "platform/Paths.h"
#include "tests/TestFiles.h"
#include "tests/render/InkBox.h"

namespace papyra {
namespace {

namespace fs = std::filesystem;

// 320x240 baseline JPEG used by most tests; the sizes asserted below come from it.
const std::string kJpeg = std::string(PAPYRA_TESTDATA) + "/jpeg/baseline_420_320x240.jpg";

// Returns the loaded bitmap as a value so tests can compare images inline.
Bitmap Load(const std::string& path) {
    Bitmap bitmap;
    LoadImageAsBitmap(path, bitmap);
    return bitmap;
}

class Compose : public ::testing::Test {
  protected:
    void SetUp() override {
        // The trailing slash lets file names be appended directly; the program folder is where
        // ComposeWallpaper writes wallpaper.bmp when no output path is given.
        folder = dir.path().toStdString() + "/";
        SetProgramFolder(folder);
        settings.FontName = "DejaVu Sans";
        settings.FontSize = 14;
        settings.FontColor = 0x00FFFFFF;
        // Position 2 puts the block at the top right, Margin pixels in from both edges, which the
        // first test's bounds rely on.
        settings.Position = 2;
        settings.Margin = 20;
        settings.LineSpacing = 10;
        settings.NoInscriptionWhenTiled = true;
        // "[Filename]" becomes the picture's name without folder or extension, which the first
        // test passes to LayoutInscription as "baseline_420_320x240".
        settings.Lines[0] = "[Filename]";
    }
    QTemporaryDir dir;
    std::string folder;
    TInscriptionSettings settings;
};

TEST_F(Compose, WritesWallpaperBmpWithTheInscription) {
    // As the third test shows, true,false draws only the settings' lines, false,false only the
    // given text, and false,true the settings' lines with the text added below.
    ComposeWallpaper(kJpeg, settings, kCentered, true, false, "");
    const Bitmap plain = Load(kJpeg);
    const Bitmap composed = Load(folder + "wallpaper.bmp");
    ASSERT_EQ(composed.width(), 320);
    ASSERT_EQ(composed.height(), 240);
    // A JPEG source comes out as a 24-bit bitmap.
    EXPECT_EQ(composed.format(), PixelFormat::Bpp24);
    // Differencing against the plain decode leaves only the inscription's pixels.
    const QRect ink = InkBox(plain, composed);
    ASSERT_FALSE(ink.isNull());
    // With position 2 and margin 20, ink stays left of x = 300, starts no higher than y = 20, and
    // ends by 20 plus the laid-out block height.
    EXPECT_LE(ink.right(), 320 - 20);
    EXPECT_GE(ink.top(), 20);
    EXPECT_LE(ink.bottom(),
              20 + LayoutInscription({"baseline_420_320x240"}, settings, 320, 240).blockHeight);
}

TEST_F(Compose, TiledGetsNoTextAtAllWhenTheSettingSaysSo) {
    // With NoInscriptionWhenTiled set, even given text is dropped and the output equals the plain
    // picture; clearing the flag brings the ink back.
    ComposeWallpaper(kJpeg, settings, kTiled, false, true, "own words");
    EXPECT_EQ(Load(folder + "wallpaper.bmp"), Load(kJpeg));
    settings.NoInscriptionWhenTiled = false;
    ComposeWallpaper(kJpeg, settings, kTiled, false, true, "own words");
    EXPECT_FALSE(InkBox(Load(kJpeg), Load(folder + "wallpaper.bmp")).isNull());
}

TEST_F(Compose, AppendedTextAddsALineReplacingTextStandsAlone) {
    const Bitmap plain = Load(kJpeg);
    const std::string out = folder + "out.bmp";
    // An explicit output path is written instead of wallpaper.bmp, as the last check confirms.
    ComposeWallpaper(kJpeg, settings, kCentered, false, false, "Mine", out);
    const QRect alone = InkBox(plain, Load(out));
    ComposeWallpaper(kJpeg, settings, kCentered, false, true, "Mine", out);
    const QRect appended = InkBox(plain, Load(out));
    ComposeWallpaper(kJpeg, settings, kCentered, true, false, "Mine", out);
    const QRect automatic = InkBox(plain, Load(out));
    // Two lines reach further down than either line alone.
    EXPECT_GT(appended.bottom(), automatic.bottom() + 10);
    EXPECT_GT(appended.bottom(), alone.bottom() + 10);
    // Equal tops show the filename line stays first and the appended text goes below it.
    EXPECT_EQ(appended.top(), automatic.top());
    EXPECT_FALSE(fs::exists(folder + "wallpaper.bmp"));  // OUT replaces wallpaper.bmp
}

TEST_F(Compose, ABitmapKeepsItsPixelFormat) {
    const std::string eight = std::string(PAPYRA_TESTDATA) + "/bmpsuite/g/pal8.bmp";
    // An 8-bit paletted source is written back as 8-bit, and ink still shows.
    ComposeWallpaper(eight, settings, kCentered, false, false, "256");
    const Bitmap composed = Load(folder + "wallpaper.bmp");
    EXPECT_EQ(composed.format(), PixelFormat::Bpp8);
    EXPECT_FALSE(InkBox(Load(eight), composed).isNull());
}

TEST_F(Compose, AFailedLoadLeavesTheOldWallpaper) {
    const std::string wallpaper = folder + "wallpaper.bmp";
    // Known bytes in wallpaper.bmp; after three failed composes they must be unchanged.
    std::ofstream(wallpaper) << "previous wallpaper";
    EXPECT_THROW(ComposeWallpaper(folder + "missing.jpg", settings, kCentered, true, false, ""),
                 PapyraError);
    EXPECT_THROW(ComposeWallpaper(std::string(PAPYRA_TESTDATA) + "/jpeg/truncated_50pct.jpg",
                                  settings, kCentered, true, false, ""),
                 PapyraError);
    // A .png file holding plain text fails to decode and must throw.
    std::ofstream(folder + "picture.png") << "not ours";
    EXPECT_THROW(ComposeWallpaper(folder + "picture.png", settings, kCentered, true, false, ""),
                 PapyraError);
    EXPECT_EQ(ReadBytes(wallpaper), "previous wallpaper");
}

TEST_F(Compose, PreviewBitmapIsThePlainImage) {
    // preview.bmp carries no inscription, and PreviewBitmap returns the same plain image; both
    // throw on files that do not load.
    MakePreviewBitmap(kJpeg);
    EXPECT_EQ(Load(folder + "preview.bmp"), Load(kJpeg));
    EXPECT_THROW(MakePreviewBitmap(folder + "missing.bmp"), PapyraError);
    EXPECT_EQ(PreviewBitmap(kJpeg), Load(kJpeg));
    std::ofstream(folder + "picture.png") << "not ours";
    EXPECT_THROW(PreviewBitmap(folder + "picture.png"), PapyraError);
}

TEST_F(Compose, TheComposeVerbMatchesTheCoreWithAFixedDate) {
    // A calendar line makes the output depend on the date, so both the core call and the tool get
    // the same fixed day.
    settings.Lines[1] = "[Calendar]";
    settings.DayStyle = 2;
    settings.DateStyle = 15;
    TSettingsData data{};
    DefaultSettings(data);
    data.Inscription = settings;
    // The tool reads these inscription settings through --settings.
    SaveSettings(data, folder + "Data.cfg");

    const QDate day(2004, 6, 7);
    // Matched on the command line by --manner 2 for kStretched and "(Append) Hi" for appending
    // "Hi".
    ComposeWallpaper(kJpeg, settings, kStretched, false, true, "Hi", folder + "core.bmp", day);
    QProcess tool;
    tool.start(
        QString::fromUtf8(PAPYRA_TOOL),
        {"compose", QString::fromStdString(kJpeg), QString::fromStdString(folder + "cli.bmp"),
         "--settings", QString::fromStdString(folder + "Data.cfg"), "--manner", "2",
         "--inscription", "(Append) Hi", "--date", "2004-06-07"});
    ASSERT_TRUE(tool.waitForFinished(30000));
    EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    EXPECT_EQ(ReadBytes(folder + "cli.bmp"), ReadBytes(folder + "core.bmp"));
    // A display that cannot be reached (a stale DISPLAY) still composes.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The tool is started without the offscreen platform and with DISPLAY set to a socket path
    // that has no server; it must still exit normally with code 0 and the same bytes.
    environment.remove("QT_QPA_PLATFORM");
    environment.remove("WAYLAND_DISPLAY");
    environment.insert("DISPLAY", QString::fromStdString("unix:" + folder + "no-server"));
    tool.setProcessEnvironment(environment);
    // arguments() reuses the previous run's argument list unchanged.
    tool.start(QString::fromUtf8(PAPYRA_TOOL), tool.arguments());
    ASSERT_TRUE(tool.waitForFinished(30000));
    EXPECT_EQ(tool.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    EXPECT_EQ(ReadBytes(folder + "cli.bmp"), ReadBytes(folder + "core.bmp"));
    // Restores the environment so the later run is not affected.
    tool.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
    // Another day gives another calendar line.
    ComposeWallpaper(kJpeg, settings, kStretched, false, true, "Hi", folder + "other.bmp",
                     day.addDays(1));
    // The next day's calendar text changes the output bytes.
    EXPECT_NE(ReadBytes(folder + "other.bmp"), ReadBytes(folder + "core.bmp"));

    // A date not in YYYY-MM-DD form must fail with exit code 2 and write no file.
    tool.start(QString::fromUtf8(PAPYRA_TOOL),
               {"compose", QString::fromStdString(kJpeg), QString::fromStdString(folder + "x.bmp"),
                "--date", "7 June 2004"});
    ASSERT_TRUE(tool.waitForFinished(30000));
    EXPECT_EQ(tool.exitCode(), 2);
    EXPECT_FALSE(fs::exists(folder + "x.bmp"));
}

// A 4:3 picture zoomed onto a 21:9 screen loses its top and bottom; fitted
// onto a portrait screen it gets bars. Either way the picture is composed at
// the screen's size and the inscription keeps to the screen's own corner,
// never to the picture's cut-off edge.
TEST_F(Compose, ZoomedAndFittedKeepTheInscriptionWithinTheScreen) {
    settings.Position = 8;  // bottom right
    struct Case {
        DisplayManner manner;
        QSize screen;
    };
    // 320x240 zoomed onto 630x270 scales to about 630x472, so top and bottom are cut; fitted onto
    // 270x480 it scales to about 270x202, leaving bars above and below.
    for (const Case& c : {Case{kZoomed, {630, 270}}, Case{kFitted, {270, 480}}}) {
        SCOPED_TRACE(static_cast<int>(c.manner));
        const ScreenFrame frame{c.screen, 0xFF204060};
        const std::string out = folder + "screen.bmp";
        ComposeWallpaper(kJpeg, settings, c.manner, true, false, "", out, QDate(2004, 6, 7), frame);
        const Bitmap composed = Load(out);
        ASSERT_EQ(composed.width(), c.screen.width());
        ASSERT_EQ(composed.height(), c.screen.height());
        // The plain picture placed the same way is the baseline, so only the inscription differs.
        const Bitmap plain = PlaceOnScreen(Load(kJpeg), c.manner, frame);
        const QRect ink = InkBox(plain, composed);
        ASSERT_FALSE(ink.isNull());
        // Position 8 puts the block at the bottom right, so ink must end within 20 pixels of the
        // screen's right and bottom edges.
        EXPECT_LE(ink.right(), c.screen.width() - 20);
        EXPECT_LE(ink.bottom(), c.screen.height() - 20);
        EXPECT_GE(ink.bottom(), c.screen.height() - 20 - 10);  // the descent's last rows
        EXPECT_GE(ink.left(), 0);
        // The same input gives the same bytes.
        const std::string again = folder + "again.bmp";
        ComposeWallpaper(kJpeg, settings, c.manner, true, false, "", again, QDate(2004, 6, 7),
                         frame);
        // The same inputs must give byte-identical files.
        EXPECT_EQ(ReadBytes(again), ReadBytes(out));
    }
    // Without a screen the picture keeps its size, as for the other manners.
    ComposeWallpaper(kJpeg, settings, kZoomed, true, false, "", folder + "own.bmp");
    EXPECT_EQ(Load(folder + "own.bmp").width(), 320);
    // The bars are the frame's colour.
    const Bitmap fitted = PlaceOnScreen(Load(kJpeg), kFitted, ScreenFrame{{270, 480}, 0xFF204060});
    // The corners of the fitted portrait lie in the bars, so they must hold the frame colour.
    EXPECT_EQ(fitted.pixel(0, 0), (PaletteEntry{0x60, 0x40, 0x20, 0}));
    EXPECT_EQ(fitted.pixel(269, 479), (PaletteEntry{0x60, 0x40, 0x20, 0}));
}

TEST_F(Compose, TheComposeVerbZoomsAndFitsForTheScreenAsked) {
    // The words "zoom" and "fit" must select kZoomed and kFitted; clearing every line removes the
    // date's effect on the output.
    for (const auto& [word, manner] : {std::pair{"zoom", kZoomed}, {"fit", kFitted}}) {
        const std::string core = folder + "core.bmp", cli = folder + "cli.bmp";
        TInscriptionSettings none = settings;
        none.Lines.fill({});
        ComposeWallpaper(kJpeg, none, manner, true, false, "", core, QDate::currentDate(),
                         ScreenFrame{{500, 200}, 0xFF000000});
        TSettingsData data{};
        DefaultSettings(data);
        data.Inscription = none;
        SaveSettings(data, folder + "Data.cfg");
        QProcess tool;
        tool.start(
            QString::fromUtf8(PAPYRA_TOOL),
            {"compose", QString::fromStdString(kJpeg), QString::fromStdString(cli), "--settings",
             QString::fromStdString(folder + "Data.cfg"), "--manner", word, "--screen", "500x200"});
        ASSERT_TRUE(tool.waitForFinished(30000));
        EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
        EXPECT_EQ(ReadBytes(cli), ReadBytes(core)) << word;
    }
    QProcess tool;
    // An out-of-range number, an unknown word and a screen size without a height must each exit
    // with code 2.
    for (const QStringList& bad : {QStringList{"--manner", "5"}, QStringList{"--manner", "zoomed"},
                                   QStringList{"--manner", "fit", "--screen", "500"}}) {
        tool.start(QString::fromUtf8(PAPYRA_TOOL),
                   QStringList{"compose", QString::fromStdString(kJpeg),
                               QString::fromStdString(folder + "bad.bmp")} +
                       bad);
        ASSERT_TRUE(tool.waitForFinished(30000));
        EXPECT_EQ(tool.exitCode(), 2) << bad.join(' ').toStdString();
    }
    // None of the rejected runs may leave an output file.
    EXPECT_FALSE(fs::exists(folder + "bad.bmp"));
}

}  // namespace
}  // namespace papyra

int main(int argc, char** argv) {
    // Same offscreen default; QGuiApplication is enough since no widgets are built.
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
