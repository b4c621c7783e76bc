/*
 * Builds the main window's actions, menus, panel, library list and status bar from the shown
 * action and menu tables, and runs every command through RunCommand under one error caption.
 * Changes to the model and selection only schedule a state update. A zero-interval single-shot
 * timer then merges them into one Action_UpdateStateExecute pass, which enables actions and fills
 * the status panels. create runs the start-up steps in a fixed order and stops if the window was
 * finished meanwhile. Closing is postponed while a command is busy, and finishOnce stores the
 * window state and finishes the manager exactly once. Dialogs are opened through runDialog, so a
 * set mRunDialog replaces exec.
 */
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

#include "common/Tips.h"
#include "common/gui/AppFrame.h"
#include "common/gui/CompactCells.h"
#include "common/gui/DialogLook.h"
#include "common/services/MessagePresenter.h"
#include "hubmain/DesktopHost.h"
#include "hubmain/LibraryListView.h"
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

namespace papyra::hub {

namespace {

// Applied as the tooltip duration of the widgets that exist at the end of buildPanel.
constexpr int kHintMilliseconds = 10000;

// Shown while the locator lacks focus; the event filter swaps it out on focus in and back on focus
// out.
const QString kLocatorIdleText = QStringLiteral("Quick locator");

// Places in the client area below the menu bar (the menu bar is 25 high).
constexpr int kMenuBarHeight = 25;
constexpr int kStatusBarHeight = 20;
// layoutPanel derives the list's right and bottom margins from this design size.
constexpr QSize kDesignClientSize(632, 432);
constexpr QSize kMinimumClientSize(632, 426);
// Converts design coordinates measured from the top of the client area into panel coordinates. For
// example, Place(8, 192, 615, 210) gives a y of 167.
QRect Place(int x, int y, int width, int height) {
    return QRect(x, y - kMenuBarHeight, width, height);
}

// The title of the box of an error no command caught.
const QString kErrorCaption = QString::fromLatin1(kHubwiseTitle);

}  // namespace

// When no host is passed, the window creates and owns a DesktopHost; mHost points to whichever
// host is used.
TFrmMain::TFrmMain(LibraryManager::Folders folders, PlatformServices& services,
                   LibraryManagerHost* host, std::optional<SingleInstance> claim)
    : mOwnHost(host ? nullptr : std::make_unique<DesktopHost>(this, services)),
      mHost(host ? host : mOwnHost.get()),
      mServices(&services),
      mManager(*mHost, services, std::move(folders)) {
    setObjectName(QStringLiteral("FrmMain"));
    setWindowTitle(QString::fromLatin1(kHubwiseTitle));
    setWindowIcon(QIcon(QStringLiteral(":/icons/hubwise.svg")));
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(8);
    setFont(font);
    mManager.setRowIcons({QIcon(QStringLiteral(":/icons/row-unreadable.svg")),
                          QIcon(QStringLiteral(":/icons/row-bitmap.svg")),
                          QIcon(QStringLiteral(":/icons/row-jpeg.svg"))});
    // File dialogs are run through runDialog as well, so a set mRunDialog covers them too.
    mFileDialogs = std::make_unique<WindowFileDialogs>(
        *mServices->messages, this, [this](QDialog& dialog) { return runDialog(dialog); });

    // The order matters: BusyMode needs the status bar and progress bar, busyHooks() needs
    // mBusyMode, and EntryFileCommands needs those hooks.
    buildActions();
    buildMenuBar();
    buildPanel();
    buildStatusBar();
    mBusyMode = std::make_unique<BusyMode>(*this, *StatusBar1, *ProgressBar1);
    mManager.setBusyHooks(busyHooks());
    mFileCommands =
        std::make_unique<EntryFileCommands>(mManager, *mServices, *mFileDialogs, busyHooks());
    resize(kDesignClientSize);
    setMinimumSize(kMinimumClientSize);

    // A zero interval with a single shot fires once, when control returns to the event loop,
    // however many times it was started.
    mStateTimer.setSingleShot(true);
    mStateTimer.setInterval(0);
    connect(&mStateTimer, &QTimer::timeout, this, &TFrmMain::Action_UpdateStateExecute);
    const QAbstractItemModel* model = &mManager.model();
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved}) {
        connect(model, signal, this, &TFrmMain::scheduleStateUpdate);
    }
    // A reset leaves no row selected without telling the selection's listeners.
    connect(model, &QAbstractItemModel::modelReset, this, [this] {
        scheduleStateUpdate();
        mPreview->clear();
    });
    connect(model, &QAbstractItemModel::layoutChanged, this, &TFrmMain::scheduleStateUpdate);
    connect(&mManager.selection(), &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection& selected) {
                scheduleStateUpdate();
                ListView1SelectItem(selected);
            });

    // Without a claim, no message window is made and the window does not answer end-of-session
    // requests.
    if (claim) {
        try {
            mMessages = std::make_unique<MessageWindow>(
                std::move(*claim), [this](std::uint32_t message, std::int64_t, std::int64_t) {
                    // Only this message gets a non-zero answer; every other message returns 0.
                    if (message == WireNumber(SuiteMessage::WM_QUERYENDSESSION)) {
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

bool TFrmMain::execute(HubAction id) {
    QAction* target = action(id);
    // A command that the last state update disabled is refused, and the caller is told so by the
    // false result.
    if (!target->isEnabled()) return false;
    target->trigger();
    return true;
}

void TFrmMain::buildActions() {
    for (const HubActionRow& row : HubActionRows()) {
        auto* item = new QAction(QString::fromUtf8(row.caption), this);
        item->setObjectName(QString::fromLatin1(row.name));
        item->setToolTip(QString::fromUtf8(row.hint));
        // Shortcut and icon are set only when their strings are non-empty.
        if (*row.shortcut) item->setShortcut(QKeySequence(QString::fromLatin1(row.shortcut)));
        if (*row.icon) {
            item->setIcon(QIcon(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(row.icon))));
        }
        item->setCheckable(row.checkable);
        const auto run = row.run;
        connect(item, &QAction::triggered, this,
                [this, run] { RunCommand([&] { run(*this); }, kErrorCaption); });
        addAction(item);  // shortcuts work wherever the focus is in the window
        const auto index = static_cast<std::size_t>(row.id);
        // Both tables are indexed by the action's id, and at() throws for an id beyond their size.
        mActions.at(index) = item;
        // A command this session cannot run stays disabled and says why.
        mUnavailable.at(index) = row.desktop && MarkUnavailable(*item, *row.desktop);
    }
    auto* animation = new QActionGroup(this);
    for (HubAction id : MenuAnimationActions()) animation->addAction(action(id));
    // No item checked is allowed (animation style 1 checks none).
    animation->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
}

QMenu* TFrmMain::menuOf(const HubMenu& items, QWidget* parent) {
    auto* menu = new QMenu(parent);
    // An empty entry in the menu table becomes a separator.
    for (const std::optional<HubAction>& item : items) {
        if (item) {
            menu->addAction(action(*item));
        } else {
            menu->addSeparator();
        }
    }
    // Refreshing just before the menu opens makes the enabled items match the current row and
    // selection counts.
    connect(menu, &QMenu::aboutToShow, this, &TFrmMain::Action_UpdateStateExecute);
    return menu;
}

void TFrmMain::buildMenuBar() {
    ActionMainMenuBar1 = new QMenuBar(this);
    ActionMainMenuBar1->setObjectName(QStringLiteral("ActionMainMenuBar1"));
    // A non-native bar with a fixed height keeps the panel offsets that Place subtracts correct.
    ActionMainMenuBar1->setNativeMenuBar(false);
    ActionMainMenuBar1->setFixedHeight(kMenuBarHeight);
    setMenuBar(ActionMainMenuBar1);
    for (const HubMenuSpec& spec : MainMenus()) {
        QMenu* menu = menuOf(spec.items, ActionMainMenuBar1);
        menu->setTitle(QString::fromUtf8(spec.caption));
        ActionMainMenuBar1->addMenu(menu);
        // Only the menu whose first item is SetWallpaper receives the two submenus.
        if (spec.items.front() != HubAction::SetWallpaper) continue;
        // Tools ends in two submenus.
        QMenu* properties = menuOf(WallpaperPropertiesMenu(), menu);
        properties->setTitle(QStringLiteral("Wallpaper &properties"));
        menu->addMenu(properties);
        QMenu* display = menuOf(DisplaySettingsMenu(), menu);
        display->setTitle(QStringLiteral("&Change display settings"));
        display->setIcon(QIcon(QStringLiteral(":/icons/display.svg")));
        menu->addMenu(display);
    }
    mMenuStyle = std::make_unique<MenuStyle>(*this, *ActionMainMenuBar1,
                                             [this](HubAction id) { return action(id); });
}

void TFrmMain::buildPanel() {
    mPanel = new QWidget(this);
    mPanel->setObjectName(QStringLiteral("Panel"));
    setCentralWidget(mPanel);
    // The filter re-runs layoutPanel on each resize of the panel.
    mPanel->installEventFilter(this);

    // The preview takes the two boxes at the next state update, which runs
    // when the application is idle: a change of a box is such a moment.
    mPreview = std::make_unique<PreviewPanel>(mPanel, Place(8, 32, 0, 0).topLeft(),
                                              [this] { scheduleStateUpdate(); });

    auto makeBigButton = [this](const char* name, const char* caption, const char* hint,
                                const char* icon, HubAction command, int x) {
        auto* button = new QToolButton(mPanel);
        button->setObjectName(QString::fromLatin1(name));
        button->setText(QString::fromUtf8(caption));
        button->setToolTip(QString::fromUtf8(hint));
        button->setIcon(QIcon(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(icon))));
        button->setIconSize(QSize(32, 32));
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setAutoRaise(true);
        button->setCursor(Qt::PointingHandCursor);
        // Without focus, a click leaves the keyboard focus where it was, for example on the list.
        button->setFocusPolicy(Qt::NoFocus);
        button->setGeometry(Place(x, 54, 80, 73));
        // The click goes through execute, so the button does nothing while its action is disabled.
        connect(button, &QToolButton::clicked, this, [this, command] { execute(command); });
        return button;
    };
    SpdSettings = makeBigButton("SpdSettings", "Settings", "Options, preferences and more",
                                "settings", HubAction::ShowSettings, 344);
    SpeedButton5 = makeBigButton("SpeedButton5", "Seekwell", "An advanced image searcher",
                                 "seekwell", HubAction::Seekwell, 432);
    SpeedButton1 = makeBigButton("SpeedButton1", "Pixmend", "An easy-to-use image editor",
                                 "pixmend", HubAction::Pixmend, 520);

    for (std::size_t i = 0; i < DropDownMenus().size(); ++i) {
        const HubMenuSpec& spec = DropDownMenus()[i];
        auto* button = new QToolButton(mPanel);
        button->setObjectName(QStringLiteral("DropDown%1").arg(QLatin1String(spec.caption)));
        button->setText(QString::fromUtf8(spec.caption));
        button->setToolTip(QString::fromUtf8(spec.hint));
        // Buttons sit 48 apart but are 49 wide, so neighbours share a one-pixel edge. For example,
        // button 2 starts at x 320.
        button->setGeometry(Place(224 + 48 * static_cast<int>(i), 157, 49, 25));
        button->setFocusPolicy(Qt::NoFocus);
        mDropDownMenus.at(i) = menuOf(spec.items, this);
        // Left clicks only: QToolButton emits clicked for the left button alone.
        connect(button, &QToolButton::clicked, this,
                [this, i] { RunCommand([&] { openDropDown(i); }, kErrorCaption); });
        mDropDownButtons.at(i) = button;
    }

    EdtLocator = new QLineEdit(kLocatorIdleText, mPanel);
    EdtLocator->setObjectName(QStringLiteral("EdtLocator"));
    EdtLocator->setToolTip(QStringLiteral("Enter the first few letters ..."));
    EdtLocator->setGeometry(Place(520, 159, 73, 22));
    EdtLocator->installEventFilter(this);
    connect(EdtLocator, &QLineEdit::returnPressed, this,
            [this] { execute(HubAction::QuickLocate); });
    SpdBtnLocator = new QToolButton(mPanel);
    SpdBtnLocator->setObjectName(QStringLiteral("SpdBtnLocator"));
    SpdBtnLocator->setToolTip(QStringLiteral("Go !"));
    SpdBtnLocator->setIcon(QIcon(QStringLiteral(":/icons/locator-go.svg")));
    SpdBtnLocator->setAutoRaise(true);
    SpdBtnLocator->setFocusPolicy(Qt::NoFocus);
    SpdBtnLocator->setGeometry(Place(597, 158, 25, 25));
    connect(SpdBtnLocator, &QToolButton::clicked, this,
            [this] { execute(HubAction::QuickLocate); });

    ListView1 = new LibraryListView(mPanel);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setToolTip(QStringLiteral("Wallpaper library"));
    ListView1->setModel(&mManager.viewModel());
    ListView1->setSelectionModel(&mManager.viewSelection());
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
        // Widening back to the minimum fires sectionResized again with the minimum size, which
        // ends the correction.
        if (size < minimum) header->resizeSection(column, minimum);
    });
    connect(header, &QHeaderView::sectionClicked, this,
            [this](int column) { RunCommand([&] { mManager.sort(column); }, kErrorCaption); });
    // The first function answers whether a drop is allowed at a row, and the second carries out
    // the drop on a row.
    ListView1->setDropRule(
        [this](std::optional<std::size_t> row) { return mManager.canDropOn(row); },
        [this](std::size_t row) {
            // No preview while the rows move; restored also when the move fails.
            mSuspendSelectItem = true;
            // The destructor clears the flag on every way out of this lambda, including when an
            // exception leaves it.
            struct Restore {
                bool& flag;
                ~Restore() { flag = false; }
            } restore{mSuspendSelectItem};
            RunCommand([&] { mManager.dropOn(row); }, kErrorCaption);
        });
    connect(ListView1, &LibraryListView::keyPressed, this, &TFrmMain::listKeyPressed);
    connect(ListView1, &QAbstractItemView::doubleClicked, this,
            [this] { execute(HubAction::CustomizeEntry); });
    ListView1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ListView1, &QWidget::customContextMenuRequested, this, &TFrmMain::openListMenu);
    PopupMenuListView = menuOf(ListMenu(), this);
    PopupMenuListView->setObjectName(QStringLiteral("PopupMenuListView"));
    layoutPanel();

    // Covers the widgets that exist at this point, which are the menu bar and the panel's
    // children.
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
        // Every panel but the last has a fixed width; the last has a minimum width and stretch 1,
        // so it takes the remaining space.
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
    // The right margin is 632 − (8 + 615) = 9 and the bottom margin is 432 − 25 − 20 − (167 + 210)
    // = 10. The list keeps these margins as the window resizes, and std::max stops its size from
    // going negative.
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
            // Focus in clears the idle text, and focus out resets it, so a typed query that was
            // not run is lost when focus leaves.
            EdtLocator->clear();
        } else if (event->type() == QEvent::FocusOut) {
            EdtLocator->setText(kLocatorIdleText);
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void TFrmMain::create() {
    setWindowTitle(QString::fromLatin1(kHubwiseTitle));
    // An empty display name keeps Qt from adding one to the window title.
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
    const TSettingsData& settings = mManager.settings();
    mMenuStyle->restore(settings.MenuShadow, settings.MenuAnimation);
    allowPreviewBox()->setChecked(settings.AllowPreview);
    stretchBox()->setChecked(settings.StretchPreview);
    keepAspectBox()->setChecked(settings.KeepPreviewAspect);
    Action_UpdateStateExecute();
    // Each later step is skipped once mFinished is set, which finishOnce does when the window
    // closes during an earlier step.
    if (settings.ShowTipsOnStartup) RunCommand([this] { Action_ShowTipsExecute(); }, kErrorCaption);
    if (mFinished) return;
    RunCommand([this] { mManager.loadLibraryAtStart(); }, kErrorCaption);
    if (mFinished) return;
    // Set only when every start-up step has run.
    mCreated = true;
    Action_UpdateStateExecute();
}

void TFrmMain::scheduleStateUpdate() {
    // Repeated calls before the timer fires still give a single update.
    if (!mStateTimer.isActive()) mStateTimer.start();
}

void TFrmMain::Action_UpdateStateExecute() {
    // Stopping the timer stops a pending scheduled update from running again straight after this
    // direct call.
    mStateTimer.stop();
    setWindowTitle(QString::fromLatin1(kHubwiseTitle));
    const std::size_t n = mManager.rowCount();
    const std::size_t s = mManager.selectedCount();
    for (const HubActionRow& row : HubActionRows()) {
        const auto index = static_cast<std::size_t>(row.id);
        // An action is enabled only when it is available in this session and its enabling rule
        // holds for n rows with s selected.
        mActions.at(index)->setEnabled(!mUnavailable.at(index) && Holds(row.enabling, n, s));
    }
    mPreview->scale();
    ListView1->setShowGrid(mManager.settings().ShowGridlines);
    mStatusPanels[0]->setText(QStringLiteral("Selected: %1").arg(s));
    mStatusPanels[1]->setText(QStringLiteral("Total: %1").arg(n));
}

BusyHooks TFrmMain::busyHooks() {
    return mBusyMode->hooks();
}

void TFrmMain::closeEvent(QCloseEvent* event) {
    // While a command is busy, the close is refused and requested again once that command is idle.
    if (busy()) {
        // A long command ends first; then the window closes.
        mBusyMode->closeWhenIdle();
        event->ignore();
        return;
    }
    finishOnce();
    event->accept();
    // Closed while a box or dialog is open (a termination signal): it goes
    // too, without asking, so that the command that opened it can end. Before
    // quitting, whose closing of every window would let a dialog ask.
    CloseOpenDialogs();
    QCoreApplication::quit();
}

void TFrmMain::storeWindowState() {
    mManager.keepWindowState({allowPreviewBox()->isChecked(), stretchBox()->isChecked(),
                              keepAspectBox()->isChecked(), mMenuStyle->shadow(),
                              mMenuStyle->animation()});
}

void TFrmMain::finishOnce() {
    // The guard makes storing the state and finishing the manager happen once, whatever calls this
    // first.
    if (mFinished) return;
    mFinished = true;
    storeWindowState();
    RunCommand([this] { mManager.finish(); }, kErrorCaption);
}

void TFrmMain::ListView1SelectItem(const QItemSelection& selected) {
    // Set while dragged rows are dropped, so those selection changes neither show nor clear the
    // preview.
    if (mSuspendSelectItem) return;
    // Only a row that has just become selected, and is the one selected row, shows.
    const std::optional<std::size_t> row = mManager.singleSelectedRow();
    // For example, with two rows selected, deselecting one leaves a single selected row. That row
    // is not in `selected`, so the preview is cleared instead of shown.
    if (row && mPreview->allowed() &&
        selected.contains(mManager.model().index(static_cast<int>(*row), 0))) {
        mPreview->show(mManager.model().rowAt(*row).fullPath());
    } else {
        mPreview->clear();
    }
}

void TFrmMain::listKeyPressed(int key, Qt::KeyboardModifiers modifiers, bool* handled) {
    const std::optional<HubAction> command = ListKeyAction(key, modifiers);
    if (!command) return;
    *handled = true;
    // Refreshing first means execute checks the enabled state for the current selection.
    Action_UpdateStateExecute();
    execute(*command);
}

void TFrmMain::openListMenu(const QPoint& position) {
    Action_UpdateStateExecute();
    PopupMenuListView->popup(ListView1->viewport()->mapToGlobal(position));
}

int TFrmMain::runDialog(QDialog& dialog) {
    // A set mRunDialog replaces the modal exec, including for every dialog opened through
    // runDialog.
    return mRunDialog ? mRunDialog(dialog) : dialog.exec();
}

// Settings: the six menu items choose the page; the big button keeps the last one.

void TFrmMain::showSettingsPage(int page) {
    mSettingsPage = page;
    // The stored page is read by Action_ShowSettingsExecute, which execute runs only while
    // ShowSettings is enabled.
    execute(HubAction::ShowSettings);
}

void TFrmMain::Action_ShowSettingsExecute() {
    TFrmSettings dialog(*mServices->messages, this);
    dialog.SelectPage(mSettingsPage);
    // The dialog edits a copy, which is applied only when the dialog returns Accepted.
    TSettingsData edited = mManager.settings();
    if (dialog.EditSettings(edited, [this](QDialog& form) { return runDialog(form); }) !=
        QDialog::Accepted) {
        return;
    }
    mManager.applySettings(edited);
}

// Tools

void TFrmMain::runDesktopCommand(DesktopCommand id) {
    DesktopToolbox& desktop = *mServices->desktop;
    RunDesktopCommand(
        id, {desktop, *mServices->programs, *mServices->messages,
             [this] { mManager.cancelWallpaper(); }, [&desktop] { desktop.toggleDesktopIcons(); }});
}

void TFrmMain::Action_SetWallpaperExecute() {
    mManager.setWallpaper();
}

void TFrmMain::showWallpaperProperties(WallpaperSource source) {
    TFrmProperties dialog(*mServices->registry, *mServices->messages, this);
    dialog.setSource(source);
    // The dialog opens only when the wallpaper information loaded.
    if (dialog.LoadWallpaperInfo()) runDialog(dialog);
}

// Help

void TFrmMain::Action_ShowTipsExecute() {
    TFrmTips dialog(LoadTipLines(SharedDataFolder() + kTipsFileName), this);
    const TSettingsData& settings = mManager.settings();
    dialog.setTipState(settings.TipIndex, settings.ShowTipsOnStartup);
    runDialog(dialog);
    // The tip index and start-up choice are stored however the dialog was closed.
    mManager.keepTipState(dialog.tipIndex(), dialog.showAtStartup());
}

void TFrmMain::Action_AboutExecute() {
    TFrmAbout dialog(this, [this] { runDesktopCommand(DesktopCommand::Homepage); });
    runDialog(dialog);
}

// Library

// Seekwell works on the library list itself; its add and remove passes run
// the state update at once when they have changed it.
void TFrmMain::Action_SeekwellExecute() {
    TFrmSearch search(
        TFrmSearch::Owner{mManager.settings().Display, mManager.searchRows(),
                          [this] { Action_UpdateStateExecute(); }, *mServices->messages},
        this);
    // Runs through exec directly rather than runDialog, so mRunDialog does not apply to this
    // dialog.
    search.exec();
}

void TFrmMain::Action_ShowStatisticsExecute() {
    TFrmStatistics dialog(mManager.model(), this);
    runDialog(dialog);
}

void TFrmMain::Action_CustomizeEntryExecute() {
    const std::optional<std::size_t> row = mManager.singleSelectedRow();
    if (!row) return;
    // The dialog writes its two cells into this copy; the row takes them back.
    LibraryEntry entry = mManager.model().rowAt(*row);
    TFrmCustomize dialog(entry, this);
    runDialog(dialog);
    // customizeEntry is called after every close. After a cancel, the copy still holds the row's
    // own values.
    mManager.customizeEntry(*row, entry);
}

// Buttons and locator

void TFrmMain::openDropDown(std::size_t index) {
    QToolButton* button = mDropDownButtons.at(index);
    // Flush with the button's left edge, overlapping its bottom edge by one pixel.
    mDropDownMenus.at(index)->popup(button->mapToGlobal(QPoint(0, button->height() - 1)));
}

void TFrmMain::Action_QuickLocateExecute() {
    // The locator's text is passed to locate, and no row found leaves the list where it was.
    const std::optional<std::size_t> row = mManager.locate(EdtLocator->text().toStdString());
    if (!row) return;
    // Only scrolls the found row into view; the selection is not changed here.
    ListView1->scrollTo(mManager.model().index(static_cast<int>(*row), 0),
                        QAbstractItemView::EnsureVisible);
}

}  // namespace papyra::hub
