/*
 * Builds the editor's main window and wires it to Editor, which owns what the commands do; the
 * window serves as Editor's host, answering with file choosers and the filter, RGB and crop
 * dialogs. Each toolbar and menu action runs one Editor call through runCommand, which then
 * refreshes the enabled actions and the status panels from Editor::state. FormResize places the
 * bevel and picture from EditorLayoutOf and sizes the status panels on every resize. The
 * constructor ends with one layout pass and one state update, so the window is complete before
 * FormCreate shows it.
 */
#include "pixtool/TFrmMain.h"

#include <QAction>
#include <QActionEvent>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>

#include "common/gui/HelpViewer.h"
#include "common/gui/MessageCatalogue.h"
#include "pixtool/EditorLayout.h"
#include "pixtool/EffectImageView.h"
#include "pixtool/FileChoice.h"
#include "pixtool/FocusFrame.h"
#include "pixtool/FormSupport.h"
#include "pixtool/PictureFileDialog.h"
#include "pixtool/TFrmAbout.h"
#include "pixtool/TFrmRGB.h"
#include "pixtool/TFrmRegion.h"
#include "pixtool/TFrmScale.h"

namespace papyra::editor {

namespace {

// FormResize subtracts the toolbar height to turn layout coordinates into the central widget's
// coordinates.
constexpr int kToolBarHeight = 27;
constexpr int kStatusBarHeight = 22;
// The size panel's width in the design font; FormResize makes it wider only when the current font
// needs more.
constexpr int kSizePanelWidth = 100;

// A toolbar button bound to an action but with a caption of its own (the
// item's caption, with its accelerator), kept when the action changes.
class ToolItem : public QToolButton {
  public:
    // setDefaultAction puts the action's caption on the button, so setText follows it to show the
    // item's own caption. The object name is "Item_" plus the action's, e.g. Item_Action_Open.
    ToolItem(QAction* action, const QString& caption, bool showCaption, QWidget* parent)
        : QToolButton(parent), mCaption(caption) {
        setDefaultAction(action);
        setText(mCaption);
        setToolButtonStyle(showCaption ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly);
        setAutoRaise(true);
        setObjectName(QStringLiteral("Item_") + action->objectName());
    }

  protected:
    void actionEvent(QActionEvent* event) override {
        QToolButton::actionEvent(event);
        // QToolButton copies the action's text again on each change, for example when
        // Action_UpdateStateUpdate enables or disables it, so the item's caption is put back.
        if (event->type() == QEvent::ActionChanged) setText(mCaption);
    }

  private:
    QString mCaption;
};

// The toolbar's look: a light face, a framed highlight under the mouse, the
// button face while pressed, a line along its bottom edge.
const char* const kToolBarStyle =
    "QToolBar#ActionToolBar1 { background: #f7f6ee; border: none;"
    " border-bottom: 1px solid #a0a0a0; spacing: 0px; padding: 1px 2px; }"
    "QToolBar#ActionToolBar1 QToolButton { border: 1px solid transparent; padding: 2px; }"
    "QToolBar#ActionToolBar1 QToolButton:hover { background: #f7f6ee;"
    " border: 1px solid #316ac5; }"
    "QToolBar#ActionToolBar1 QToolButton:pressed { background: palette(button); }";

}  // namespace

// mImage is created in the initializer so that mEditor can bind to its image; this works because
// mImage is declared before mEditor.
TFrmMain::TFrmMain() : mImage(new EffectImageView), mEditor(*this, mImage->image()) {
    setObjectName(QStringLiteral("FrmMain"));
    setWindowTitle(QStringLiteral("Pixmend"));
    SetDialogFont(this);

    // The bevel and the picture are siblings in a client widget with no layout. FormResize gives
    // both the same rectangle, and the picture, created later, lies on top.
    auto* client = new QWidget(this);
    mBevel = new QFrame(client);
    mBevel->setObjectName(QStringLiteral("Bevel1"));
    mBevel->setFrameShape(QFrame::Panel);
    mBevel->setFrameShadow(QFrame::Sunken);
    mImage->setParent(client);
    mImage->setObjectName(QStringLiteral("ProEffectImage1"));
    setCentralWidget(client);

    buildMenus();
    buildToolBar();

    mPanelFile = new QLabel(this);
    mPanelFile->setObjectName(QStringLiteral("PanelFile"));
    mPanelSize = new QLabel(this);
    mPanelSize->setObjectName(QStringLiteral("PanelSize"));
    for (QLabel* panel : {mPanelFile, mPanelSize}) {
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        panel->setIndent(2);
    }
    QStatusBar* status = statusBar();
    status->setObjectName(QStringLiteral("StatusBar1"));
    status->setFixedHeight(kStatusBarHeight);
    // Without the grip, the two panels' fixed widths from FormResize fill the bar.
    status->setSizeGripEnabled(false);  // the two panels take the whole width
    status->addWidget(mPanelFile);
    status->addWidget(mPanelSize);

    // The client area's design size is its minimum too.
    setMinimumSize(kEditorClientWidth, kEditorClientHeight);
    resize(kEditorClientWidth, kEditorClientHeight);
    // Places the picture and fills the panels now, rather than waiting for the first resize event.
    FormResize();
    Action_UpdateStateUpdate();
}

// The action is owned by the window. An empty hint makes the tool tip the caption without its "&":
// "Save as &Bitmap" gives "Save as Bitmap". The copy keeps the caption itself unchanged.
QAction* TFrmMain::makeAction(const char* name, const QString& caption, const QString& hint,
                              const char* picture, void (TFrmMain::*handler)()) {
    auto* action = new QAction(QIcon(ArtworkPath(picture)), caption, this);
    action->setObjectName(QString::fromLatin1(name));
    action->setToolTip(hint.isEmpty() ? QString(caption).remove(QLatin1Char('&')) : hint);
    action->setIconVisibleInMenu(true);
    connect(action, &QAction::triggered, this, handler);
    return action;
}

// Builds the filter menu from FilterMenuItems in order. Every ordinary item becomes an action
// bound to ApplyFilter, which chooses the effect by the action's text.
void TFrmMain::buildMenus() {
    QAction* saveAsBmp = makeAction("Action_SaveAsBmp", QStringLiteral("Save as &Bitmap"), {},
                                    "save-bitmap", &TFrmMain::Action_SaveAsBmpExecute);
    QAction* saveAsJpeg = makeAction("Action_SaveAsJpeg", QStringLiteral("Save as &JPEG"), {},
                                     "save-jpeg", &TFrmMain::Action_SaveAsJpegExecute);
    mSaveAsMenu = new QMenu(this);
    mSaveAsMenu->setObjectName(QStringLiteral("PopupMenuSaveAs"));
    mSaveAsMenu->addAction(saveAsBmp);
    mSaveAsMenu->addAction(saveAsJpeg);

    mFilterMenu = new QMenu(this);
    mFilterMenu->setObjectName(QStringLiteral("PopupMenuFilter"));
    QMenu* menu = mFilterMenu;
    for (const std::string_view item : FilterMenuItems()) {
        const QString caption =
            QString::fromLatin1(item.data(), static_cast<qsizetype>(item.size()));
        if (item == "-") {
            menu->addSeparator();
        } else if (item == kFilterSubMenu) {
            // menu is never set back to the top level, so every later item goes into the newest
            // submenu.
            menu = mFilterMenu->addMenu(caption);
        } else {
            // The caption is the item's whole text: "&" would make an accelerator.
            QAction* action = menu->addAction(caption);
            connect(action, &QAction::triggered, this, &TFrmMain::ApplyFilter);
        }
    }
}

// Rows are in toolbar order, and an all-null row adds a separator. Rows with needsFile join
// mFileActions, so they are disabled while no file is open; Open, Help and About stay enabled.
// Only RGB, Crop and Image filter show their caption beside the icon.
void TFrmMain::buildToolBar() {
    struct Item {
        const char* name;
        const char* actionCaption;
        const char* hint;
        const char* picture;
        void (TFrmMain::*handler)();
        const char* itemCaption;  // nullptr: a separator before the item
        bool showCaption;
        bool needsFile;
    };
    const Item items[] = {
        {"Action_Open", "Open", "Open a Bitmap or JPEG image", "open",
         &TFrmMain::Action_OpenExecute, "&Open", false, false},
        {"Action_Save", "Save", "Save", "save", &TFrmMain::Action_SaveExecute, "&Save", false,
         true},
        {"Action_SaveAs", "Save as", "Save as", "save-as", &TFrmMain::Action_SaveAsExecute,
         "Save &as", false, true},
        {"Action_Reload", "Reload", "Load the image file from disk again", "reload",
         &TFrmMain::Action_ReloadExecute, "Re&load", false, true},
        {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, false, false},
        {"Action_RGB", "RGB", "Adjust RGB value", "rgb", &TFrmMain::Action_RGBExecute, "&RGB", true,
         true},
        {"Action_Crop", "Crop", "Crop the image", "crop", &TFrmMain::Action_CropExecute, "&Crop",
         true, true},
        {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, false, false},
        {"Action_FlipHorizontally", "Flip horizontally", "Flip horizontally", "flip-horizontal",
         &TFrmMain::Action_FlipHorizontallyExecute, "&Flip horizontally", false, true},
        {"Action_FlipVertically", "Flip vertically", "Flip vertically", "flip-vertical",
         &TFrmMain::Action_FlipVerticallyExecute, "Fl&ip vertically", false, true},
        {"Action_Rotate", "Rotate", "Rotate anticlockwisely", "rotate",
         &TFrmMain::Action_RotateExecute, "Ro&tate", false, true},
        {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, false, false},
        {"Action_Filter", "Image filter", "Striking image effects", "filter",
         &TFrmMain::Action_FilterExecute, "I&mage filter", true, true},
        {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, false, false},
        {"Action_Help", "Help", "Help topics", "help", &TFrmMain::Action_HelpExecute, "&Help",
         false, false},
        {"Action_About", "About", "About this program", "about", &TFrmMain::Action_AboutExecute,
         "A&bout", false, false},
    };
    mToolBar = new QToolBar(this);
    mToolBar->setObjectName(QStringLiteral("ActionToolBar1"));
    // A fixed, non-floating bar with no context menu always stays at the top. FormResize relies on
    // this when it subtracts kToolBarHeight.
    mToolBar->setMovable(false);
    mToolBar->setFloatable(false);
    mToolBar->setContextMenuPolicy(Qt::PreventContextMenu);
    mToolBar->setIconSize(QSize(16, 16));
    // Must match kToolBarHeight, which FormResize uses to convert coordinates.
    mToolBar->setFixedHeight(kToolBarHeight);
    mToolBar->setStyleSheet(QString::fromLatin1(kToolBarStyle));
    addToolBar(Qt::TopToolBarArea, mToolBar);
    for (const Item& item : items) {
        if (item.name == nullptr) {
            mToolBar->addSeparator();
            continue;
        }
        QAction* action = makeAction(item.name, QString::fromLatin1(item.actionCaption),
                                     QString::fromLatin1(item.hint), item.picture, item.handler);
        if (item.needsFile) mFileActions.push_back(action);
        mToolBar->addWidget(new ToolItem(action, QString::fromLatin1(item.itemCaption),
                                         item.showCaption, mToolBar));
    }
}

// The window is centred and shown before Editor::start runs. The state update that follows fills
// the panels with whatever start opened.
void TFrmMain::FormCreate(const std::vector<std::string>& arguments) {
    setWindowTitle(QStringLiteral("Pixmend"));
    CentreOnScreen(this);
    show();
    runCommand([&] { mEditor.start(arguments); });
}

// File actions follow state.fileOpen; the two panels show Editor's texts unchanged.
void TFrmMain::Action_UpdateStateUpdate() {
    const EditorState state = mEditor.state();
    for (QAction* action : mFileActions) action->setEnabled(state.fileOpen);
    mPanelFile->setText(QString::fromStdString(state.fileText));
    mPanelSize->setText(QString::fromStdString(state.dimensionText));
}

// The state is refreshed after every command, including one whose failure RunCommand has shown and
// stopped, so the actions and panels match Editor afterwards.
template <class Command>
void TFrmMain::runCommand(Command command) {
    RunCommand(command);
    Action_UpdateStateUpdate();
}

void TFrmMain::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    FormResize();
}

// The existing panel comment holds with numbers: if "Unknown dimension" measures 120 pixels, the
// size panel is 130 wide and panel 0 gets statusPanel0Width minus 30. An image area whose top is
// 31 becomes top 4 in the client widget.
void TFrmMain::FormResize() {
    const EditorLayout layout = EditorLayoutOf(width(), height());
    const EffectRect& area = layout.imageArea;
    // The central widget starts below the toolbar.
    const QRect rect(area.left, area.top - kToolBarHeight, area.right - area.left,
                     area.bottom - area.top);
    mBevel->setGeometry(rect);
    mImage->setGeometry(rect);
    // Panel 1 is as wide as its longest text needs (100 pixels in the design
    // font); panel 0 gives up what panel 1 takes beyond that.
    const int sizeWidth = std::max(
        kSizePanelWidth,
        mPanelSize->fontMetrics().horizontalAdvance(QStringLiteral("Unknown dimension")) + 10);
    mPanelSize->setFixedWidth(sizeWidth);
    mPanelFile->setFixedWidth(layout.statusPanel0Width - (sizeWidth - kSizePanelWidth));
}

void TFrmMain::Action_OpenExecute() {
    runCommand([this] { mEditor.open(); });
}

void TFrmMain::Action_SaveExecute() {
    runCommand([this] { mEditor.save(); });
}

void TFrmMain::Action_SaveAsExecute() {
    // The Save as menu opens at a fixed point of the window, mapped to screen coordinates.
    mSaveAsMenu->popup(mapToGlobal(QPoint(kSaveAsMenuX, kSaveAsMenuY)));
}

void TFrmMain::Action_ReloadExecute() {
    runCommand([this] { mEditor.reload(); });
}

void TFrmMain::Action_RGBExecute() {
    runCommand([this] { mEditor.adjustRgb(); });
}

void TFrmMain::Action_CropExecute() {
    runCommand([this] { mEditor.crop(); });
}

void TFrmMain::Action_FlipHorizontallyExecute() {
    runCommand([this] { mEditor.flipHorizontally(); });
}

void TFrmMain::Action_FlipVerticallyExecute() {
    runCommand([this] { mEditor.flipVertically(); });
}

void TFrmMain::Action_RotateExecute() {
    runCommand([this] { mEditor.rotate(); });
}

void TFrmMain::Action_FilterExecute() {
    mFilterMenu->popup(mapToGlobal(QPoint(kFilterMenuX, kFilterMenuY)));
}

void TFrmMain::Action_SaveAsBmpExecute() {
    runCommand([this] { mEditor.saveAs(SaveKind::Bitmap); });
}

void TFrmMain::Action_SaveAsJpegExecute() {
    runCommand([this] { mEditor.saveAs(SaveKind::Jpeg); });
}

void TFrmMain::Action_HelpExecute() {
    // The image task page opens in the shared help viewer, whose path starts at HelpFolder.
    HelpViewer::Instance().showPage(QString::fromStdString(HelpFolder() + "task/image.htm"));
}

void TFrmMain::Action_AboutExecute() {
    // A modal box on the stack, destroyed when exec returns.
    TFrmAbout about(this);
    about.exec();
}

// sender is the triggered filter action; the null check covers a call that no action made. The
// caption is copied into a std::string first, and Editor::applyFilter picks the effect by this
// whole text.
void TFrmMain::ApplyFilter() {
    const auto* item = qobject_cast<const QAction*>(sender());
    if (item == nullptr) return;
    const std::string caption = item->text().toStdString();
    runCommand([&] { mEditor.applyFilter(caption); });
}

int TFrmMain::showEditorMessage(int code, const std::string& argument) {
    return ShowEditorMessage(code, argument);
}

std::optional<std::string> TFrmMain::chooseFileToOpen() {
    return ChoosePictureFile(this, OpenDialogSetup(), false, mEditor.imageFile());
}

std::optional<std::string> TFrmMain::chooseFileToSave(SaveKind kind) {
    return ChoosePictureFile(this, SaveDialogSetup(kind), true, mEditor.imageFile());
}

PreviewDialogResult TFrmMain::runFilterDialog(const EffectInfo& effect, TProEffectImage& image) {
    TFrmScale dialog(this);
    dialog.setEffectName(QString::fromLatin1(effect.caption));
    dialog.setEffectIndex(effect.number);
    dialog.setEffectBmp(image);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    // If accepted, the result holds an empty Bitmap; if not, it hands Editor the dialog's saved
    // copy of the picture. The copy is moved out before the dialog is destroyed on return.
    return {accepted, accepted ? Bitmap() : dialog.takeSavedBitmap()};
}

PreviewDialogResult TFrmMain::runRgbDialog(TProEffectImage& image) {
    TFrmRGB dialog(this);
    dialog.AttachImage(image);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    // Same result shape as runFilterDialog, with the RGB dialog's saved copy.
    return {accepted, accepted ? Bitmap() : dialog.takeSavedBitmap()};
}

void TFrmMain::runCropDialog(TProEffectImage& image) {
    TFrmRegion dialog(this);
    // A frame of one picture pixel would vanish in a shrunk picture.
    const QRect shown = mImage->pictureRect();
    dialog.AttachImage(
        image, FocusFrameUnit(image.picture().width(), image.picture().height(),
                              {shown.left(), shown.top(), shown.right() + 1, shown.bottom() + 1}));
    dialog.exec();
}

}  // namespace papyra::editor
