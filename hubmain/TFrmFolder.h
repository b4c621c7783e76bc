#pragma once

#include <QDialog>
#include <memory>
#include <string>

class QComboBox;
class QFileIconProvider;
class QFileSystemModel;
class QLineEdit;
class QListView;
class QPushButton;
class QTreeView;

namespace papyra {
class MessagePresenter;
}  // namespace papyra

namespace papyra::hub {

// "Choose a destination folder": a typed full path or one browsed in the
// places drop-down, the folder tree and the file list, which follow each
// other. OK accepts only an existing folder, offering to create a missing one
// with its missing parents.
class TFrmFolder : public QDialog {
    Q_OBJECT

  public:
    TFrmFolder(MessagePresenter& messages, QWidget* parent = nullptr);
    ~TFrmFolder() override;

    // EdtPath's text as it was confirmed; valid after the dialog accepted.
    const std::string& folder() const { return mFolder; }

    QLineEdit* pathEdit() const { return EdtPath; }
    QComboBox* places() const { return ShellComboBox1; }
    QTreeView* folderTree() const { return ShellTreeView1; }
    QListView* fileList() const { return ShellListView1; }
    QPushButton* okButton() const { return BtnOK; }

    // Shows `path` in the tree and the list and puts it into the edit.
    void showFolder(const QString& path);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private slots:
    void BtnOKClick();

  private:
    void fillPlaces();
    // Index of the place that is `path` or the deepest one holding it; -1 for none.
    int nearestPlace(const QString& path) const;

    MessagePresenter& mMessages;
    std::string mFolder;
    std::unique_ptr<QFileIconProvider> mIcons;
    QFileSystemModel* mFolders = nullptr;
    QFileSystemModel* mFiles = nullptr;
    QLineEdit* EdtPath = nullptr;
    QComboBox* ShellComboBox1 = nullptr;
    QTreeView* ShellTreeView1 = nullptr;
    QListView* ShellListView1 = nullptr;
    QPushButton* BtnOK = nullptr;
    QPushButton* BitBtn2 = nullptr;
    // The tree keeps the current folder in view until the user works it.
    bool mFollowCurrent = true;
};

}  // namespace papyra::hub
