#include <QClipboard>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <cstdlib>
#include <functional>

#include "hubmain/TFrmProperties.h"
#include "platform/Registry.h"
#include "tests/gui/GuiTestMain.h"

namespace papyra {
namespace {

class PropertiesDialogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(mTemp.isValid());
        mFolder = mTemp.path().toStdString() + "/";
        ::setenv("XDG_CONFIG_HOME", (mFolder + "config").c_str(), 1);
        ::setenv("PAPYRA_TEST_PICTURES", mFolder.c_str(), 1);
    }
    void SetValues(const char* key, const std::string& path, const char* style, const char* tile) {
        Registry registry;
        registry.writeString(key, "Wallpaper", path);
        registry.writeString(key, "WallpaperStyle", style);
        registry.writeString(key, "TileWallpaper", tile);
    }
    QTemporaryDir mTemp;
    std::string mFolder;
    std::vector<int> mMessages;
    std::function<int(int)> mShow = [this](int code) {
        mMessages.push_back(code);
        return 1;
    };
};

TEST_F(PropertiesDialogTest, ShowsTheFactsWithTheVariableExpandedAndCopiesThem) {
    QImage picture(64, 48, QImage::Format_RGB888);
    picture.fill(Qt::darkCyan);
    ASSERT_TRUE(picture.save(QString::fromStdString(mFolder + "sea.bmp"), "BMP"));
    // "WallpaperStyle" 2 with "TileWallpaper" 1 is no pair of its own: Centered.
    SetValues(kDesktopKey, "%PAPYRA_TEST_PICTURES%sea.bmp", "2", "1");

    TFrmProperties dialog(nullptr, mShow);
    dialog.setSource(WallpaperSource::WindowsDesktop);
    ASSERT_TRUE(dialog.LoadWallpaperInfo());
    EXPECT_TRUE(mMessages.empty());
    EXPECT_EQ(dialog.windowTitle(), "Windows desktop wallpaper properties");
    EXPECT_EQ(dialog.findChild<QLineEdit*>("EdtPath")->text().toStdString(), mFolder + "sea.bmp");
    EXPECT_EQ(dialog.findChild<QLabel*>("LblDisplay")->text(), "Centered");
    EXPECT_FALSE(dialog.findChild<QLabel*>("Img1")->pixmap().isNull());

    dialog.show();
    QTest::mouseClick(dialog.findChild<QPushButton*>("BtnCopy"), Qt::LeftButton);
    const QString size =
        QString::number(QFileInfo(QString::fromStdString(mFolder + "sea.bmp")).size() / 1000);
    EXPECT_EQ(QApplication::clipboard()->text(),
              QString("Windows desktop wallpaper\r\n----------------------\r\n"
                      "Image format: Bitmap\r\nWidth: 64\r\nHeight: 48\r\nColors: Truecolor\r\n"
                      "File path: %1sea.bmp\r\nFile size: %2 KB\r\nDisplay manner: Centered")
                  .arg(QString::fromStdString(mFolder), size));
}

TEST_F(PropertiesDialogTest, NoWallpaperOrAnUnreadableFileShowsMessageSeven) {
    TFrmProperties none(nullptr, mShow);
    none.setSource(WallpaperSource::ActiveDesktop);
    EXPECT_FALSE(none.LoadWallpaperInfo());
    SetValues(kDesktopKey, mFolder + "missing.bmp", "0", "1");
    TFrmProperties missing(nullptr, mShow);
    EXPECT_FALSE(missing.LoadWallpaperInfo());
    EXPECT_EQ(mMessages, (std::vector<int>{7, 7}));
}

}  // namespace
}  // namespace papyra

PAPYRA_GUI_TEST_MAIN()
