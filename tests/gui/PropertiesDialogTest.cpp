/*
 * Tests the wallpaper properties dialog against settings kept in a temporary folder. SetUp points
 * XDG_CONFIG_HOME and PAPYRA_TEST_PICTURES at that folder, and SetValues writes the three
 * wallpaper values through a fresh Registry. Each test then builds a TFrmProperties with the
 * fixture's registry store and the recording presenter, picks a source and calls
 * LoadWallpaperInfo. The boxes the dialog would show are captured as codes in mMessages, so a test
 * can check both the fields it fills and the message numbers it reports.
 */
#include <QClipboard>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <cstdlib>
#include <filesystem>

#include "common/services/SystemServices.h"
#include "hubmain/TFrmProperties.h"
#include "platform/Registry.h"
#include "tests/gui/GuiTestMain.h"

namespace papyra::hub {
namespace {

class PropertiesDialogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(mTemp.isValid());
        // The trailing slash lets names be appended directly, as in mFolder + "sea.bmp".
        // PAPYRA_TEST_PICTURES gives the %...% variable in a stored path a value.
        mFolder = mTemp.path().toStdString() + "/";
        ::setenv("XDG_CONFIG_HOME", (mFolder + "config").c_str(), 1);
        ::setenv("PAPYRA_TEST_PICTURES", mFolder.c_str(), 1);
    }
    // Writes the three wallpaper strings under `key` through a fresh Registry, so the dialog reads
    // them back from the store.
    void SetValues(const char* key, const std::string& path, const char* style, const char* tile) {
        Registry registry;
        registry.writeString(key, "Wallpaper", path);
        registry.writeString(key, "WallpaperStyle", style);
        registry.writeString(key, "TileWallpaper", tile);
    }
    QTemporaryDir mTemp;
    std::string mFolder;
    std::vector<int> mMessages;
    // Records the boxes shown and answers each with OK.
    struct Recorder final : MessagePresenter {
        explicit Recorder(std::vector<int>& shown) : codes(shown) {}
        // Records each code in the order shown and answers every box with 1; the optional text is
        // ignored.
        int showMessage(int code, const std::string& = {}) override {
            codes.push_back(code);
            return 1;
        }
        std::vector<int>& codes;
    };
    // mMessages is declared before this member, so the vector exists when the Recorder binds to
    // it.
    Recorder mRecorder{mMessages};
    MessagePresenter* mShow = &mRecorder;
    SystemRegistryStore mRegistry;  // under the XDG_CONFIG_HOME of the test
};

TEST_F(PropertiesDialogTest, ShowsTheFactsWithTheVariableExpandedAndCopiesThem) {
    QImage picture(64, 48, QImage::Format_RGB888);
    picture.fill(Qt::darkCyan);
    ASSERT_TRUE(picture.save(QString::fromStdString(mFolder + "sea.bmp"), "BMP"));
    // "WallpaperStyle" 2 with "TileWallpaper" 1 is no pair of its own: Centered.
    SetValues(kDesktopKey, "%PAPYRA_TEST_PICTURES%sea.bmp", "2", "1");

    TFrmProperties dialog(mRegistry, nullptr, mShow);
    dialog.setSource(WallpaperSource::WindowsDesktop);
    ASSERT_TRUE(dialog.LoadWallpaperInfo());
    EXPECT_TRUE(mMessages.empty());
    EXPECT_EQ(dialog.windowTitle(), "Windows desktop wallpaper properties");
    // The stored %PAPYRA_TEST_PICTURES% is expanded to the temporary folder in the path field.
    EXPECT_EQ(dialog.findChild<QLineEdit*>("EdtPath")->text().toStdString(), mFolder + "sea.bmp");
    EXPECT_EQ(dialog.findChild<QLabel*>("LblDisplay")->text(), "Centered");
    EXPECT_FALSE(dialog.findChild<QLabel*>("Img1")->pixmap().isNull());

    dialog.show();
    QTest::mouseClick(dialog.findChild<QPushButton*>("BtnCopy"), Qt::LeftButton);
    // The size is bytes/1000 with integer division; e.g. a 9270-byte file shows as 9 KB.
    const QString size =
        QString::number(QFileInfo(QString::fromStdString(mFolder + "sea.bmp")).size() / 1000);
    // The copied report puts one fact per line, separated by "\r\n".
    EXPECT_EQ(QApplication::clipboard()->text(),
              QString("Windows desktop wallpaper\r\n----------------------\r\n"
                      "Image format: Bitmap\r\nWidth: 64\r\nHeight: 48\r\nColors: Truecolor\r\n"
                      "File path: %1sea.bmp\r\nFile size: %2 KB\r\nDisplay manner: Centered")
                  .arg(QString::fromStdString(mFolder), size));
}

// Setting any picture the suite reads gives a wallpaper.bmp of that format;
// the dialog shows each of them, not message 7.
TEST_F(PropertiesDialogTest, ShowsAWallpaperBitmapOfEveryDepth) {
    // Bitmaps of palette, 16-bit, 24-bit and 32-bit depths, with and without alpha, from the
    // shared test data.
    const char* const files[] = {"bmpsuite/g/pal1.bmp",    "bmpsuite/g/pal4.bmp",
                                 "bmpsuite/g/pal8.bmp",    "bmpsuite/g/rgb16-565.bmp",
                                 "bmpsuite/g/rgb16.bmp",   "bmpsuite/q/rgba32-1.bmp",
                                 "bmpsuite/g/rgb32bf.bmp", "bmp-extra/1x1_32bpp_v5_alpha.bmp",
                                 "bmpsuite/g/rgb24.bmp"};
    const std::string wallpaper = mFolder + "wallpaper.bmp";
    SetValues(kDesktopKey, wallpaper, "0", "0");
    for (const char* file : files) {
        // Each sample overwrites the same path, so the stored values written once serve every
        // file.
        std::filesystem::copy_file(std::string(PAPYRA_TESTDATA) + "/" + file, wallpaper,
                                   std::filesystem::copy_options::overwrite_existing);
        const QImage reference(QString::fromStdString(wallpaper));
        // A fresh dialog per file, so nothing shown for one sample carries over to the next.
        TFrmProperties dialog(mRegistry, nullptr, mShow);
        dialog.setSource(WallpaperSource::WindowsDesktop);
        EXPECT_TRUE(dialog.LoadWallpaperInfo()) << file;
        const QPixmap shown = dialog.findChild<QLabel*>("Img1")->pixmap();
        ASSERT_FALSE(shown.isNull()) << file;
        EXPECT_EQ(dialog.findChild<QLabel*>("LblWidth")->text().toInt(), reference.width()) << file;
        // The picture is the file's, not a blank: its middle pixel agrees with
        // Qt's own reading of the file (colours without their alpha), scaled alike.
        ASSERT_FALSE(reference.isNull()) << file;
        QImage opaque = reference.convertToFormat(QImage::Format_ARGB32);
        // Reinterpreting ARGB32 as RGB32 keeps the colour bytes and drops the alpha meaning,
        // matching a display that ignores transparency.
        ASSERT_TRUE(opaque.reinterpretAsFormat(QImage::Format_RGB32));
        const QImage expected =
            opaque.scaled(shown.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
        const QImage got = shown.toImage().convertToFormat(QImage::Format_RGB32);
        const QPoint middle(got.width() / 2, got.height() / 2);
        const QRgb a = got.pixel(middle);
        const QRgb b = expected.pixel(middle);
        // The summed channel difference may reach 24 to allow for small differences in how the two
        // images were scaled.
        EXPECT_LE(std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                      std::abs(qBlue(a) - qBlue(b)),
                  24)
            << file;
    }
    EXPECT_TRUE(mMessages.empty());
}

TEST_F(PropertiesDialogTest, NoWallpaperOrAnUnreadableFileShowsMessageSeven) {
    // No values are written yet, so the ActiveDesktop source has no wallpaper to load.
    TFrmProperties none(mRegistry, nullptr, mShow);
    none.setSource(WallpaperSource::ActiveDesktop);
    EXPECT_FALSE(none.LoadWallpaperInfo());
    SetValues(kDesktopKey, mFolder + "missing.bmp", "0", "1");
    // No source is set here; the values just written name a file that does not exist.
    TFrmProperties missing(mRegistry, nullptr, mShow);
    EXPECT_FALSE(missing.LoadWallpaperInfo());
    // One message 7 for each failed load.
    EXPECT_EQ(mMessages, (std::vector<int>{7, 7}));
}

}  // namespace
}  // namespace papyra::hub

PAPYRA_GUI_TEST_MAIN()
