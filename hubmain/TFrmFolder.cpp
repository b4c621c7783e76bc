/*
 * Runs a modal folder picker built from a path edit, a drop-down of places, a folder tree and a
 * file list, all kept in step by showFolder. Each browsing widget sends the chosen folder to
 * showFolder, which moves the tree's current row, sets the list's root, picks the nearest place
 * and writes the edit. Two file system models share one icon provider, so the models must be
 * destroyed before it. An event filter on the tree records the first user input, which ends the
 * automatic scrolling back to the current folder. OK reads the edit, and a folder that is not yet
 * there is created only after the user agrees.
 */
#include "hubmain/TFrmFolder.h"

#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileIconProvider>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QTimer>
#include <QTreeView>

#include "common/FileOperations.h"
#include "common/MessageCodes.h"
#include "common/services/MessagePresenter.h"

namespace papyra::hub {

namespace {

// Mount types in this list are left out of the places drop-down, so only volumes with other types
// are offered.
bool IsPseudoFileSystem(const QByteArray& type) {
    static const char* const pseudo[] = {
        "proc",      "sysfs",       "devtmpfs", "devpts", "cgroup",     "cgroup2",
        "tmpfs",     "overlay",     "squashfs", "autofs", "securityfs", "debugfs",
        "tracefs",   "mqueue",      "pstore",   "bpf",    "fusectl",    "configfs",
        "hugetlbfs", "binfmt_misc", "ramfs",    "nsfs"};
    // Compares the whole type name, so a type that merely begins with a listed name is still
    // offered.
    for (const char* name : pseudo)
        if (type == name) return true;
    return false;
}

}  // namespace

TFrmFolder::TFrmFolder(MessagePresenter& messages, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      mMessages(messages) {
    setObjectName(QStringLiteral("FrmFolder"));
    setWindowTitle(QStringLiteral("Choose a destination folder"));
    setFixedSize(468, 316);
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(8);
    setFont(font);

    auto* label = new QLabel(QStringLiteral("Folder name (with full path)"), this);
    label->setGeometry(16, 14, 433, 16);
    EdtPath = new QLineEdit(this);
    EdtPath->setObjectName(QStringLiteral("EdtPath"));
    EdtPath->setGeometry(16, 32, 433, 21);
    EdtPath->setToolTip(QStringLiteral("Include full path please!\nEg: '%1'")
                            .arg(QDir::homePath() + QStringLiteral("/Pictures")));
    label->setBuddy(EdtPath);

    ShellComboBox1 = new QComboBox(this);
    ShellComboBox1->setObjectName(QStringLiteral("ShellComboBox1"));
    ShellComboBox1->setGeometry(16, 64, 233, 22);
    ShellComboBox1->setToolTip(QStringLiteral("Drivers, special folders..."));
    ShellComboBox1->setMaxVisibleItems(8);

    // Icons from the desktop's theme, else the style's own folder and file icons.
    mIcons = std::make_unique<QFileIconProvider>();
    // The folder model shows directories only, and rooting it at "/" lets the tree reach every
    // folder on the system.
    mFolders = new QFileSystemModel(this);
    mFolders->setIconProvider(mIcons.get());
    mFolders->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    mFolders->setRootPath(QStringLiteral("/"));
    ShellTreeView1 = new QTreeView(this);
    ShellTreeView1->setObjectName(QStringLiteral("ShellTreeView1"));
    ShellTreeView1->setGeometry(16, 96, 233, 153);
    ShellTreeView1->setToolTip(QStringLiteral("Folder treeview"));
    ShellTreeView1->setModel(mFolders);
    ShellTreeView1->setRootIndex(mFolders->index(QStringLiteral("/")));
    ShellTreeView1->setHeaderHidden(true);
    // Hides every column except the name, so the tree shows one column however many the model
    // reports.
    for (int column = 1; column < mFolders->columnCount(); ++column)
        ShellTreeView1->hideColumn(column);

    mFiles = new QFileSystemModel(this);
    mFiles->setIconProvider(mIcons.get());
    mFiles->setFilter(QDir::AllEntries | QDir::NoDotAndDotDot);
    // Writable, so the list's edit triggers can rename an entry in place.
    mFiles->setReadOnly(false);
    ShellListView1 = new QListView(this);
    ShellListView1->setObjectName(QStringLiteral("ShellListView1"));
    ShellListView1->setGeometry(264, 64, 185, 185);
    ShellListView1->setToolTip(QStringLiteral("File list"));
    ShellListView1->setModel(mFiles);
    ShellListView1->setEditTriggers(QAbstractItemView::EditKeyPressed |
                                    QAbstractItemView::SelectedClicked);

    BtnOK = new QPushButton(QStringLiteral("&OK"), this);
    BtnOK->setObjectName(QStringLiteral("BtnOK"));
    BtnOK->setGeometry(232, 272, 105, 25);
    BtnOK->setDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("&Cancel"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setGeometry(344, 272, 105, 25);

    connect(BtnOK, &QPushButton::clicked, this, &TFrmFolder::BtnOKClick);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    connect(ShellTreeView1->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                // Selecting a tree row re-enters showFolder, which then finds the tree already
                // current and updates only the list, the drop-down and the edit.
                if (current.isValid()) showFolder(mFolders->filePath(current));
            });
    connect(ShellComboBox1, &QComboBox::activated, this,
            [this](int index) { showFolder(ShellComboBox1->itemData(index).toString()); });
    connect(ShellListView1, &QListView::activated, this, [this](const QModelIndex& index) {
        // Only folders are opened from the list; activating a file does nothing.
        if (mFiles->isDir(index)) showFolder(mFiles->filePath(index));
    });
    // The tree learns its rows as the folders are read and sorts them later:
    // until the user works the tree, every such change brings the current
    // folder back into view.
    const auto follow = [this] {
        if (!mFollowCurrent || !ShellTreeView1->currentIndex().isValid()) return;
        // Deferred to the next turn of the event loop, so the scroll happens after the model has
        // finished inserting or sorting rows.
        QTimer::singleShot(0, this, [this] {
            if (mFollowCurrent) ShellTreeView1->scrollTo(ShellTreeView1->currentIndex());
        });
    };
    connect(mFolders, &QFileSystemModel::directoryLoaded, this, follow);
    connect(mFolders, &QAbstractItemModel::layoutChanged, this, follow);
    connect(mFolders, &QAbstractItemModel::rowsInserted, this, follow);
    // Mouse presses and wheel events arrive at the viewport, while key presses arrive at the view
    // itself, so both need the filter.
    ShellTreeView1->viewport()->installEventFilter(this);
    ShellTreeView1->installEventFilter(this);
    fillPlaces();
    showFolder(QDir::homePath());
    // The edit starts empty even though the home folder is shown, so OK does nothing until the
    // user picks or types a folder.
    EdtPath->clear();
}

TFrmFolder::~TFrmFolder() {
    // The models' threads ask the icon provider: they go first.
    delete mFolders;
    // Deleting them here also removes them from the dialog's children, so QObject's later cleanup
    // of its children does not reach them again.
    delete mFiles;
}

void TFrmFolder::fillPlaces() {
    // Skips locations that are empty, missing on disk or already listed. For example, a Pictures
    // location identical to Home adds only one item.
    const auto addPlace = [this](QStandardPaths::StandardLocation location, const QString& name) {
        const QString path = QStandardPaths::writableLocation(location);
        if (!path.isEmpty() && QDir(path).exists() && ShellComboBox1->findData(path) < 0)
            ShellComboBox1->addItem(name, path);
    };
    addPlace(QStandardPaths::HomeLocation, QStringLiteral("Home"));
    addPlace(QStandardPaths::DesktopLocation, QStringLiteral("Desktop"));
    addPlace(QStandardPaths::PicturesLocation, QStringLiteral("Pictures"));
    // Volumes come after the standard locations. A root that is already listed, such as "/" or a
    // home mounted as its own volume, keeps its earlier name.
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        if (!volume.isValid() || !volume.isReady() || IsPseudoFileSystem(volume.fileSystemType()))
            continue;
        const QString root = volume.rootPath();
        if (ShellComboBox1->findData(root) >= 0) continue;
        const QString name = volume.displayName() == root
                                 ? root
                                 : QStringLiteral("%1 (%2)").arg(volume.displayName(), root);
        ShellComboBox1->addItem(name, root);
    }
}

void TFrmFolder::showFolder(const QString& path) {
    // Ignores empty text and anything that is not an existing directory, so an item with no data
    // changes nothing.
    if (path.isEmpty() || !QFileInfo(path).isDir()) return;
    const QModelIndex treeIndex = mFolders->index(path);
    // The inequality test stops the currentChanged handler from starting the tree work a second
    // time when setCurrentIndex calls back into this method.
    if (treeIndex.isValid() && ShellTreeView1->currentIndex() != treeIndex) {
        // Expands every ancestor so that the row is visible before it becomes current and is
        // scrolled to.
        for (QModelIndex parent = treeIndex.parent(); parent.isValid(); parent = parent.parent())
            ShellTreeView1->expand(parent);
        ShellTreeView1->setCurrentIndex(treeIndex);
        ShellTreeView1->scrollTo(treeIndex);
    }
    // setRootPath starts loading the folder and returns its index, which becomes the list's root.
    ShellListView1->setRootIndex(mFiles->setRootPath(path));
    ShellComboBox1->setCurrentIndex(nearestPlace(path));
    EdtPath->setText(path);
}

bool TFrmFolder::eventFilter(QObject* watched, QEvent* event) {
    const bool userInput = event->type() == QEvent::MouseButtonPress ||
                           event->type() == QEvent::Wheel || event->type() == QEvent::KeyPress;
    if (userInput && (watched == ShellTreeView1 || watched == ShellTreeView1->viewport()))
        mFollowCurrent = false;
    return QDialog::eventFilter(watched, event);
}

int TFrmFolder::nearestPlace(const QString& path) const {
    // The deepest place holding the folder, so that the drop-down never goes on
    // naming a place the user has left.
    int nearest = -1;
    qsizetype nearestLength = -1;
    const QString folder = QDir::cleanPath(path);
    // With places "/" and "/home/u", the folder "/home/u/Pictures" is held by both, and the longer
    // "/home/u" wins. "/home/user2" does not match "/home/u" because the prefix tested is
    // "/home/u/".
    for (int i = 0; i < ShellComboBox1->count(); ++i) {
        const QString place = QDir::cleanPath(ShellComboBox1->itemData(i).toString());
        const bool holds =
            folder == place ||
            folder.startsWith(place.endsWith(QLatin1Char('/')) ? place : place + '/');
        if (holds && place.size() > nearestLength) {
            nearest = i;
            nearestLength = place.size();
        }
    }
    return nearest;
}

void TFrmFolder::BtnOKClick() {
    const std::string text = EdtPath->text().toStdString();
    // Empty text leaves the dialog open and does not ask anything.
    if (text.empty()) return;
    if (!IsFullFolderPath(text)) {
        // Any answer other than Yes leaves the dialog open with the text unchanged.
        if (mMessages.showMessage(kMessageConfirmCreateFolder) != kIdYes) return;
        if (!CreateFolderWithParents(text)) {
            mMessages.showMessage(kMessageFolderNotCreated);
            return;
        }
    }
    // Stored only on the accepting path, so folder() stays empty after a cancel.
    mFolder = text;
    accept();
}

}  // namespace papyra::hub
