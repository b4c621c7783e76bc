/*
 * Drives the destination folder chooser against a temporary directory, with a fake message
 * presenter. The tests cover its fixed layout, the places box, browsing, and what OK does with the
 * typed path: nothing when it is empty, accept when the folder exists, and ask before creating it
 * when it is missing. The fixture shows the dialog as soon as it is built. confirm types into the
 * path edit and clicks OK, and codes lists the message codes shown so far. main forces the
 * offscreen platform unless one is already set, so the tests run without a display.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "common/MessageCodes.h"
#include "hubmain/TFrmFolder.h"
#include "tests/fakes/FakeServices.h"

namespace papyra::hub {
namespace {

namespace fs = std::filesystem;

class TFrmFolderTest : public ::testing::Test {
  protected:
    TFrmFolderTest() : root(mTemp.path().toStdString()), dialog(messages) { dialog.show(); }
    // Types the text and presses OK; true when the dialog closed with OK.
    bool confirm(const std::string& text) {
        dialog.pathEdit()->setText(QString::fromStdString(text));
        QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
        // Both checks are needed: a dialog that stays open after a refused create still has no
        // Accepted result, and one that closes with Rejected is not a success either.
        return dialog.result() == QDialog::Accepted && !dialog.isVisible();
    }
    std::vector<int> codes() const {
        std::vector<int> shown;
        for (const auto& box : messages.shown) shown.push_back(box.code);
        return shown;
    }

    // Member order matters: root is initialised from mTemp and dialog from messages, so these must
    // stay declared before their users.
    QTemporaryDir mTemp;
    std::string root;
    FakeMessagePresenter messages;
    TFrmFolder dialog;
};

TEST_F(TFrmFolderTest, LayoutAndPlaces) {
    EXPECT_EQ(dialog.windowTitle(), "Choose a destination folder");
    EXPECT_EQ(dialog.size(), QSize(468, 316));
    EXPECT_EQ(dialog.pathEdit()->geometry(), QRect(16, 32, 433, 21));
    EXPECT_EQ(dialog.folderTree()->geometry(), QRect(16, 96, 233, 153));
    EXPECT_EQ(dialog.fileList()->geometry(), QRect(264, 64, 185, 185));
    EXPECT_TRUE(dialog.okButton()->isDefault());
    EXPECT_TRUE(dialog.pathEdit()->text().isEmpty());
    EXPECT_GE(dialog.places()->findData(QDir::homePath()), 0);
    EXPECT_GE(dialog.places()->findData(QStringLiteral("/")), 0);
}

TEST_F(TFrmFolderTest, BrowsingFillsTheEditAndTheList) {
    fs::create_directories(root + "/inner");
    std::ofstream(root + "/inner/a.jpg") << "x";
    // The tree's current index must follow to "inner" as well as the edit text.
    dialog.showFolder(QString::fromStdString(root + "/inner"));
    EXPECT_EQ(dialog.pathEdit()->text().toStdString(), root + "/inner");
    EXPECT_EQ(dialog.folderTree()->model()->data(dialog.folderTree()->currentIndex()).toString(),
              "inner");
    // A path that is no folder leaves everything as it was.
    dialog.showFolder(QString::fromStdString(root + "/inner/a.jpg"));
    EXPECT_EQ(dialog.pathEdit()->text().toStdString(), root + "/inner");

    const int home = dialog.places()->findData(QDir::homePath());
    ASSERT_GE(home, 0);
    // Emitting the signal directly stands in for a user picking the home entry.
    dialog.places()->activated(home);
    EXPECT_EQ(dialog.pathEdit()->text(), QDir::homePath());
}

TEST_F(TFrmFolderTest, PlacesShowTheDeepestPlaceHoldingTheFolder) {
    // A home of our own, so that the places are known.
    const QByteArray oldHome = qgetenv("HOME");
    // HOME is swapped only around construction; the places read then stay in the box after HOME is
    // restored, as the check below shows.
    qputenv("HOME", QByteArray::fromStdString(root));
    fs::create_directories(root + "/Pictures/2024");
    // Pictures2 shares its leading characters with Pictures, so its expected place is root and not
    // Pictures.
    fs::create_directories(root + "/Pictures2");
    fs::create_directories(root + "/Other");
    TFrmFolder chooser(messages);
    qputenv("HOME", oldHome);
    ASSERT_GE(chooser.places()->findData(QString::fromStdString(root + "/Pictures")), 0);

    // In this order, so that each case leaves a place the next one must drop.
    const struct {
        std::string folder;
        std::string place;
    } cases[] = {
        {root + "/Pictures", root + "/Pictures"},
        {root + "/Pictures/2024", root + "/Pictures"},
        {root + "/Other", root},
        {root + "/Pictures2", root},
        {root + "/Pictures/", root + "/Pictures"},
        {"/", "/"},
    };
    for (const auto& c : cases) {
        chooser.showFolder(QString::fromStdString(c.folder));
        EXPECT_EQ(chooser.places()->currentData().toString().toStdString(), c.place) << c.folder;
    }
}

// When the chooser opens, the places box, the tree and the list show one
// folder (the home folder): the tree has it selected and in view, the list
// holds its entries.
TEST_F(TFrmFolderTest, TheThreeControlsAgreeWhenItOpens) {
    const QByteArray oldHome = qgetenv("HOME");
    const std::string home = root + "/deep/er/home";
    qputenv("HOME", QByteArray::fromStdString(home));
    fs::create_directories(home);
    std::ofstream(home + "/notes.txt") << "x";
    TFrmFolder chooser(messages);
    qputenv("HOME", oldHome);
    chooser.show();
    const QString expected = QString::fromStdString(home);
    QTreeView* tree = chooser.folderTree();
    auto* folders = static_cast<QFileSystemModel*>(tree->model());
    auto* files = static_cast<QFileSystemModel*>(chooser.fileList()->model());
    // The file system model fills itself in the background, so this waits until the one file
    // appears; the short wait after it lets the tree settle.
    QTRY_COMPARE(files->rowCount(chooser.fileList()->rootIndex()), 1);
    QTest::qWait(100);
    EXPECT_EQ(chooser.places()->currentData().toString(), expected);
    EXPECT_EQ(chooser.places()->currentText(), "Home");
    EXPECT_EQ(folders->filePath(tree->currentIndex()), expected);
    EXPECT_TRUE(tree->selectionModel()->isSelected(tree->currentIndex()));
    EXPECT_TRUE(tree->viewport()->rect().intersects(tree->visualRect(tree->currentIndex())));
    EXPECT_EQ(files->filePath(chooser.fileList()->rootIndex()), expected);
    // The edit stays empty until the user picks or types a folder.
    EXPECT_TRUE(chooser.pathEdit()->text().isEmpty());
}

TEST_F(TFrmFolderTest, EmptyEditDoesNothingAndExistingFolderIsReturnedAsTyped) {
    // An empty edit neither closes the dialog nor shows a message.
    EXPECT_FALSE(confirm(""));
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_TRUE(dialog.isVisible());

    EXPECT_TRUE(confirm(root + "/"));
    EXPECT_EQ(dialog.folder(), root + "/");
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(TFrmFolderTest, MissingFolderIsCreatedWithItsParentsOnYesOnly) {
    const std::string nested = root + "/new/deeper";
    // The fake presenter answers each question with the next queued answer; No leaves the text,
    // the dialog and the disk as they were.
    messages.answers = {kIdNo};
    EXPECT_FALSE(confirm(nested));
    EXPECT_EQ(codes(), std::vector<int>{kMessageConfirmCreateFolder});
    EXPECT_EQ(dialog.pathEdit()->text().toStdString(), nested);
    EXPECT_FALSE(fs::exists(root + "/new"));

    messages.answers = {kIdYes};
    // Yes creates both missing levels at once, and the folder is returned as typed.
    EXPECT_TRUE(confirm(nested));
    EXPECT_TRUE(fs::is_directory(nested));
    EXPECT_EQ(dialog.folder(), nested);
}

TEST_F(TFrmFolderTest, FolderThatCannotBeCreatedKeepsTheDialogOpen) {
    std::ofstream(root + "/file") << "x";
    // One path lies below a regular file and the other is relative; both are asked about and then
    // reported as not created.
    for (const std::string& text : {root + "/file/below", std::string("relative/folder")}) {
        messages.shown.clear();
        messages.answers = {kIdYes};
        EXPECT_FALSE(confirm(text)) << text;
        EXPECT_EQ(codes(),
                  (std::vector<int>{kMessageConfirmCreateFolder, kMessageFolderNotCreated}));
        EXPECT_EQ(dialog.pathEdit()->text().toStdString(), text);
        EXPECT_TRUE(dialog.isVisible());
    }
    // The relative path must not have been created against the working directory.
    EXPECT_FALSE(fs::exists("relative"));
}

}  // namespace
}  // namespace papyra::hub

int main(int argc, char** argv) {
    // The overwrite flag is harmless here, as the call runs only when the variable is unset.
    if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
