// The GUI part of the core, offscreen: catalogue boxes, the image preview and the help viewer.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTimer>
#include <QWindow>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <utility>

#include "common/gui/HelpViewer.h"
#include "common/gui/ImagePreview.h"
#include "common/gui/PicturePreview.h"
#include "common/gui/ShowMessageOf.h"
#include "platform/Paths.h"

namespace papyra {
namespace {

struct SeenBox {
    QString caption, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
    QString defaultButton;
    bool modal = false;
};

// Shows catalogue box `code` and answers it with `answer` as a user would.
int Answer(int code, const std::string& arg, QMessageBox::StandardButton answer, SeenBox& seen) {
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        seen.caption = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        seen.modal = box->windowModality() == Qt::ApplicationModal;
        for (QAbstractButton* b : box->buttons())
            seen.buttons << b->text().remove(QLatin1Char('&'));
        seen.buttons.sort();
        if (box->defaultButton())
            seen.defaultButton = box->defaultButton()->text().remove(QLatin1Char('&'));
        box->button(answer)->click();
    });
    return ShowMessageOf(code, arg);
}

TEST(ShowMessageOf, YesNoBoxesReturnSixOrSeven) {
    SeenBox seen;
    EXPECT_EQ(Answer(24, "3", QMessageBox::Yes, seen), 6);
    EXPECT_EQ(seen.caption, "Confirmation");
    EXPECT_EQ(seen.text,
              "Are you sure you want to delete the 3 selected files?\n"
              "This action is irreversible!");
    EXPECT_EQ(seen.icon, QMessageBox::Warning);
    EXPECT_EQ(seen.buttons, (QStringList{"No", "Yes"}));
    EXPECT_EQ(seen.defaultButton, "No");
    EXPECT_TRUE(seen.modal);

    SeenBox second;
    EXPECT_EQ(Answer(19, "", QMessageBox::No, second), 7);
    EXPECT_EQ(second.icon, QMessageBox::Question);
    EXPECT_EQ(second.defaultButton, "Yes");
}

TEST(ShowMessageOf, ErrorBoxesReturnOneAndUnknownCodesShowNothing) {
    SeenBox seen;
    EXPECT_EQ(Answer(8, "", QMessageBox::Ok, seen), 1);
    EXPECT_EQ(seen.caption, "Error");
    EXPECT_EQ(seen.icon, QMessageBox::Critical);
    EXPECT_EQ(seen.text,
              "Unable to load configuration of the application.\n"
              "Default settings are loaded.");
    EXPECT_EQ(seen.buttons, QStringList{"OK"});

    SeenBox info;
    EXPECT_EQ(Answer(21, "", QMessageBox::Ok, info), 1);
    EXPECT_EQ(info.caption, "Information");
    EXPECT_EQ(info.icon, QMessageBox::Information);

    EXPECT_EQ(ShowMessageOf(40), 0);  // returns at once: no box to answer
}

TEST(PreviewPicture, ShowsThePictureOrThePlaceholder) {
    QTemporaryDir dir;
    SetProgramFolder(dir.path().toStdString());
    QLabel picture, placeholder;
    placeholder.show();
    // Bounds the size of the picture: it is shown as decoded.
    PreviewPicture preview(&picture, &placeholder, QRect(0, 0, 320, 240));
    preview.show(std::string(PAPYRA_TESTDATA) + "/jpeg/baseline_420_320x240.jpg", {});
    EXPECT_EQ(picture.pixmap().size(), QSize(320, 240));
    EXPECT_FALSE(placeholder.isVisible());
    EXPECT_FALSE(std::filesystem::exists(dir.path().toStdString() + "/preview.bmp"));

    preview.show(dir.path().toStdString() + "/missing.jpg", {});
    EXPECT_TRUE(picture.pixmap().isNull());
    EXPECT_TRUE(placeholder.isVisible());

    // Decoded in memory: a preview.bmp that cannot be written is no hindrance.
    std::filesystem::create_directory(DataFolder() + "preview.bmp");
    preview.show(std::string(PAPYRA_TESTDATA) + "/jpeg/baseline_420_320x240.jpg", {});
    EXPECT_EQ(picture.pixmap().size(), QSize(320, 240));
    EXPECT_FALSE(placeholder.isVisible());
}

TEST(PreviewPicture, FitsTheDecodedPictureAndRefitsFromIt) {
    QTemporaryDir dir;
    SetProgramFolder(dir.path().toStdString());
    const std::string photo = std::string(PAPYRA_TESTDATA) + "/jpeg/baseline_420_320x240.jpg";
    QWidget parent;
    QLabel picture(&parent), placeholder(&parent);
    const QRect bounds(10, 20, 160, 100);
    PreviewPicture preview(&picture, &placeholder, bounds);
    placeholder.show();
    parent.show();

    // Each fit from the 320*240 picture as decoded, never from the copy shown.
    const struct {
        PreviewFit fit;
        QSize shown;
    } cases[] = {
        {{true, false}, {133, 100}},   // shrunk into the bounds
        {{false, false}, {320, 240}},  // its own size again
        {{false, true}, {160, 100}},
        {{true, true}, {133, 100}},
    };
    preview.show(photo, cases[0].fit);
    EXPECT_FALSE(placeholder.isVisible());
    for (const auto& c : cases) {
        preview.fit(c.fit);
        EXPECT_EQ(picture.pixmap().size(), c.shown) << c.fit.keepAspect << c.fit.stretch;
        EXPECT_EQ(picture.geometry(), bounds);
    }

    preview.show(dir.path().toStdString() + "/missing.jpg", {true, false});
    EXPECT_TRUE(picture.pixmap().isNull());
    EXPECT_TRUE(placeholder.isVisible());
    preview.fit({false, true});  // nothing shown: nothing to fit
    EXPECT_TRUE(picture.pixmap().isNull());

    preview.show(photo, {true, false});
    preview.clear();
    EXPECT_TRUE(picture.pixmap().isNull());
    EXPECT_TRUE(placeholder.isVisible());
    preview.fit({true, false});  // cleared: the picture is gone too
    EXPECT_TRUE(picture.pixmap().isNull());
}

TEST(AddPicturePreview, ShowsTheCurrentPictureBesideTheList) {
    QTemporaryDir dir;
    const QString text = dir.path() + "/notes.jpg";  // named as a picture, holds none
    QFile(text).open(QIODevice::WriteOnly);
    QFileDialog dialog(nullptr, QStringLiteral("Pictures"), dir.path());
    AddPicturePreview(dialog);
    dialog.show();
    QApplication::processEvents();  // the layout settles
    auto* preview = dialog.findChild<QLabel*>(QStringLiteral("Preview"));
    // The splitter holds the places and the file list.
    auto* files = dialog.findChild<QSplitter*>(QStringLiteral("splitter"));
    ASSERT_TRUE(preview && files);
    EXPECT_GE(preview->mapTo(&dialog, QPoint(0, 0)).x(),
              files->mapTo(&dialog, QPoint(files->width(), 0)).x());

    const QString jpeg = QStringLiteral(PAPYRA_TESTDATA "/jpeg/baseline_420_320x240.jpg");
    for (const auto& [file, size] :
         {std::pair{jpeg, QSize(160, 120)}, std::pair{text, QSize(0, 0)},
          std::pair{dir.path(), QSize(0, 0)}, std::pair{jpeg, QSize(160, 120)}}) {
        emit dialog.currentChanged(file);
        EXPECT_EQ(preview->pixmap().size(), size) << file.toStdString();
    }
}

TEST(ShowHelpTopic, OpensTheTopicsPageInTheViewer) {
    SetProgramFolder(std::string(PAPYRA_SOURCE_DIR) + "/data");
    ShowHelpTopic(5);
    HelpViewer& viewer = HelpViewer::Instance();
    EXPECT_TRUE(viewer.isVisible());
    EXPECT_TRUE(viewer.browser()->source().toLocalFile().endsWith("help/task/search.htm"));
    EXPECT_TRUE(viewer.browser()->toPlainText().contains("Seekwell"));
    ShowHelpTopic(99);
    EXPECT_TRUE(viewer.browser()->source().toLocalFile().endsWith("help/index.htm"));
    SetProgramFolder(std::string(PAPYRA_SOURCE_DIR) + "/nowhere");
    ShowHelpTopic(1);
    EXPECT_TRUE(viewer.browser()->toPlainText().contains("Page not found"));
    viewer.close();
}

// A modal dialog blocks every window but its own child windows (Qt's rule:
// the dialog's window is an ancestor of theirs, counting transient parents).
// Help opened from a modal dialog is such a window, and is on its own again,
// still open, when the dialog goes.
TEST(ShowHelpTopic, TheViewerStaysUsableBesideAModalDialog) {
    SetProgramFolder(std::string(PAPYRA_SOURCE_DIR) + "/data");
    QDialog outer;
    outer.setWindowModality(Qt::ApplicationModal);
    outer.show();
    QDialog inner(&outer);
    inner.setWindowModality(Qt::ApplicationModal);
    inner.show();
    ASSERT_EQ(QApplication::activeModalWidget(), &inner);
    ShowHelpTopic(5);
    HelpViewer* viewer = &HelpViewer::Instance();
    ASSERT_TRUE(viewer->isVisible());
    ASSERT_NE(viewer->windowHandle(), nullptr);
    EXPECT_EQ(viewer->owner(), &inner);
    EXPECT_TRUE(
        inner.windowHandle()->isAncestorOf(viewer->windowHandle(), QWindow::IncludeTransients));
    EXPECT_TRUE(viewer->isWindow());
    EXPECT_EQ(viewer->windowModality(), Qt::NonModal);

    // The inner dialog closes: the viewer joins the dialog still up.
    inner.hide();
    EXPECT_EQ(viewer->owner(), nullptr);
    EXPECT_TRUE(viewer->isVisible());
    QApplication::processEvents();
    EXPECT_EQ(viewer->owner(), &outer);
    EXPECT_TRUE(
        outer.windowHandle()->isAncestorOf(viewer->windowHandle(), QWindow::IncludeTransients));
    EXPECT_TRUE(viewer->browser()->source().toLocalFile().endsWith("help/task/search.htm"));
    outer.hide();
    QApplication::processEvents();
    EXPECT_EQ(&HelpViewer::Instance(), viewer);
    EXPECT_EQ(viewer->owner(), nullptr);
    EXPECT_TRUE(viewer->isVisible());
    viewer->close();
}

// A dialog destroyed while still shown (no hide first) takes the viewer's
// pages with it unless the viewer leaves it in time.
TEST(ShowHelpTopic, TheViewerOutlivesADialogDestroyedWhileShown) {
    SetProgramFolder(std::string(PAPYRA_SOURCE_DIR) + "/data");
    auto* dialog = new QDialog;
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->show();
    ShowHelpTopic(1);
    ShowHelpTopic(5);
    QPointer<HelpViewer> viewer = &HelpViewer::Instance();
    ASSERT_EQ(viewer->owner(), dialog);
    delete dialog;
    ASSERT_FALSE(viewer.isNull());
    EXPECT_EQ(viewer->owner(), nullptr);
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_TRUE(viewer->browser()->isBackwardAvailable());
    EXPECT_TRUE(viewer->browser()->source().toLocalFile().endsWith("help/task/search.htm"));
    viewer->close();
}

}  // namespace
}  // namespace papyra

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
