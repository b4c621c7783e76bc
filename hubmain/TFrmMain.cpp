#include "hubmain/TFrmMain.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDialog>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QScreen>
#include <QStatusBar>
#include <QToolButton>
#include <exception>

#include "common/DesktopTools.h"
#include "common/EntrySort.h"
#include "common/EventSlices.h"
#include "common/Tips.h"
#include "common/gui/AppFrame.h"
#include "common/gui/CompactCells.h"
#include "common/gui/DialogLook.h"
#include "common/gui/FlatMenuLook.h"
#include "common/gui/GuiServices.h"
#include "common/gui/ImagePreview.h"
#include "common/gui/ShowMessageOf.h"
#include "common/services/MessagePresenter.h"
#include "hubmain/ActionStates.h"
#include "hubmain/DesktopHost.h"
#include "hubmain/LibraryListView.h"
#include "hubmain/ListKeys.h"
#include "hubmain/PreviewScale.h"
#include "hubmain/TFrmAbout.h"
#include "hubmain/TFrmCustomize.h"
#include "hubmain/TFrmProperties.h"
#include "hubmain/TFrmSettings.h"
#include "hubmain/TFrmStatistics.h"
#include "hubmain/TFrmTips.h"
#include "hubmain/WindowFileDialogs.h"
#include "hubmain/seekwell/TFrmSearch.h"
#include "platform/Error.h"
#include "platform/MessageNumbers.h"
#include "platform/MessageWindow.h"
#include "platform/Paths.h"

namespace papyra {

namespace {

constexpr int kHelpContents = 1, kHelpLicense = 2, kHelpLibrary = 8;
constexpr int kHomePage = 0, kFeedbackPage = 1, kSupportPage = 2;

// Animation styles of the menu bar as the settings store them.
constexpr std::uint8_t kAnimationNone = 0, kAnimationDefault = 1, kAnimationUnfold = 2,
                       kAnimationSlide = 3, kAnimationFade = 4;

constexpr int kHintMilliseconds = 10000;

const QString kLocatorIdleText = QStringLiteral("Quick locator");

// Places in the client area below the menu bar (the menu bar is 25 high).
constexpr int kMenuBarHeight = 25;
constexpr int kStatusBarHeight = 20;
constexpr QSize kDesignClientSize(632, 432);
constexpr QSize kMinimumClientSize(632, 426);
QRect Place(int x, int y, int width, int height) {
    return QRect(x, y - kMenuBarHeight, width, height);
}

struct DropDownSpec {
    const char* caption;
    const char* hint;
    std::vector<const char*> actions;  // nullptr: separator
};

const std::array<DropDownSpec, 6>& DropDownSpecs() {
    static const std::array<DropDownSpec, 6> specs{{
        {"Add",
         "Add wallpapers to library",
         {"Action_AddFiles", "Action_AddFromFile", nullptr, "Action_Seekwell"}},
        {"Del",
         "Remove wallpapers from library",
         {"Action_RemoveSelected", "Action_RemoveUnselected", "Action_EmptyLibrary", nullptr,
          "Action_SeekwellRemove"}},
        {"Sel",
         "Select or deselect entries",
         {"Action_SelectAll", "Action_DeselectAll", "Action_InvertSelection"}},
        {"Lib",
         "Wallpaper library",
         {"Action_OpenLibraryFile", "Action_SaveLibraryFile", nullptr, "Action_UpdateLibrary",
          "Action_ShowStatistics", nullptr, "Action_LibHelp"}},
        {"Sort",
         "Sort library entries",
         {"Action_SortFormat", "Action_SortFilename", "Action_SortDimensions",
          "Action_SortGrouping", "Action_SortColors", "Action_SortInscription",
          "Action_SortDisplay", "Action_SortPath", nullptr, "Action_SortReverse"}},
        {"Entry",
         "The selected entry (N.A. if more than one)",
         {"Action_CustomizeEntry", "Action_SetWallpaper", nullptr, "Action_ShellEdit",
          "Action_ShellOpen", nullptr, "Action_Pixmend"}},
    }};
    return specs;
}

// Runs a command; an error it does not catch shows its text, and the program goes on.
template <typename Command>
void RunCommand(Command command) {
    try {
        command();
    } catch (const std::exception& error) {
        ShowUnhandledError(error, QString::fromLatin1(kHubwiseTitle));
    }
}

}  // namespace

struct TFrmMain::ActionSpec {
    const char* name;
    const char* caption;
    const char* hint;
    const char* shortcut;
    const char* icon;
    void (TFrmMain::*handler)();
    bool checkable = false;
};

const std::vector<TFrmMain::ActionSpec>& TFrmMain::ActionSpecs() {
    using F = TFrmMain;
    static const std::vector<ActionSpec> specs{
        // File
        {"Action_SaveLibrary", "&Save wallpaper library", "Save the library for the next start", "",
         "", &F::Action_SaveLibraryExecute},
        {"Action_LaunchFlickset", "&Launch Flickset", "Start the tray agent Flickset", "",
         "flickset", &F::Action_LaunchFlicksetExecute},
        {"Action_Close", "&Close", "Save everything and close Hubwise", "Ctrl+X", "exit",
         &F::Action_CloseExecute},
        // Settings
        {"Action_Options", "&Options", "Settings: options", "", "", &F::Action_OptionsExecute},
        {"Action_Grouping", "&Grouping", "Settings: grouping of large and small images", "", "",
         &F::Action_GroupingExecute},
        {"Action_Display", "&Display", "Settings: display manners", "", "",
         &F::Action_DisplayExecute},
        {"Action_Inscription", "&Inscription", "Settings: the inscription on the wallpaper", "", "",
         &F::Action_InscriptionExecute},
        {"Action_Hotkeys", "&Hotkeys", "Settings: hotkeys of Flickset", "", "",
         &F::Action_HotkeysExecute},
        {"Action_Miscellaneous", "&Miscellaneous", "Settings: miscellaneous", "", "",
         &F::Action_MiscellaneousExecute},
        {"Action_ShowSettings", "Settings", "Options, preferences and more", "", "settings",
         &F::Action_ShowSettingsExecute},
        // Tools
        {"Action_SetWallpaper", "Set as &wallpaper", "Make the selected entry the wallpaper",
         "Ctrl+W", "change-wallpaper", &F::Action_SetWallpaperExecute},
        {"Action_CancelWallpaper", "Wallpaper = &none", "Remove the desktop wallpaper", "Ctrl+N",
         "no-wallpaper", &F::Action_CancelWallpaperExecute},
        {"Action_HideOrShowIcons", "&Hide/Show desktop icons", "Hide or show the desktop icons", "",
         "desktop-icons", &F::Action_HideOrShowIconsExecute},
        {"Action_RebuildIconCache", "&Rebuild icon cache", "Rebuild the desktop's icon cache", "",
         "icon-cache", &F::Action_RebuildIconCacheExecute},
        {"Action_TransparentIcons", "Make icons &transparent",
         "Make the desktop icon labels transparent", "", "transparent",
         &F::Action_TransparentIconsExecute},
        {"Action_WindowsWallpaper", "&Windows desktop", "Properties of the desktop wallpaper", "",
         "", &F::Action_WindowsWallpaperExecute},
        {"Action_ActiveWallpaper", "IE &Active Desktop",
         "Properties of the desktop environment's wallpaper", "", "",
         &F::Action_ActiveWallpaperExecute},
        {"Action_ShowWallpaperProperties", "Wallpaper properties", "Wallpaper properties", "", "",
         &F::Action_ShowWallpaperPropertiesExecute},
        {"Action_DisplayProperties", "&Display properties", "Open the display settings", "",
         "display-properties", &F::Action_DisplayPropertiesExecute},
        {"Action_640_480", "&Small 640*480", "Switch the screen to 640 x 480", "", "display-small",
         &F::Action_640_480Execute},
        {"Action_800_600", "&Medium 800*600", "Switch the screen to 800 x 600", "",
         "display-medium", &F::Action_800_600Execute},
        {"Action_1024_768", "&Large 1024*768", "Switch the screen to 1024 x 768", "",
         "display-large", &F::Action_1024_768Execute},
        {"Action_1152_864", "&Extra 1152*864", "Switch the screen to 1152 x 864", "",
         "display-extra", &F::Action_1152_864Execute},
        // Style
        {"Action_MenuShadow", "Menu &shadow", "Menus cast a shadow", "", "",
         &F::Action_MenuShadowExecute, true},
        {"Action_Slide", "&Slide", "Menus slide open", "", "", &F::Action_SlideExecute, true},
        {"Action_Fade", "&Fade", "Menus fade in", "", "", &F::Action_FadeExecute, true},
        {"Action_Unfold", "&Unfold", "Menus unfold", "", "", &F::Action_UnfoldExecute, true},
        {"Action_None", "&None", "Menus open at once", "", "", &F::Action_NoneExecute, true},
        // Help
        {"Action_HelpTopics", "&Help topics", "Contents of the help", "F1", "help-topics",
         &F::Action_HelpTopicsExecute},
        {"Action_License", "&License", "The license agreement", "", "", &F::Action_LicenseExecute},
        {"Action_ShowTips", "&Tips", "Tips on using Papyra", "Ctrl+T", "",
         &F::Action_ShowTipsExecute},
        {"Action_Homepage", "Home&page", "Visit the home page", "", "homepage",
         &F::Action_HomepageExecute},
        {"Action_Feedback", "&Feedback", "Send feedback", "", "feedback",
         &F::Action_FeedbackExecute},
        {"Action_Support", "&Support", "Get support", "", "support", &F::Action_SupportExecute},
        {"Action_About", "&About", "About Papyra", "", "hubwise", &F::Action_AboutExecute},
        // Add, Del, Sel
        {"Action_AddFiles", "Add files from &disk", "Add image files to the library", "", "",
         &F::Action_AddFilesExecute},
        {"Action_AddFromFile", "Add from library &file", "Merge a library file into the library",
         "", "", &F::Action_AddFromFileExecute},
        {"Action_Seekwell", "Using &Seekwell", "An advanced image searcher", "", "seekwell",
         &F::Action_SeekwellExecute},
        {"Action_SeekwellRemove", "Using Seek&well", "An advanced image searcher", "", "seekwell",
         &F::Action_SeekwellExecute},
        {"Action_RemoveSelected", "Delete &selected entries", "Remove the selected entries", "", "",
         &F::Action_RemoveSelectedExecute},
        {"Action_RemoveUnselected", "Delete &unselected entries",
         "Remove the entries that are not selected", "", "", &F::Action_RemoveUnselectedExecute},
        {"Action_EmptyLibrary", "Delete &all entries", "Remove every entry", "", "",
         &F::Action_EmptyLibraryExecute},
        {"Action_SelectAll", "&Select all", "Select every entry", "", "",
         &F::Action_SelectAllExecute},
        {"Action_DeselectAll", "&Deselect all", "Clear the selection", "", "",
         &F::Action_DeselectAllExecute},
        {"Action_InvertSelection", "&Invert selection", "Select exactly the unselected entries", "",
         "", &F::Action_InvertSelectionExecute},
        // Lib
        {"Action_OpenLibraryFile", "&Open library file", "Replace the library by a library file",
         "", "", &F::Action_OpenLibraryFileExecute},
        {"Action_LoadLibraryFile", "Load library file", "Load library file", "", "",
         &F::Action_LoadLibraryFileExecute},
        {"Action_SaveLibraryFile", "&Save library file", "Write the library to a library file", "",
         "", &F::Action_SaveLibraryFileExecute},
        {"Action_UpdateLibrary", "&Update library", "Read every entry's image file again", "", "",
         &F::Action_UpdateLibraryExecute},
        {"Action_ShowStatistics", "&Library statistics", "Statistics of the library", "", "",
         &F::Action_ShowStatisticsExecute},
        {"Action_LibHelp", "Library &help", "Help on the library", "", "help",
         &F::Action_LibHelpExecute},
        // Sort
        {"Action_SortFormat", "Sort by image &format", "Unreadable, bitmaps, JPEG images", "", "",
         &F::Action_SortFormatExecute},
        {"Action_SortFilename", "Sort by file&name", "Sort by file name", "", "",
         &F::Action_SortFilenameExecute},
        {"Action_SortDimensions", "Sort by &dimensions", "Sort by width, then height", "", "",
         &F::Action_SortDimensionsExecute},
        {"Action_SortGrouping", "Sort by &grouping", "N/A, Small, Large", "", "",
         &F::Action_SortGroupingExecute},
        {"Action_SortColors", "Sort by &colors", "Unknown first, Truecolor last", "", "",
         &F::Action_SortColorsExecute},
        {"Action_SortInscription", "Sort by &inscription", "Sort by inscription", "", "",
         &F::Action_SortInscriptionExecute},
        {"Action_SortDisplay", "Sort by disp&lay", "Sort by display manner", "", "",
         &F::Action_SortDisplayExecute},
        {"Action_SortPath", "Sort by &path", "Sort by folder", "", "", &F::Action_SortPathExecute},
        {"Action_SortReverse", "&Reverse order", "Reverse the present order", "", "",
         &F::Action_SortReverseExecute},
        {"Action_SortLibrary", "Sort library", "Sort library", "", "",
         &F::Action_SortLibraryExecute},
        // Entry and the list's menu
        {"Action_CustomizeEntry", "&Customize entry", "Inscription and display of the entry", "",
         "", &F::Action_CustomizeEntryExecute},
        {"Action_ShellEdit", "Shell &edit", "Edit the image with the desktop's editor", "", "",
         &F::Action_ShellEditExecute},
        {"Action_ShellOpen", "Shell &open", "Open the image with the desktop's viewer", "", "",
         &F::Action_ShellOpenExecute},
        {"Action_Pixmend", "Pixmend", "An easy-to-use image editor", "", "pixmend",
         &F::Action_PixmendExecute},
        {"Action_RenameFile", "&Rename", "Rename the image file", "", "",
         &F::Action_RenameFileExecute},
        {"Action_DeleteFiles", "&Delete file(s)", "Delete the image files", "", "",
         &F::Action_DeleteFilesExecute},
        {"Action_CopyFilesTo", "&Copy to ..", "Copy the image files to a folder", "", "",
         &F::Action_CopyFilesToExecute},
        {"Action_MoveFilesTo", "&Move to ..", "Move the image files to a folder", "", "",
         &F::Action_MoveFilesToExecute},
        // Buttons and locator
        {"Action_DropDownMenu", "Drop-down menu", "Drop-down menu", "", "",
         &F::Action_DropDownMenuExecute},
        {"Action_QuickLocate", "Go !", "Go !", "", "locator-go", &F::Action_QuickLocateExecute},
        {"Action_UpdateState", "Update state", "Update state", "", "",
         &F::Action_UpdateStateExecute},
    };
    return specs;
}

TFrmMain::TFrmMain(LibraryManager::Folders folders, LibraryManagerHost* host,
                   std::optional<SingleInstance> claim, PlatformServices* services)
    : mOwnHost(host ? nullptr : std::make_unique<DesktopHost>(this)),
      mHost(host ? host : mOwnHost.get()),
      mOwnServices(services ? nullptr : std::make_unique<PlatformServices>(MakePlatformServices())),
      mServices(services ? services : mOwnServices.get()),
      mManager(*mHost, *mServices, std::move(folders)) {
    setObjectName(QStringLiteral("FrmMain"));
    setWindowTitle(QString::fromLatin1(kHubwiseTitle));
    setWindowIcon(QIcon(QStringLiteral(":/icons/hubwise.svg")));
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(8);
    setFont(font);
    mManager.model().setRowIcons({QIcon(QStringLiteral(":/icons/row-unreadable.svg")),
                                  QIcon(QStringLiteral(":/icons/row-bitmap.svg")),
                                  QIcon(QStringLiteral(":/icons/row-jpeg.svg"))});
    mManager.setBusyHooks(busyHooks());
    mFileDialogs = std::make_unique<WindowFileDialogs>(
        *mServices->messages, this, [this](QDialog& dialog) { return runDialog(dialog); });
    mFileCommands = std::make_unique<EntryFileCommands>(mManager, *mFileDialogs, busyHooks());

    buildActions();
    buildMenuBar();
    buildPanel();
    buildStatusBar();
    resize(kDesignClientSize);
    setMinimumSize(kMinimumClientSize);

    mStateTimer.setSingleShot(true);
    mStateTimer.setInterval(0);
    connect(&mStateTimer, &QTimer::timeout, this, &TFrmMain::Action_UpdateStateExecute);
    QAbstractItemModel* model = &mManager.model();
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved}) {
        connect(model, signal, this, &TFrmMain::scheduleStateUpdate);
    }
    // A reset leaves no row selected without telling the selection's listeners.
    connect(model, &QAbstractItemModel::modelReset, this, [this] {
        scheduleStateUpdate();
        clearPreview();
    });
    connect(model, &QAbstractItemModel::layoutChanged, this, &TFrmMain::scheduleStateUpdate);
    connect(&mManager.selection(), &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection& selected) {
                scheduleStateUpdate();
                ListView1SelectItem(selected);
            });

    if (claim) {
        try {
            mMessages = std::make_unique<MessageWindow>(
                std::move(*claim), [this](std::uint32_t message, std::int64_t, std::int64_t) {
                    if (message == WM_LIBRARYCHANGED) {
                        Action_UpdateStateExecute();
                    } else if (message == WM_QUERYENDSESSION) {
                        // Answer first: the asking program waits for it.
                        QTimer::singleShot(0, this, &QWidget::close);
                        return std::int64_t{1};
                    }
                    return std::int64_t{0};
                });
        } catch (const PapyraError&) {
            // Without its socket the window works; others cannot find it.
        }
    }
}

TFrmMain::~TFrmMain() = default;

QAction* TFrmMain::action(const char* name) const {
    const auto found = mActions.find(std::string_view(name));
    return found == mActions.end() ? nullptr : found->second;
}

bool TFrmMain::execute(const char* name) {
    QAction* target = action(name);
    if (!target || !target->isEnabled()) return false;
    target->trigger();
    return true;
}

void TFrmMain::buildActions() {
    for (const ActionSpec& spec : ActionSpecs()) {
        auto* item = new QAction(QString::fromUtf8(spec.caption), this);
        item->setObjectName(QString::fromLatin1(spec.name));
        item->setToolTip(QString::fromUtf8(spec.hint));
        if (*spec.shortcut) item->setShortcut(QKeySequence(QString::fromLatin1(spec.shortcut)));
        if (*spec.icon) {
            item->setIcon(QIcon(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(spec.icon))));
        }
        item->setCheckable(spec.checkable);
        const auto handler = spec.handler;
        connect(item, &QAction::triggered, this,
                [this, handler] { RunCommand([&] { (this->*handler)(); }); });
        addAction(item);  // shortcuts work wherever the focus is in the window
        mActions.emplace(spec.name, item);
    }
    // A session where the icons cannot be hidden: the command says why.
    mIconsUnavailable = QString::fromStdString(DesktopIconsUnavailableReason());
    if (QAction* icons = action("Action_HideOrShowIcons"); icons && !mIconsUnavailable.isEmpty()) {
        icons->setToolTip(mIconsUnavailable);
        icons->setStatusTip(mIconsUnavailable);
    }
    auto* animation = new QActionGroup(this);
    for (const char* name : {"Action_Slide", "Action_Fade", "Action_Unfold", "Action_None"}) {
        animation->addAction(action(name));
    }
    // No item checked is allowed (animation style 1 checks none).
    animation->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
}

QMenu* TFrmMain::menuOf(const std::vector<const char*>& names, QWidget* parent) {
    auto* menu = new QMenu(parent);
    for (const char* name : names) {
        if (name) {
            menu->addAction(action(name));
        } else {
            menu->addSeparator();
        }
    }
    connect(menu, &QMenu::aboutToShow, this, &TFrmMain::Action_UpdateStateExecute);
    return menu;
}

void TFrmMain::buildMenuBar() {
    ActionMainMenuBar1 = new QMenuBar(this);
    ActionMainMenuBar1->setObjectName(QStringLiteral("ActionMainMenuBar1"));
    ActionMainMenuBar1->setNativeMenuBar(false);
    ActionMainMenuBar1->setFixedHeight(kMenuBarHeight);
    setMenuBar(ActionMainMenuBar1);

    auto addMenu = [this](const char* title, const std::vector<const char*>& names) {
        QMenu* menu = menuOf(names, ActionMainMenuBar1);
        menu->setTitle(QString::fromUtf8(title));
        ActionMainMenuBar1->addMenu(menu);
        return menu;
    };
    addMenu("&File", {"Action_SaveLibrary", "Action_LaunchFlickset", nullptr, "Action_Close"});
    addMenu("&Settings", {"Action_Options", "Action_Grouping", "Action_Display",
                          "Action_Inscription", "Action_Hotkeys", "Action_Miscellaneous"});
    QMenu* tools = addMenu("&Tools", {"Action_SetWallpaper", "Action_CancelWallpaper", nullptr,
                                      "Action_HideOrShowIcons", "Action_RebuildIconCache",
                                      "Action_TransparentIcons", nullptr});
    QMenu* properties = menuOf({"Action_WindowsWallpaper", "Action_ActiveWallpaper"}, tools);
    properties->setTitle(QStringLiteral("Wallpaper &properties"));
    tools->addMenu(properties);
    QMenu* display = menuOf({"Action_DisplayProperties", nullptr, "Action_640_480",
                             "Action_800_600", "Action_1024_768", "Action_1152_864"},
                            tools);
    display->setTitle(QStringLiteral("&Change display settings"));
    display->setIcon(QIcon(QStringLiteral(":/icons/display.svg")));
    tools->addMenu(display);
    addMenu("St&yle", {"Action_MenuShadow", nullptr, "Action_Slide", "Action_Fade", "Action_Unfold",
                       "Action_None"});
    addMenu("&Help",
            {"Action_HelpTopics", "Action_License", "Action_ShowTips", nullptr, "Action_Homepage",
             "Action_Feedback", "Action_Support", nullptr, "Action_About"});
}

void TFrmMain::buildPanel() {
    mPanel = new QWidget(this);
    mPanel->setObjectName(QStringLiteral("Panel"));
    setCentralWidget(mPanel);
    mPanel->installEventFilter(this);

    Bevel1 = new QFrame(mPanel);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFrameStyle(QFrame::Box | QFrame::Sunken);
    Bevel1->setGeometry(Place(8, 32, 200, 150));
    LblPreview = new QLabel(QStringLiteral("Image preview"), mPanel);
    LblPreview->setObjectName(QStringLiteral("LblPreview"));
    LblPreview->setAlignment(Qt::AlignCenter);
    LblPreview->setGeometry(Place(8, 32, 200, 150));
    Image1 = new QLabel(mPanel);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setGeometry(Place(9, 33, 198, 148));

    auto makeCheck = [this](const char* name, const char* caption, const char* hint, int y) {
        auto* box = new QCheckBox(QString::fromUtf8(caption), mPanel);
        box->setObjectName(QString::fromLatin1(name));
        box->setToolTip(QString::fromUtf8(hint));
        box->setGeometry(Place(227, y, 105, 17));
        return box;
    };
    ChkAllowPreview =
        makeCheck("ChkAllowPreview", "Allow preview", "Preview image when it is clicked", 59);
    ChkKeepAspect = makeCheck("ChkKeepAspect", "Keep aspect", "No distortion of the image", 83);
    ChkStretch = makeCheck("ChkStretch", "Stretch", "Enlarge the image to fit the boundary", 107);
    // The preview takes the two boxes at the next state update, which runs
    // when the application is idle: a change of a box is such a moment.
    for (QCheckBox* box : {ChkKeepAspect, ChkStretch})
        connect(box, &QCheckBox::toggled, this, &TFrmMain::scheduleStateUpdate);

    auto makeBigButton = [this](const char* name, const char* caption, const char* hint,
                                const char* icon, const char* actionName, int x) {
        auto* button = new QToolButton(mPanel);
        button->setObjectName(QString::fromLatin1(name));
        button->setText(QString::fromUtf8(caption));
        button->setToolTip(QString::fromUtf8(hint));
        button->setIcon(QIcon(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(icon))));
        button->setIconSize(QSize(32, 32));
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setAutoRaise(true);
        button->setCursor(Qt::PointingHandCursor);
        button->setFocusPolicy(Qt::NoFocus);
        button->setGeometry(Place(x, 54, 80, 73));
        connect(button, &QToolButton::clicked, this, [this, actionName] { execute(actionName); });
        return button;
    };
    SpdSettings = makeBigButton("SpdSettings", "Settings", "Options, preferences and more",
                                "settings", "Action_ShowSettings", 344);
    SpeedButton5 = makeBigButton("SpeedButton5", "Seekwell", "An advanced image searcher",
                                 "seekwell", "Action_Seekwell", 432);
    SpeedButton1 = makeBigButton("SpeedButton1", "Pixmend", "An easy-to-use image editor",
                                 "pixmend", "Action_Pixmend", 520);

    for (std::size_t i = 0; i < DropDownSpecs().size(); ++i) {
        const DropDownSpec& spec = DropDownSpecs()[i];
        auto* button = new QToolButton(mPanel);
        button->setObjectName(QStringLiteral("DropDown%1").arg(QLatin1String(spec.caption)));
        button->setText(QString::fromUtf8(spec.caption));
        button->setToolTip(QString::fromUtf8(spec.hint));
        button->setGeometry(Place(224 + 48 * static_cast<int>(i), 157, 49, 25));
        button->setFocusPolicy(Qt::NoFocus);
        mDropDownMenus[i] = menuOf(spec.actions, this);
        // Left clicks only: QToolButton emits clicked for the left button alone.
        connect(button, &QToolButton::clicked, this, [this, button] {
            mDropDownSource = button;
            execute("Action_DropDownMenu");
        });
        mDropDownButtons[i] = button;
    }

    EdtLocator = new QLineEdit(kLocatorIdleText, mPanel);
    EdtLocator->setObjectName(QStringLiteral("EdtLocator"));
    EdtLocator->setToolTip(QStringLiteral("Enter the first few letters ..."));
    EdtLocator->setGeometry(Place(520, 159, 73, 22));
    EdtLocator->installEventFilter(this);
    connect(EdtLocator, &QLineEdit::returnPressed, this, [this] { execute("Action_QuickLocate"); });
    SpdBtnLocator = new QToolButton(mPanel);
    SpdBtnLocator->setObjectName(QStringLiteral("SpdBtnLocator"));
    SpdBtnLocator->setToolTip(QStringLiteral("Go !"));
    SpdBtnLocator->setIcon(QIcon(QStringLiteral(":/icons/locator-go.svg")));
    SpdBtnLocator->setAutoRaise(true);
    SpdBtnLocator->setFocusPolicy(Qt::NoFocus);
    SpdBtnLocator->setGeometry(Place(597, 158, 25, 25));
    connect(SpdBtnLocator, &QToolButton::clicked, this, [this] { execute("Action_QuickLocate"); });

    ListView1 = new LibraryListView(mPanel);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setToolTip(QStringLiteral("Wallpaper library"));
    ListView1->setModel(&mManager.model());
    ListView1->setSelectionModel(&mManager.selection());
    ListView1->setIconSize(QSize(16, 16));
    ListView1->setItemDelegate(new CompactItemDelegate(ListView1));
    ListView1->verticalHeader()->setDefaultSectionSize(18);
    QHeaderView* header = ListView1->horizontalHeader();
    header->setMinimumSectionSize(20);
    for (int column = 0; column < LibraryModel::kColumnCount; ++column) {
        header->resizeSection(column,
                              LibraryModel::Columns()[static_cast<std::size_t>(column)].width);
    }
    connect(header, &QHeaderView::sectionResized, this, [header](int column, int, int size) {
        const int minimum = LibraryModel::Columns()[static_cast<std::size_t>(column)].minimumWidth;
        if (size < minimum) header->resizeSection(column, minimum);
    });
    connect(header, &QHeaderView::sectionClicked, this,
            [this](int column) { RunCommand([&] { sortWith(column); }); });
    ListView1->setDropRule(
        [this](std::optional<std::size_t> row) { return mManager.canDropOn(row); },
        [this](std::size_t row) {
            // No preview while the rows move; restored also when the move fails.
            mSuspendSelectItem = true;
            struct Restore {
                bool& flag;
                ~Restore() { flag = false; }
            } restore{mSuspendSelectItem};
            RunCommand([&] { mManager.dropOn(row); });
        });
    connect(ListView1, &LibraryListView::keyPressed, this, &TFrmMain::listKeyPressed);
    connect(ListView1, &QAbstractItemView::doubleClicked, this,
            [this] { execute("Action_CustomizeEntry"); });
    ListView1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ListView1, &QWidget::customContextMenuRequested, this, &TFrmMain::openListMenu);
    PopupMenuListView = menuOf({"Action_RenameFile", "Action_DeleteFiles", nullptr,
                                "Action_CopyFilesTo", "Action_MoveFilesTo"},
                               this);
    PopupMenuListView->setObjectName(QStringLiteral("PopupMenuListView"));
    layoutPanel();

    for (QWidget* widget : findChildren<QWidget*>()) widget->setToolTipDuration(kHintMilliseconds);
}

void TFrmMain::buildStatusBar() {
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setFixedHeight(kStatusBarHeight);
    setStatusBar(StatusBar1);
    // Design widths, widened where the longest text would not fit (a library
    // of a million rows); the last panel runs to the window's edge.
    const std::array<int, 3> widths{100, 100, 50};
    const std::array<QString, 3> longest{QStringLiteral("Selected: 9999999"),
                                         QStringLiteral("Total: 9999999"), QString()};
    for (std::size_t i = 0; i < widths.size(); ++i) {
        auto* panel = new QLabel(StatusBar1);
        panel->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        const int width = StatusPanelWidth(panel, widths[i], longest[i]);
        if (i + 1 < widths.size())
            panel->setFixedWidth(width);
        else
            panel->setMinimumWidth(width);
        StatusBar1->addWidget(panel, i + 1 < widths.size() ? 0 : 1);
        mStatusPanels[i] = panel;
    }
    // The progress bar lives inside the status bar and fills it.
    ProgressBar1 = new QProgressBar(StatusBar1);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->hide();
    StatusBar1->installEventFilter(this);
}

void TFrmMain::layoutPanel() {
    const QRect list = Place(8, 192, 615, 210);
    const int right = kDesignClientSize.width() - (list.x() + list.width());
    const int bottom =
        kDesignClientSize.height() - kMenuBarHeight - kStatusBarHeight - (list.y() + list.height());
    ListView1->setGeometry(list.x(), list.y(), std::max(0, mPanel->width() - list.x() - right),
                           std::max(0, mPanel->height() - list.y() - bottom));
}

bool TFrmMain::eventFilter(QObject* watched, QEvent* event) {
    if (watched == mPanel && event->type() == QEvent::Resize) {
        layoutPanel();
    } else if (watched == StatusBar1 && event->type() == QEvent::Resize) {
        ProgressBar1->setGeometry(StatusBar1->rect());
    } else if (watched == EdtLocator) {
        if (event->type() == QEvent::FocusIn) {
            EdtLocator->clear();
        } else if (event->type() == QEvent::FocusOut) {
            EdtLocator->setText(kLocatorIdleText);
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void TFrmMain::create() {
    setWindowTitle(QString::fromLatin1(kHubwiseTitle));
    QApplication::setApplicationDisplayName(QString());
    Action_UpdateStateExecute();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        move(screen->availableGeometry().center() - rect().center());
    }
    show();
    // Let the window paint before anything is read.
    QCoreApplication::processEvents();
    ProgressBar1->setGeometry(StatusBar1->rect());

    mManager.loadSettingsAtStart();
    if (mFinished) return;  // closed while a box was open
    restoreMenuStyle();
    const TSettingsData& settings = mManager.settings();
    ChkAllowPreview->setChecked(settings.AllowPreview);
    ChkStretch->setChecked(settings.StretchPreview);
    ChkKeepAspect->setChecked(settings.KeepPreviewAspect);
    Action_UpdateStateExecute();
    if (settings.ShowTipsOnStartup) RunCommand([this] { Action_ShowTipsExecute(); });
    if (mFinished) return;
    RunCommand([this] { mManager.loadLibraryAtStart(); });
    if (mFinished) return;
    mCreated = true;
    Action_UpdateStateExecute();
}

void TFrmMain::scheduleStateUpdate() {
    if (!mStateTimer.isActive()) mStateTimer.start();
}

void TFrmMain::Action_UpdateStateExecute() {
    mStateTimer.stop();
    setWindowTitle(QString::fromLatin1(kHubwiseTitle));
    const std::size_t n = mManager.rowCount();
    const std::size_t s = mManager.selectedCount();
    for (const auto& [name, item] : mActions) item->setEnabled(ActionEnabled(name, n, s));
    if (!mIconsUnavailable.isEmpty()) action("Action_HideOrShowIcons")->setEnabled(false);
    scalePreview();
    ListView1->setShowGrid(mManager.settings().ShowGridlines);
    mStatusPanels[0]->setText(QStringLiteral("Selected: %1").arg(s));
    mStatusPanels[1]->setText(QStringLiteral("Total: %1").arg(n));
}

BusyHooks TFrmMain::busyHooks() {
    auto steps = std::make_shared<qint64>(0);
    // The events run once per slice of time, not once per item of the loop.
    auto slices = std::make_shared<EventSlices>([this, steps] {
        ProgressBar1->setValue(static_cast<int>(std::min<qint64>(*steps, ProgressBar1->maximum())));
        QCoreApplication::processEvents();
    });
    BusyHooks hooks;
    hooks.begin = [this, slices, steps] {
        mBusy = true;
        *steps = 0;
        slices->restart();
        setEnabled(false);
        QApplication::setOverrideCursor(Qt::WaitCursor);
    };
    hooks.showProgress = [this](std::size_t count) {
        const int maximum = static_cast<int>(std::min<std::size_t>(count, INT32_MAX));
        ProgressBar1->setRange(0, std::max(maximum, 1));
        ProgressBar1->setValue(0);
        ProgressBar1->setGeometry(StatusBar1->rect());
        ProgressBar1->show();
        ProgressBar1->raise();
    };
    hooks.processEvents = [slices] { slices->poll(); };
    hooks.advance = [steps] { ++*steps; };
    hooks.end = [this] {
        setEnabled(true);
        ProgressBar1->hide();
        ProgressBar1->setValue(0);
        QApplication::restoreOverrideCursor();
        mBusy = false;
        if (mCloseWhenIdle) QTimer::singleShot(0, this, &QWidget::close);
    };
    return hooks;
}

void TFrmMain::closeEvent(QCloseEvent* event) {
    if (mBusy) {
        // A long command ends first; then the window closes.
        mCloseWhenIdle = true;
        event->ignore();
        return;
    }
    finishOnce();
    event->accept();
    // Closed while a box or dialog is open (a termination signal): it goes
    // too, without asking, so that the command that opened it can end. Before
    // quitting, whose closing of every window would let a dialog ask.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<QDialog*>(widget); box && box->isVisible())
            box->done(QDialog::Rejected);
    }
    QCoreApplication::quit();
}

void TFrmMain::storeWindowState() {
    TSettingsData& settings = mManager.settings();
    settings.AllowPreview = ChkAllowPreview->isChecked();
    settings.StretchPreview = ChkStretch->isChecked();
    settings.KeepPreviewAspect = ChkKeepAspect->isChecked();
    settings.MenuShadow = mMenuShadow;
    settings.MenuAnimation = mMenuAnimation;
}

void TFrmMain::finishOnce() {
    if (mFinished) return;
    mFinished = true;
    storeWindowState();
    RunCommand([this] { mManager.finish(); });
}

void TFrmMain::restoreMenuStyle() {
    const TSettingsData& settings = mManager.settings();
    mMenuShadow = settings.MenuShadow;
    action("Action_MenuShadow")->setChecked(mMenuShadow);
    setMenuAnimation(settings.MenuAnimation);
    const char* checked = nullptr;
    switch (settings.MenuAnimation) {
        case kAnimationNone:
            checked = "Action_None";
            break;
        case kAnimationUnfold:
            checked = "Action_Unfold";
            break;
        case kAnimationSlide:
            checked = "Action_Slide";
            break;
        case kAnimationFade:
            checked = "Action_Fade";
            break;
        default:
            break;
    }
    for (const char* name : {"Action_Slide", "Action_Fade", "Action_Unfold", "Action_None"}) {
        action(name)->setChecked(checked && std::string_view(name) == checked);
    }
    applyMenuStyle();
}

void TFrmMain::setMenuAnimation(std::uint8_t style) {
    mMenuAnimation = style;
    // Qt offers a roll (slide, unfold) and a fade for menus.
    const bool roll =
        style == kAnimationDefault || style == kAnimationSlide || style == kAnimationUnfold;
    QApplication::setEffectEnabled(Qt::UI_AnimateMenu, roll);
    QApplication::setEffectEnabled(Qt::UI_FadeMenu, style == kAnimationFade);
}

void TFrmMain::applyMenuStyle() {
    ApplyFlatMenuBarLook(ActionMainMenuBar1);
    for (QMenu* menu : findChildren<QMenu*>()) ApplyFlatMenuLook(menu, mMenuShadow);
}

void TFrmMain::ListView1SelectItem(const QItemSelection& selected) {
    if (mSuspendSelectItem) return;
    // Only a row that has just become selected, and is the one selected row, shows.
    const std::optional<std::size_t> row = mManager.singleSelectedRow();
    if (row && ChkAllowPreview->isChecked() &&
        selected.contains(mManager.model().index(static_cast<int>(*row), 0))) {
        showPreviewOfRow(*row);
    } else {
        clearPreview();
    }
}

void TFrmMain::showPreviewOfRow(std::size_t row) {
    ShowImagePreview(mManager.model().rowAt(row).fullPath(), Image1, LblPreview);
    mPreviewPicture = Image1->pixmap();
    scalePreview();
}

void TFrmMain::clearPreview() {
    mPreviewPicture = QPixmap();
    Image1->clear();
    LblPreview->show();
}

void TFrmMain::scalePreview() {
    if (mPreviewPicture.isNull()) return;
    const QSize size = PreviewSize(mPreviewPicture.size(), Bevel1->size(),
                                   ChkKeepAspect->isChecked(), ChkStretch->isChecked());
    Image1->setGeometry(Bevel1->geometry());
    Image1->setPixmap(
        size == mPreviewPicture.size()
            ? mPreviewPicture
            : mPreviewPicture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

void TFrmMain::listKeyPressed(int key, Qt::KeyboardModifiers modifiers, bool* handled) {
    const std::string_view name = ListKeyAction(key, modifiers);
    if (name.empty()) return;
    *handled = true;
    Action_UpdateStateExecute();
    execute(std::string(name).c_str());
}

void TFrmMain::openListMenu(const QPoint& position) {
    Action_UpdateStateExecute();
    PopupMenuListView->popup(ListView1->viewport()->mapToGlobal(position));
}

int TFrmMain::runDialog(QDialog& dialog) {
    return mRunDialog ? mRunDialog(dialog) : dialog.exec();
}

void TFrmMain::sortWith(int key) {
    mManager.sort(key);
}

// File

void TFrmMain::Action_SaveLibraryExecute() {
    mManager.saveWallpaperLibrary();
}

void TFrmMain::Action_LaunchFlicksetExecute() {
    mManager.launchFlickset();
}

void TFrmMain::Action_CloseExecute() {
    close();
}

// Settings: the six menu items choose the page; the big button keeps the last one.

void TFrmMain::Action_OptionsExecute() {
    mSettingsTag = 0;
    execute("Action_ShowSettings");
}

void TFrmMain::Action_GroupingExecute() {
    mSettingsTag = 1;
    execute("Action_ShowSettings");
}

void TFrmMain::Action_DisplayExecute() {
    mSettingsTag = 2;
    execute("Action_ShowSettings");
}

void TFrmMain::Action_InscriptionExecute() {
    mSettingsTag = 3;
    execute("Action_ShowSettings");
}

void TFrmMain::Action_HotkeysExecute() {
    mSettingsTag = 4;
    execute("Action_ShowSettings");
}

void TFrmMain::Action_MiscellaneousExecute() {
    mSettingsTag = 5;
    execute("Action_ShowSettings");
}

void TFrmMain::Action_ShowSettingsExecute() {
    TFrmSettings dialog(*mServices->messages, this);
    dialog.SelectPage(mSettingsTag);
    if (dialog.EditSettings(mManager.settings(), [this](QDialog& form) {
            return runDialog(form);
        }) != QDialog::Accepted) {
        return;
    }
    mManager.settingsEdited();
}

// Tools

void TFrmMain::Action_SetWallpaperExecute() {
    mManager.setWallpaper();
}

void TFrmMain::Action_CancelWallpaperExecute() {
    mManager.cancelWallpaper();
}

void TFrmMain::Action_HideOrShowIconsExecute() {
    ToggleDesktopIcons();
}

void TFrmMain::Action_RebuildIconCacheExecute() {
    RebuildIconCache();
}

void TFrmMain::Action_TransparentIconsExecute() {
    MakeIconLabelsTransparent();
}

void TFrmMain::Action_WindowsWallpaperExecute() {
    mPropertiesTag = 0;
    execute("Action_ShowWallpaperProperties");
}

void TFrmMain::Action_ActiveWallpaperExecute() {
    mPropertiesTag = 1;
    execute("Action_ShowWallpaperProperties");
}

void TFrmMain::Action_ShowWallpaperPropertiesExecute() {
    TFrmProperties dialog(this, mServices->messages.get());
    dialog.setSource(mPropertiesTag == 0 ? WallpaperSource::WindowsDesktop
                                         : WallpaperSource::ActiveDesktop);
    if (dialog.LoadWallpaperInfo()) runDialog(dialog);
}

void TFrmMain::Action_DisplayPropertiesExecute() {
    (void)OpenDisplaySettings();
}

void TFrmMain::Action_640_480Execute() {
    ChangeDisplayMode(640, 480);
}

void TFrmMain::Action_800_600Execute() {
    ChangeDisplayMode(800, 600);
}

void TFrmMain::Action_1024_768Execute() {
    ChangeDisplayMode(1024, 768);
}

void TFrmMain::Action_1152_864Execute() {
    ChangeDisplayMode(1152, 864);
}

// Style

void TFrmMain::Action_MenuShadowExecute() {
    mMenuShadow = action("Action_MenuShadow")->isChecked();
    applyMenuStyle();
}

void TFrmMain::Action_SlideExecute() {
    action("Action_Slide")->setChecked(true);
    setMenuAnimation(kAnimationSlide);
}

void TFrmMain::Action_FadeExecute() {
    action("Action_Fade")->setChecked(true);
    setMenuAnimation(kAnimationFade);
}

void TFrmMain::Action_UnfoldExecute() {
    action("Action_Unfold")->setChecked(true);
    setMenuAnimation(kAnimationUnfold);
}

void TFrmMain::Action_NoneExecute() {
    action("Action_None")->setChecked(true);
    setMenuAnimation(kAnimationNone);
}

// Help

void TFrmMain::Action_HelpTopicsExecute() {
    ShowHelpTopic(kHelpContents);
}

void TFrmMain::Action_LicenseExecute() {
    ShowHelpTopic(kHelpLicense);
}

void TFrmMain::Action_ShowTipsExecute() {
    TFrmTips dialog(LoadTipLines(SharedDataFolder() + kTipsFileName), this);
    TSettingsData& settings = mManager.settings();
    dialog.setTipState(settings.TipIndex, settings.ShowTipsOnStartup);
    runDialog(dialog);
    settings.TipIndex = dialog.tipIndex();
    settings.ShowTipsOnStartup = dialog.showAtStartup();
}

void TFrmMain::Action_HomepageExecute() {
    OpenWebPage(kHomePage);
}

void TFrmMain::Action_FeedbackExecute() {
    OpenWebPage(kFeedbackPage);
}

void TFrmMain::Action_SupportExecute() {
    OpenWebPage(kSupportPage);
}

void TFrmMain::Action_AboutExecute() {
    TFrmAbout dialog(this);
    runDialog(dialog);
}

// Add, Del, Sel

void TFrmMain::Action_AddFilesExecute() {
    mManager.addFiles();
}

void TFrmMain::Action_AddFromFileExecute() {
    mLoadTag = 0;
    execute("Action_LoadLibraryFile");
}

// Seekwell works on the library list itself; WM_LIBRARYCHANGED from its add
// and remove passes runs the state update at once.
void TFrmMain::Action_SeekwellExecute() {
    TFrmSearch search(
        TFrmSearch::Owner{mManager.settings().Display, mManager.model(),
                          [this] { Action_UpdateStateExecute(); }, mServices->messages.get()},
        this);
    search.exec();
}

void TFrmMain::Action_RemoveSelectedExecute() {
    mManager.removeSelected();
}

void TFrmMain::Action_RemoveUnselectedExecute() {
    execute("Action_InvertSelection");
    Action_UpdateStateExecute();
    execute("Action_RemoveSelected");
}

void TFrmMain::Action_EmptyLibraryExecute() {
    mManager.emptyLibrary();
}

void TFrmMain::Action_SelectAllExecute() {
    mManager.selectAll();
}

void TFrmMain::Action_DeselectAllExecute() {
    mManager.deselectAll();
}

void TFrmMain::Action_InvertSelectionExecute() {
    mManager.invertSelection();
}

// Lib

void TFrmMain::Action_OpenLibraryFileExecute() {
    mLoadTag = 1;
    execute("Action_LoadLibraryFile");
}

void TFrmMain::Action_LoadLibraryFileExecute() {
    mManager.loadLibraryFile(mLoadTag);
}

void TFrmMain::Action_SaveLibraryFileExecute() {
    mManager.saveLibraryFile();
}

void TFrmMain::Action_UpdateLibraryExecute() {
    mManager.updateLibrary();
}

void TFrmMain::Action_ShowStatisticsExecute() {
    TFrmStatistics dialog(mManager.model(), this);
    runDialog(dialog);
}

void TFrmMain::Action_LibHelpExecute() {
    ShowHelpTopic(kHelpLibrary);
}

// Sort: each command sets the key and runs the one sorting action.

void TFrmMain::Action_SortFormatExecute() {
    mSortTag = -1;
    execute("Action_SortLibrary");
}

void TFrmMain::Action_SortFilenameExecute() {
    mSortTag = 0;
    execute("Action_SortLibrary");
}

void TFrmMain::Action_SortDimensionsExecute() {
    mSortTag = 1;
    execute("Action_SortLibrary");
}

void TFrmMain::Action_SortGroupingExecute() {
    mSortTag = 2;
    execute("Action_SortLibrary");
}

void TFrmMain::Action_SortColorsExecute() {
    mSortTag = 3;
    execute("Action_SortLibrary");
}

void TFrmMain::Action_SortInscriptionExecute() {
    mSortTag = 4;
    execute("Action_SortLibrary");
}

void TFrmMain::Action_SortDisplayExecute() {
    mSortTag = 5;
    execute("Action_SortLibrary");
}

void TFrmMain::Action_SortPathExecute() {
    mSortTag = 6;
    execute("Action_SortLibrary");
}

void TFrmMain::Action_SortReverseExecute() {
    mSortTag = kSortKeyReverse;
    execute("Action_SortLibrary");
}

void TFrmMain::Action_SortLibraryExecute() {
    sortWith(mSortTag);
}

// Entry and the list's menu

void TFrmMain::Action_CustomizeEntryExecute() {
    const std::optional<std::size_t> row = mManager.singleSelectedRow();
    if (!row) return;
    // The dialog writes its two cells into this copy; the row takes them back.
    LibraryEntry entry = mManager.model().rowAt(*row);
    TFrmCustomize dialog(entry, this);
    runDialog(dialog);
    if (!(entry == mManager.model().rowAt(*row))) mManager.model().replaceAt(*row, entry);
}

void TFrmMain::Action_ShellEditExecute() {
    mFileCommands->shellEdit();
}

void TFrmMain::Action_ShellOpenExecute() {
    mFileCommands->shellOpen();
}

void TFrmMain::Action_PixmendExecute() {
    mManager.startPixmend();
}

void TFrmMain::Action_RenameFileExecute() {
    mFileCommands->renameFile();
}

void TFrmMain::Action_DeleteFilesExecute() {
    mFileCommands->deleteFiles();
}

void TFrmMain::Action_CopyFilesToExecute() {
    mFileCommands->copyFilesTo();
}

void TFrmMain::Action_MoveFilesToExecute() {
    mFileCommands->moveFilesTo();
}

// Buttons and locator

void TFrmMain::Action_DropDownMenuExecute() {
    QToolButton* button = mDropDownSource;
    mDropDownSource = nullptr;
    if (!button) return;
    const auto index = static_cast<std::size_t>(
        std::find(mDropDownButtons.begin(), mDropDownButtons.end(), button) -
        mDropDownButtons.begin());
    if (index >= mDropDownMenus.size()) return;
    // Flush with the button's left edge, overlapping its bottom edge by one pixel.
    mDropDownMenus[index]->popup(button->mapToGlobal(QPoint(0, button->height() - 1)));
}

void TFrmMain::Action_QuickLocateExecute() {
    const std::optional<std::size_t> row = mManager.locate(EdtLocator->text().toStdString());
    if (!row) return;
    const QModelIndex index = mManager.model().index(static_cast<int>(*row), 0);
    mManager.selection().clearSelection();
    ListView1->scrollTo(index, QAbstractItemView::EnsureVisible);
    mManager.selection().setCurrentIndex(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

}  // namespace papyra
