// The editor's windows on the offscreen platform: the main window's toolbar,
// menus, state, boxes and resize rule, and the three dialogs driven as a user
// would.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <cstdlib>
#include <fstream>
#include <functional>

#include "MenuText.h"
#include "common/gui/GuiServices.h"
#include "effects/EffectTable.h"
#include "pixtool/EffectImageView.h"
#include "pixtool/TFrmMain.h"
#include "pixtool/TFrmRGB.h"
#include "pixtool/TFrmScale.h"
#include "platform/ImageFile.h"

namespace papyra::editor {
namespace {

using test::MenuText;

// The next modal window that opens is handed to `act` (which must close it).
void OnNextModal(std::function<void(QWidget*)> act) {
    // The timer has no parent and is created on the heap, so it lives past this call and keeps
    // polling every 10 ms while the caller sits blocked in the modal's own event loop.
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, act = std::move(act)] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            // Stopping before act runs matters because act may spin the event loop itself
            // (QTRY_COMPARE, qWait); a still-running timer would hand the same modal to act again.
            poll->stop();
            // deleteLater rather than delete, because this lambda is running inside the timer's
            // own timeout signal; destruction waits until control is back in the event loop.
            poll->deleteLater();
            // act runs inside the modal's event loop, so the trigger() or FormCreate call that
            // opened the modal has not yet returned; the test resumes only after act closes it.
            act(modal);
        }
    });
    // Every test arms the poll before the call that opens the dialog, since that call blocks until
    // the dialog is closed.
    poll->start(10);
}

// A picture with edges and flat areas, so that every effect changes it.
Bitmap TestPicture(int width, int height) {
    // Red ramps with x, green with y, and blue alternates in 16-pixel squares; e.g. at x=320 of
    // 640 red is 320*255/640 = 127, and at x=17, y=0 blue is 200 since (1+0)%2 is 1.
    Bitmap picture(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Each pixel takes three bytes from the start of its row, so pixel x begins at byte
            // 3*x.
            std::uint8_t* p = picture.row(y) + 3 * x;
            p[0] = static_cast<std::uint8_t>(x * 255 / width);
            p[1] = static_cast<std::uint8_t>(y * 255 / height);
            p[2] = static_cast<std::uint8_t>((x / 16 + y / 16) % 2 ? 200 : 40);
        }
    return picture;
}

// Computes what effect `number` at level `n` should give by calling ApplyEffect on a fresh
// TProEffectImage seeded from `saved`; the dialog tests compare the window's picture to this pixel
// for pixel.
Bitmap Applied(int number, int n, const Bitmap& saved) {
    TProEffectImage image;
    ApplyEffect(number, n, image, saved);
    return image.picture();
}

// Each test gets its own temporary folder, which QTemporaryDir removes when the fixture is
// destroyed, and its own main window built on mBoxes.
class PixtoolFormsTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(mTemp.isValid()); }
    std::string path(const char* name) const { return mTemp.filePath(name).toStdString(); }
    // The default 640*480 is the size the status-bar test expects to read back as "640*480".
    std::string makeJpeg(const char* name, int width = 640, int height = 480) {
        SavePictureAsJpeg(TestPicture(width, height), path(name));
        return path(name);
    }
    // Number 0 reads the file panel; any other number reads the size panel.
    QString panel(TFrmMain& window, int number) {
        return window.findChild<QLabel*>(number == 0 ? "PanelFile" : "PanelSize")->text();
    }
    QAction* action(TFrmMain& window, const char* name) {
        return window.findChild<QAction*>(QString::fromLatin1(name));
    }
    // findChildren searches recursively, which is how captions under the "More ..." sub-menu, such
    // as Mosaic, are found; returns null when no caption matches.
    QAction* filterItem(TFrmMain& window, const QString& caption) {
        for (QAction* item : window.filterMenu()->findChildren<QAction*>())
            if (item->text() == caption) return item;
        return nullptr;
    }
    // A reference to the live picture, so a test sees preview changes made while a dialog is still
    // open.
    Bitmap& picture(TFrmMain& window) { return window.imageView()->image().picture(); }

    QTemporaryDir mTemp;
    BoxMessagePresenter mBoxes;  // the real boxes, as the program shows them
};

TEST_F(PixtoolFormsTest, ToolbarActionsAndMenusWithoutAFile) {
    TFrmMain window(mBoxes);
    // An empty argument list opens no file, which leaves every file-dependent action disabled.
    window.FormCreate({});
    EXPECT_EQ(window.windowTitle(), "Pixmend");
    EXPECT_EQ(panel(window, 0), "No image file opened");
    EXPECT_EQ(panel(window, 1), "Unknown dimension");

    // Toolbar items: caption, action, whether the caption shows; "-" separators.
    QStringList items;
    const auto* bar = window.findChild<QToolBar*>("ActionToolBar1");
    ASSERT_NE(bar, nullptr);
    for (QAction* a : bar->actions()) {
        if (a->isSeparator()) {
            items << "-";
            continue;
        }
        // widgetForAction gives the button the toolbar made for the action; its defaultAction is
        // the action it is bound to.
        auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(a));
        ASSERT_NE(button, nullptr);
        QAction* bound = button->defaultAction();
        // Each entry reads text:objectName, with "+caption" when the button shows more than its
        // icon; e.g. "&RGB:Action_RGB+caption".
        items << button->text() + ":" + bound->objectName() +
                     (button->toolButtonStyle() == Qt::ToolButtonIconOnly ? "" : "+caption");
        // Every toolbar action must carry an icon that yields a 16x16 pixmap.
        EXPECT_FALSE(bound->icon().pixmap(16, 16).isNull()) << bound->objectName().toStdString();
    }
    EXPECT_EQ(items.join(" "),
              "&Open:Action_Open &Save:Action_Save Save &as:Action_SaveAs "
              "Re&load:Action_Reload - &RGB:Action_RGB+caption &Crop:Action_Crop+caption - "
              "&Flip horizontally:Action_FlipHorizontally Fl&ip vertically:Action_FlipVertically "
              "Ro&tate:Action_Rotate - I&mage filter:Action_Filter+caption - &Help:Action_Help "
              "A&bout:Action_About");

    // A null hint means the tooltip is not checked; that is the case only for the two
    // Save-as-format items. With no file open only Open, those two items, Help and About are
    // enabled.
    const struct {
        const char* name;
        const char* caption;
        const char* hint;
        bool enabled;
    } actions[] = {
        {"Action_Open", "Open", "Open a Bitmap or JPEG image", true},
        {"Action_Save", "Save", "Save", false},
        {"Action_SaveAs", "Save as", "Save as", false},
        {"Action_Reload", "Reload", "Load the image file from disk again", false},
        {"Action_RGB", "RGB", "Adjust RGB value", false},
        {"Action_Crop", "Crop", "Crop the image", false},
        {"Action_FlipHorizontally", "Flip horizontally", "Flip horizontally", false},
        {"Action_FlipVertically", "Flip vertically", "Flip vertically", false},
        {"Action_Rotate", "Rotate", "Rotate anticlockwisely", false},
        {"Action_Filter", "Image filter", "Striking image effects", false},
        {"Action_SaveAsBmp", "Save as &Bitmap", nullptr, true},
        {"Action_SaveAsJpeg", "Save as &JPEG", nullptr, true},
        {"Action_Help", "Help", "Help topics", true},
        {"Action_About", "About", "About this program", true},
    };
    for (const auto& a : actions) {
        SCOPED_TRACE(a.name);
        QAction* found = action(window, a.name);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->text(), a.caption);
        if (a.hint) {
            EXPECT_EQ(found->toolTip(), a.hint);
        }
        EXPECT_EQ(found->isEnabled(), a.enabled);
    }

    // MenuText joins items with "|" and puts a sub-menu's items in brackets after its caption.
    EXPECT_EQ(MenuText(window.saveAsMenu()), "Save as &Bitmap|Save as &JPEG");
    EXPECT_EQ(MenuText(window.filterMenu()),
              "Gaussian blur|Split blur|Add color noise|Add mono noise|-|Contrast|Lightness|"
              "Darkness|Saturation|-|Solorize|Posterize|Gray scale|Invert|-|More ...[Anti alias|"
              "Fish eye|Emboss|Mosaic|Twist|Trace|Tile|Splitlight|Spotlight]");
}

TEST_F(PixtoolFormsTest, ACorruptJpegOnTheCommandLineGivesMessageThreeAfterTheWindowShows) {
    // A short file that cannot be decoded, so FormCreate must report a load error.
    std::ofstream(path("broken.jpg")) << "\xFF\xD8\xFF\xE0 this is not a JPEG";
    TFrmMain window(mBoxes);
    bool windowShown = false;
    QString caption, text;
    OnNextModal([&](QWidget* modal) {
        // Reading visibility from inside the box proves the window is shown before the error box
        // appears, not after it closes.
        windowShown = window.isVisible();
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        caption = box->windowTitle();
        text = box->text();
        box->accept();
    });
    // Blocks here until the box above is accepted.
    window.FormCreate({path("broken.jpg")});
    EXPECT_TRUE(windowShown);
    EXPECT_EQ(caption, "Error");
    EXPECT_EQ(text, "It is an invalid JPEG file.");
    // A failed load leaves the no-file state: both panel texts and a disabled Save.
    EXPECT_EQ(panel(window, 0), "No image file opened");
    EXPECT_EQ(panel(window, 1), "Unknown dimension");
    EXPECT_FALSE(action(window, "Action_Save")->isEnabled());
}

TEST_F(PixtoolFormsTest, OpenedFileAndRotationShowInTheStatusBar) {
    const std::string file = makeJpeg("photo.jpg");
    TFrmMain window(mBoxes);
    window.FormCreate({file});
    EXPECT_EQ(panel(window, 0), QString::fromStdString(file));
    EXPECT_EQ(panel(window, 1), "640*480");
    for (const char* name : {"Action_Save", "Action_Crop", "Action_Filter", "Action_Rotate"})
        EXPECT_TRUE(action(window, name)->isEnabled()) << name;
    // Rotation swaps the two dimensions: 640*480 becomes 480*640.
    action(window, "Action_Rotate")->trigger();
    EXPECT_EQ(panel(window, 1), "480*640");
}

TEST_F(PixtoolFormsTest, TheImageAreaFollowsTheWindowSize) {
    TFrmMain window(mBoxes);
    window.FormCreate({});
    auto* image = window.findChild<QWidget*>("ProEffectImage1");
    auto* bevel = window.findChild<QWidget*>("Bevel1");
    // The image's top-left corner is mapped into window coordinates, so the check holds whatever
    // the widget's parent is.
    const QRect designArea(image->mapTo(&window, QPoint(0, 0)), image->size());
    EXPECT_EQ(designArea, QRect(8, 37, 500, 348));
    EXPECT_EQ(bevel->geometry(), image->geometry());
    // Panel 0 is 400 wide and panel 1 100, or wider as its text needs, taken from panel 0.
    auto panels = [&] {
        return window.findChild<QLabel*>("PanelFile")->width() +
               window.findChild<QLabel*>("PanelSize")->width();
    };
    // The two panels together span the width of the image area, 500 here and 600 after the resize.
    EXPECT_EQ(panels(), 500);
    EXPECT_GE(window.findChild<QLabel*>("PanelSize")->width(), 100);

    window.resize(619, 461);
    // QTRY_COMPARE retries while events are processed, because the new layout is applied only
    // after the resize event is delivered. The margins stay fixed, 619-600 = 19 across and 461-398
    // = 63 down.
    QTRY_COMPARE(image->size(), QSize(600, 398));
    EXPECT_EQ(image->mapTo(&window, QPoint(0, 0)), QPoint(8, 37));
    EXPECT_EQ(bevel->geometry(), image->geometry());
    EXPECT_EQ(panels(), 600);
    // The minimum is the design area plus those margins: 500+19 by 348+63.
    EXPECT_EQ(window.minimumSize(), QSize(519, 411));
}

TEST_F(PixtoolFormsTest, SaveWarnsWithNoAsTheDefaultAndEnterWritesNothing) {
    const std::string file = makeJpeg("photo.jpeg");
    std::ifstream in(file, std::ios::binary);
    // The file's bytes before any edit, so the end can prove that Save wrote nothing.
    const std::string before{std::istreambuf_iterator<char>(in), {}};
    TFrmMain window(mBoxes);
    window.FormCreate({file});
    // The flip gives the window an unsaved change, so Save has something to write.
    action(window, "Action_FlipVertically")->trigger();
    QString caption;
    bool noIsDefault = false;
    OnNextModal([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        caption = box->windowTitle();
        noIsDefault = box->defaultButton() == box->button(QMessageBox::No);
        // Return presses the default button, here No, which declines the save.
        QTest::keyClick(box, Qt::Key_Return);
    });
    action(window, "Action_Save")->trigger();
    EXPECT_EQ(caption, "Warning");
    EXPECT_TRUE(noIsDefault);
    std::ifstream again(file, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(again), {}), before);
}

TEST_F(PixtoolFormsTest, SaveAsBitmapAfterAJpegKeepsTheTitleAndNamesTheNewFile) {
    TFrmMain window(mBoxes);
    window.FormCreate({makeJpeg("photo.jpg")});
    // No extension is typed, so the file name must come from the dialog's default suffix.
    const QString target = QString::fromStdString(path("copy"));  // no extension typed
    QString title, suffix;
    OnNextModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        title = dialog->windowTitle();
        suffix = dialog->defaultSuffix();
        // fileNameEdit is the object name of the name field in Qt's own widget-based file dialog.
        dialog->findChild<QLineEdit*>("fileNameEdit")->setText(target);
        // The accept slot is invoked through the meta-object, as pressing Save in the dialog
        // would.
        QMetaObject::invokeMethod(dialog, "accept");
    });
    action(window, "Action_SaveAsBmp")->trigger();
    EXPECT_EQ(title, "Save image file as Bitmap");
    EXPECT_EQ(suffix, "bmp");
    EXPECT_EQ(window.windowTitle(), "Pixmend");
    // The panel shows the chosen name with the "bmp" suffix added, while the window title stays
    // unchanged.
    EXPECT_EQ(panel(window, 0), target + ".bmp");
    EXPECT_EQ(InspectImage(path("copy.bmp")).kind, kImageBitmap);
}

TEST_F(PixtoolFormsTest, PosterizeOpensWithItsCaptionTextAndLevelThreePreview) {
    TFrmMain window(mBoxes);
    window.FormCreate({makeJpeg("photo.jpg", 160, 120)});
    const Bitmap start = picture(window);
    bool checked = false;
    OnNextModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<TFrmScale*>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), "Posterize");
        EXPECT_EQ(dialog->infoLabel()->text(), "(Posterize 1~100)");
        EXPECT_EQ(dialog->valueLabel()->text(), "1");
        EXPECT_TRUE(dialog->previewBox()->isChecked());
        // The preview is already applied while the dialog is open: the picture equals effect 20 at
        // level 1 and differs from the start.
        EXPECT_EQ(picture(window), Applied(20, 1, start));
        EXPECT_NE(picture(window), start);
        checked = true;
        dialog->reject();
    });
    filterItem(window, "Posterize")->trigger();
    EXPECT_TRUE(checked);
    // Rejecting the dialog puts back the picture as it was before the filter opened.
    EXPECT_EQ(picture(window), start);
}

TEST_F(PixtoolFormsTest, CancellingAFilterAfterMovingTheSliderLeavesEveryPixel) {
    TFrmMain window(mBoxes);
    window.FormCreate({makeJpeg("photo.jpg", 160, 120)});
    const Bitmap start = picture(window);
    OnNextModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<TFrmScale*>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->trackBar()->setValue(37);
        // Waits for the preview to catch up with the slider: effect 4 at 37.
        QTRY_COMPARE(picture(window), Applied(4, 37, start));
        EXPECT_EQ(dialog->valueLabel()->text(), "37");
        // Pressing BitBtn1 ends the dialog without applying, so every pixel returns to its start.
        QTest::mouseClick(dialog->findChild<QPushButton*>("BitBtn1"), Qt::LeftButton);
    });
    filterItem(window, "Contrast")->trigger();
    EXPECT_EQ(picture(window), start);
}

TEST_F(PixtoolFormsTest, OkAppliesTheSliderValueEvenWithThePreviewCleared) {
    TFrmMain window(mBoxes);
    window.FormCreate({makeJpeg("photo.jpg", 160, 120)});
    const Bitmap start = picture(window);
    OnNextModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<TFrmScale*>(modal);
        ASSERT_NE(dialog, nullptr);
        // The preview box starts checked, so this click clears it; from then on slider moves leave
        // the picture alone.
        QTest::mouseClick(dialog->previewBox(), Qt::LeftButton);
        EXPECT_EQ(picture(window), start);
        dialog->trackBar()->setValue(64);
        // Gives any queued preview update 30 ms to run, so the next check would catch one.
        QTest::qWait(30);
        EXPECT_EQ(picture(window), start);
        // BtnApply applies the slider's value of 64 even though no preview was shown.
        QTest::mouseClick(dialog->findChild<QPushButton*>("BtnApply"), Qt::LeftButton);
    });
    filterItem(window, "Mosaic")->trigger();
    EXPECT_EQ(picture(window), Applied(12, 64, start));
}

TEST_F(PixtoolFormsTest, RgbUndoBringsBackTheLabelsAndThePictureAndKeepsTheDialogOpen) {
    // TFrmRGB is shown without exec(), so the test drives it directly and needs no modal poll.
    TProEffectImage image(TestPicture(40, 30));
    const Bitmap start = image.picture();
    TFrmRGB dialog;
    dialog.AttachImage(image);
    dialog.show();
    // Slider 0 at its top value sets the red of every pixel to 255, as the loop below checks.
    dialog.trackBar(0)->setValue(255);
    EXPECT_EQ(dialog.valueLabel(0)->text(), "255");
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) ASSERT_EQ(image.picture().pixel(x, y).red, 255);
    // The sliders take negative values, shown as such in their labels.
    dialog.trackBar(2)->setValue(-20);
    EXPECT_EQ(dialog.valueLabel(2)->text(), "-20");

    // Undo resets all three labels to "0" and the picture to the saved bitmap, and the dialog
    // stays open.
    QTest::mouseClick(dialog.undoButton(), Qt::LeftButton);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(dialog.valueLabel(k)->text(), "0");
    EXPECT_EQ(image.picture(), start);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.savedBitmap(), start);
}

TEST_F(PixtoolFormsTest, CropKeepsTheRectangleAndCancelLeavesEveryPixel) {
    SavePictureAsBitmap(TestPicture(200, 100), path("wide.bmp"));
    TFrmMain window(mBoxes);
    window.FormCreate({path("wide.bmp")});
    const Bitmap start = picture(window);
    auto setCorners = [](QWidget* dialog, int x0, int y0, int x1, int y1) {
        dialog->findChild<QSpinBox*>("SpinX0")->setValue(x0);
        dialog->findChild<QSpinBox*>("SpinY0")->setValue(y0);
        dialog->findChild<QSpinBox*>("SpinX1")->setValue(x1);
        dialog->findChild<QSpinBox*>("SpinY1")->setValue(y1);
    };

    OnNextModal([&](QWidget* dialog) {
        EXPECT_EQ(dialog->windowTitle(), "Select a regtangular region");
        // The right and bottom spin boxes are capped at the picture's 200*100.
        EXPECT_EQ(dialog->findChild<QSpinBox*>("SpinX1")->maximum(), 200);
        EXPECT_EQ(dialog->findChild<QSpinBox*>("SpinY1")->maximum(), 100);
        // A right edge left of the left edge (20 < 30) disables BtnCrop.
        setCorners(dialog, 30, 40, 20, 60);  // right left of left: refused
        EXPECT_FALSE(dialog->findChild<QPushButton*>("BtnCrop")->isEnabled());
        setCorners(dialog, 10, 20, 120, 80);
        // While the dialog is open a frame is drawn into the live picture, so it differs from the
        // start.
        EXPECT_NE(picture(window), start);  // the frame
        // BitBtn2 closes the dialog without cropping, and the frame is removed.
        QTest::mouseClick(dialog->findChild<QPushButton*>("BitBtn2"), Qt::LeftButton);
    });
    action(window, "Action_Crop")->trigger();
    EXPECT_EQ(picture(window), start);

    OnNextModal([&](QWidget* dialog) {
        // The corners are start-inclusive and end-exclusive: 10..110 by 20..70 gives 100*50, with
        // new (0,0) = old (10,20) and new (99,49) = old (109,69).
        setCorners(dialog, 10, 20, 110, 70);
        QTest::mouseClick(dialog->findChild<QPushButton*>("BtnCrop"), Qt::LeftButton);
    });
    action(window, "Action_Crop")->trigger();
    EXPECT_EQ(panel(window, 1), "100*50");
    EXPECT_EQ(picture(window).pixel(0, 0), start.pixel(10, 20));
    EXPECT_EQ(picture(window).pixel(99, 49), start.pixel(109, 69));
}

TEST_F(PixtoolFormsTest, AboutBoxTexts) {
    TFrmMain window(mBoxes);
    window.FormCreate({});
    QStringList texts;
    OnNextModal([&](QWidget* dialog) {
        texts << dialog->windowTitle();
        for (const char* name : {"LblName", "LblAuthor", "LblDate", "LblInfo"})
            texts << dialog->findChild<QLabel*>(name)->text();
        // The About box has a fixed size of 346*152.
        EXPECT_EQ(dialog->size(), QSize(346, 152));
        dialog->close();
    });
    action(window, "Action_About")->trigger();
    // Five texts: the window title, then the four labels in the order of the name list.
    ASSERT_EQ(texts.size(), 5);
    EXPECT_EQ(texts[0], "About");
    EXPECT_EQ(texts[1], "Pixmend");
    EXPECT_TRUE(texts[2].startsWith("Developed by: "));
    EXPECT_TRUE(texts[3].contains("Papyra team"));
    EXPECT_EQ(texts[4], "A component of Papyra");
}

}  // namespace
}  // namespace papyra::editor

int main(int argc, char** argv) {
    // An offscreen platform is chosen only when the environment names none, and it must be set
    // before QApplication reads it.
    if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // QApplication strips the Qt options it knows from argv before Google Test parses the rest.
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
