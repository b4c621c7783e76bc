#pragma once

#include <QItemSelection>
#include <QMainWindow>
#include <QPixmap>
#include <QTimer>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "hubmain/EntryFileCommands.h"
#include "hubmain/LibraryManager.h"
#include "hubmain/LibraryManagerHost.h"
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

class LibraryListView;
class MessageWindow;

// The library manager's main window: menus, preview, buttons, locator, the
// library list and the status bar. Commands are QActions whose handlers hand
// the work to LibraryManager; the enabling table runs in Action_UpdateState.
class TFrmMain : public QMainWindow {
    Q_OBJECT

  public:
    // Without a host and services the window talks to the real desktop and
    // programs. The claim makes the window findable by its title.
    explicit TFrmMain(LibraryManager::Folders folders, LibraryManagerHost* host = nullptr,
                      std::optional<SingleInstance> claim = std::nullopt,
                      PlatformServices* services = nullptr);
    ~TFrmMain() override;

    // Window creation: shown at once, then settings, menu style, tips and the
    // library, each after the window could paint.
    void create();
    bool created() const { return mCreated; }
    // Whether the shutdown sequence has run.
    bool finished() const { return mFinished; }

    LibraryManager& manager() { return mManager; }
    QAction* action(const char* name) const;
    // Runs the action when it is enabled, as a command that executes another does.
    bool execute(const char* name);
    LibraryListView* listView() const { return ListView1; }
    QLineEdit* locator() const { return EdtLocator; }
    QToolButton* dropDownButton(int index) const { return mDropDownButtons.at(index); }
    QMenu* dropDownMenu(int index) const { return mDropDownMenus.at(index); }
    QMenu* listMenu() const { return PopupMenuListView; }
    QMenuBar* mainMenuBar() const { return ActionMainMenuBar1; }
    QLabel* statusPanel(int index) const { return mStatusPanels.at(index); }
    QProgressBar* progressBar() const { return ProgressBar1; }
    QLabel* previewImage() const { return Image1; }
    QLabel* previewLabel() const { return LblPreview; }
    QCheckBox* allowPreviewBox() const { return ChkAllowPreview; }
    QCheckBox* keepAspectBox() const { return ChkKeepAspect; }
    QCheckBox* stretchBox() const { return ChkStretch; }
    bool busy() const { return mBusy; }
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
    // File
    void Action_SaveLibraryExecute();
    void Action_LaunchFlicksetExecute();
    void Action_CloseExecute();
    // Settings
    void Action_OptionsExecute();
    void Action_GroupingExecute();
    void Action_DisplayExecute();
    void Action_InscriptionExecute();
    void Action_HotkeysExecute();
    void Action_MiscellaneousExecute();
    void Action_ShowSettingsExecute();
    // Tools
    void Action_SetWallpaperExecute();
    void Action_CancelWallpaperExecute();
    void Action_HideOrShowIconsExecute();
    void Action_RebuildIconCacheExecute();
    void Action_TransparentIconsExecute();
    void Action_WindowsWallpaperExecute();
    void Action_ActiveWallpaperExecute();
    void Action_ShowWallpaperPropertiesExecute();
    void Action_DisplayPropertiesExecute();
    void Action_640_480Execute();
    void Action_800_600Execute();
    void Action_1024_768Execute();
    void Action_1152_864Execute();
    // Style
    void Action_MenuShadowExecute();
    void Action_SlideExecute();
    void Action_FadeExecute();
    void Action_UnfoldExecute();
    void Action_NoneExecute();
    // Help
    void Action_HelpTopicsExecute();
    void Action_LicenseExecute();
    void Action_ShowTipsExecute();
    void Action_HomepageExecute();
    void Action_FeedbackExecute();
    void Action_SupportExecute();
    void Action_AboutExecute();
    // Add, Del, Sel
    void Action_AddFilesExecute();
    void Action_AddFromFileExecute();
    void Action_SeekwellExecute();
    void Action_RemoveSelectedExecute();
    void Action_RemoveUnselectedExecute();
    void Action_EmptyLibraryExecute();
    void Action_SelectAllExecute();
    void Action_DeselectAllExecute();
    void Action_InvertSelectionExecute();
    // Lib
    void Action_OpenLibraryFileExecute();
    void Action_LoadLibraryFileExecute();
    void Action_SaveLibraryFileExecute();
    void Action_UpdateLibraryExecute();
    void Action_ShowStatisticsExecute();
    void Action_LibHelpExecute();
    // Sort
    void Action_SortFormatExecute();
    void Action_SortFilenameExecute();
    void Action_SortDimensionsExecute();
    void Action_SortGroupingExecute();
    void Action_SortColorsExecute();
    void Action_SortInscriptionExecute();
    void Action_SortDisplayExecute();
    void Action_SortPathExecute();
    void Action_SortReverseExecute();
    void Action_SortLibraryExecute();
    // Entry and list menu
    void Action_CustomizeEntryExecute();
    void Action_ShellEditExecute();
    void Action_ShellOpenExecute();
    void Action_PixmendExecute();
    void Action_RenameFileExecute();
    void Action_DeleteFilesExecute();
    void Action_CopyFilesToExecute();
    void Action_MoveFilesToExecute();
    // Buttons and locator
    void Action_DropDownMenuExecute();
    void Action_QuickLocateExecute();

  private:
    struct ActionSpec;
    static const std::vector<ActionSpec>& ActionSpecs();

    void buildActions();
    void buildMenuBar();
    void buildPanel();
    void buildStatusBar();
    QMenu* menuOf(const std::vector<const char*>& names, QWidget* parent);
    void scheduleStateUpdate();
    void runStep(int step);
    void restoreMenuStyle();
    void applyMenuStyle();
    void setMenuAnimation(std::uint8_t style);
    void storeWindowState();
    void finishOnce();
    void ListView1SelectItem(const QItemSelection& selected);
    void showPreviewOfRow(std::size_t row);
    void clearPreview();
    void scalePreview();
    void layoutPanel();
    void sortWith(int key);
    void listKeyPressed(int key, Qt::KeyboardModifiers modifiers, bool* handled);
    void openListMenu(const QPoint& position);

    int runDialog(QDialog& dialog);

    std::unique_ptr<LibraryManagerHost> mOwnHost;
    LibraryManagerHost* mHost;
    std::unique_ptr<PlatformServices> mOwnServices;
    PlatformServices* mServices;
    LibraryManager mManager;
    std::unique_ptr<MessageWindow> mMessages;
    std::unique_ptr<EntryFileDialogs> mFileDialogs;
    std::unique_ptr<EntryFileCommands> mFileCommands;
    std::map<std::string, QAction*, std::less<>> mActions;

    QMenuBar* ActionMainMenuBar1 = nullptr;
    QWidget* mPanel = nullptr;
    QFrame* Bevel1 = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* LblPreview = nullptr;
    QCheckBox* ChkAllowPreview = nullptr;
    QCheckBox* ChkKeepAspect = nullptr;
    QCheckBox* ChkStretch = nullptr;
    QToolButton* SpdSettings = nullptr;
    QToolButton* SpeedButton5 = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    std::array<QToolButton*, 6> mDropDownButtons{};
    std::array<QMenu*, 6> mDropDownMenus{};
    QToolButton* mDropDownSource = nullptr;
    QLineEdit* EdtLocator = nullptr;
    QToolButton* SpdBtnLocator = nullptr;
    LibraryListView* ListView1 = nullptr;
    QMenu* PopupMenuListView = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    std::array<QLabel*, 3> mStatusPanels{};
    QProgressBar* ProgressBar1 = nullptr;

    DialogRunner mRunDialog;
    QTimer mStateTimer;
    QString mIconsUnavailable;  // why the icons cannot be hidden here, if so
    QPixmap mPreviewPicture;
    bool mSuspendSelectItem = false;
    bool mBusy = false;
    bool mCloseWhenIdle = false;
    bool mCreated = false;
    bool mFinished = false;
    bool mMenuShadow = false;
    std::uint8_t mMenuAnimation = 0;
    int mSortTag = 0;
    int mLoadTag = 0;
    int mSettingsTag = 0;
    int mPropertiesTag = 0;
};

}  // namespace papyra
