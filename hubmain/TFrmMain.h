#pragma once

#include <QItemSelection>
#include <QMainWindow>
#include <QTimer>
#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "common/Wallpaper.h"
#include "hubmain/BusyMode.h"
#include "hubmain/EntryFileCommands.h"
#include "hubmain/HubActions.h"
#include "hubmain/LibraryManager.h"
#include "hubmain/LibraryManagerHost.h"
#include "hubmain/MenuStyle.h"
#include "hubmain/PreviewPanel.h"
#include "platform/SingleInstance.h"

class QAction;
class QCheckBox;
class QDialog;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QProgressBar;
class QStatusBar;
class QToolButton;

namespace papyra {
class MessageWindow;
}  // namespace papyra

namespace papyra::hub {

class LibraryListView;

// The library manager's main window: menus, preview, buttons, locator, the
// library list and the status bar. Commands are QActions made from the rows of
// HubActions, which hand the work to LibraryManager; Action_UpdateState enables them.
class TFrmMain : public QMainWindow {
    Q_OBJECT

  public:
    // The window reaches the system through `services`; without a host its
    // file dialogs and wallpaper changes are the real ones. The claim makes the
    // window findable by its title.
    TFrmMain(LibraryManager::Folders folders, PlatformServices& services,
             LibraryManagerHost* host = nullptr,
             std::optional<SingleInstance> claim = std::nullopt);
    ~TFrmMain() override;

    // Window creation: shown at once, then settings, menu style, tips and the
    // library, each after the window could paint.
    void create();
    bool created() const { return mCreated; }
    // Whether the shutdown sequence has run.
    bool finished() const { return mFinished; }

    LibraryManager& manager() { return mManager; }
    QAction* action(HubAction id) const { return mActions.at(static_cast<std::size_t>(id)); }
    // Runs the action when it is enabled, as a command that executes another does.
    bool execute(HubAction id);
    LibraryListView* listView() const { return ListView1; }
    QLineEdit* locator() const { return EdtLocator; }
    QToolButton* dropDownButton(int index) const { return mDropDownButtons.at(index); }
    QMenu* dropDownMenu(int index) const { return mDropDownMenus.at(index); }
    QMenu* listMenu() const { return PopupMenuListView; }
    QMenuBar* mainMenuBar() const { return ActionMainMenuBar1; }
    QLabel* statusPanel(int index) const { return mStatusPanels.at(index); }
    QProgressBar* progressBar() const { return ProgressBar1; }
    QLabel* previewImage() const { return mPreview->image(); }
    QLabel* previewLabel() const { return mPreview->label(); }
    QCheckBox* allowPreviewBox() const { return mPreview->allowBox(); }
    QCheckBox* keepAspectBox() const { return mPreview->keepAspectBox(); }
    QCheckBox* stretchBox() const { return mPreview->stretchBox(); }
    bool busy() const { return mBusyMode->busy(); }
    // The busy mode the long commands use (see BusyHooks).
    BusyHooks busyHooks();
    // Runs each dialog a command opens and returns its result; by default
    // modally. Tests hand in their own to drive the dialog.
    using DialogRunner = std::function<int(QDialog&)>;
    void setDialogRunner(DialogRunner runner) { mRunDialog = std::move(runner); }

  public slots:
    void Action_UpdateStateExecute();

  protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private slots:
    void Action_ShowSettingsExecute();
    void Action_SetWallpaperExecute();
    void Action_ShowTipsExecute();
    void Action_AboutExecute();
    void Action_SeekwellExecute();
    void Action_ShowStatisticsExecute();
    void Action_CustomizeEntryExecute();
    void Action_QuickLocateExecute();

  private:
    friend struct HubActionTable;

    void buildActions();
    void buildMenuBar();
    void buildPanel();
    void buildStatusBar();
    QMenu* menuOf(const HubMenu& items, QWidget* parent);
    void scheduleStateUpdate();
    void storeWindowState();
    void finishOnce();
    void ListView1SelectItem(const QItemSelection& selected);
    void layoutPanel();
    void showSettingsPage(int page);
    void showWallpaperProperties(WallpaperSource source);
    void runDesktopCommand(DesktopCommand id);
    void openDropDown(std::size_t index);
    void listKeyPressed(int key, Qt::KeyboardModifiers modifiers, bool* handled);
    void openListMenu(const QPoint& position);

    int runDialog(QDialog& dialog);

    std::unique_ptr<LibraryManagerHost> mOwnHost;
    LibraryManagerHost* mHost;
    PlatformServices* mServices;
    LibraryManager mManager;
    std::unique_ptr<MessageWindow> mMessages;
    std::unique_ptr<EntryFileDialogs> mFileDialogs;
    std::unique_ptr<EntryFileCommands> mFileCommands;
    std::array<QAction*, kHubActionCount> mActions{};
    std::array<bool, kHubActionCount> mUnavailable{};  // in this session
    std::unique_ptr<MenuStyle> mMenuStyle;
    std::unique_ptr<PreviewPanel> mPreview;
    std::unique_ptr<BusyMode> mBusyMode;

    QMenuBar* ActionMainMenuBar1 = nullptr;
    QWidget* mPanel = nullptr;
    QToolButton* SpdSettings = nullptr;
    QToolButton* SpeedButton5 = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    std::array<QToolButton*, 6> mDropDownButtons{};
    std::array<QMenu*, 6> mDropDownMenus{};
    QLineEdit* EdtLocator = nullptr;
    QToolButton* SpdBtnLocator = nullptr;
    LibraryListView* ListView1 = nullptr;
    QMenu* PopupMenuListView = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    std::array<QLabel*, 3> mStatusPanels{};
    QProgressBar* ProgressBar1 = nullptr;

    DialogRunner mRunDialog;
    QTimer mStateTimer;
    bool mSuspendSelectItem = false;
    bool mCreated = false;
    bool mFinished = false;
    int mSettingsPage = 0;  // the page the Settings button opens: the last one chosen
};

}  // namespace papyra::hub
