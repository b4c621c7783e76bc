#include "traytool/TFrmHide.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTimer>
#include <cstdio>
#include <exception>

#include "common/Wallpaper.h"
#include "common/WallpaperChoice.h"
#include "common/gui/AppFrame.h"
#include "common/gui/DesktopCommands.h"
#include "common/gui/FlatMenuLook.h"
#include "platform/MessageNumbers.h"
#include "platform/MessageWindow.h"
#include "platform/Paths.h"
#include "platform/Session.h"
#include "platform/freedesktop/PortalHotkeys.h"
#include "platform/x11/Hotkeys.h"

namespace papyra {

namespace {

// The title of the box of an error no command caught.
const QString kErrorCaption = QString::fromLatin1(kFlicksetTitle);

}  // namespace

void StartHubwise(ProgramStarter& programs) {
    (void)programs.startProgram(ProgramFolder() + "hubmain", {});
}

TFrmHide::TFrmHide(PlatformServices& services, std::optional<SingleInstance> claim)
    : mServices(services),
      mClaim(std::move(claim)),
      mTimer([this] { RunCommand([this] { mAgent.changeWallpaper(); }, kErrorCaption); }),
      mAgent(*this, *mServices.messages, DataFolder()) {
    setObjectName(QStringLiteral("FrmHide"));
    setWindowTitle(QString::fromLatin1(kFlicksetTitle));
    if (mClaim) {
        mMessages = std::make_unique<MessageWindow>(
            std::move(*mClaim), [this](std::uint32_t message, std::int64_t, std::int64_t) {
                std::int64_t result = 0;
                RunCommand([&] { result = handleMessage(message); }, kErrorCaption);
                return result;
            });
        mClaim.reset();
        // No socket: the agent works and keeps its claim; only the other
        // programs cannot reach it.
        if (!mMessages->listening())
            std::fprintf(stderr, "traytool: %s\n", mMessages->listenFailure().c_str());
    }
    makeHotkeys();
    buildMenu();
    // The session's end quits the application: the orderly exit runs first.
    connect(qApp, &QCoreApplication::aboutToQuit, this, &TFrmHide::closeAgent);
}

TFrmHide::~TFrmHide() = default;

void TFrmHide::create() {
    showTrayIcon();
    mCreated = true;
    showHotkeyNotice();
    RunCommand([this] { mAgent.start(); }, kErrorCaption);
}

namespace {

// Where the session offers no global hotkeys: every registration fails.
class NoHotkeys final : public HotkeyService {
  public:
    bool registerHotkey(int, std::uint16_t) override { return false; }
    void unregisterHotkey(int) override {}
};

}  // namespace

void TFrmHide::makeHotkeys() {
    auto pressed = [this](int identifier) {
        RunCommand([&] { mAgent.hotkeyPressed(identifier); }, kErrorCaption);
    };
    // In a Wayland session X11 key grabs reach nothing unless an XWayland
    // window of ours has the focus: the portal binds them, where it can.
    if (!IsWaylandSession(CurrentSessionKind())) {
        mHotkeys = std::make_unique<Hotkeys>(pressed);
    } else if (PortalHotkeys::Available()) {
        mHotkeys = std::make_unique<PortalHotkeys>(
            std::map<int, PortalHotkeyName>{
                {TrayAgent::kChangeWallpaperHotkey, {"change-wallpaper", "Change wallpaper"}},
                {TrayAgent::kHideIconsHotkey, {"hide-show-icons", "Hide or show desktop icons"}},
                {TrayAgent::kPreviousWallpaperHotkey,
                 {"previous-wallpaper", "Previous wallpaper"}}},
            pressed, [this](const std::string& reason) { hotkeysUnavailable(reason); });
    } else {
        mHotkeys = std::make_unique<NoHotkeys>();
        hotkeysUnavailable("this Wayland session's desktop portal offers no global shortcuts");
    }
}

void TFrmHide::hotkeysUnavailable(const std::string& reason) {
    if (mHotkeyNoticeShown || !mHotkeyNotice.isEmpty()) return;
    mHotkeyNotice = tr("Global hotkeys are not available: %1. The tray menu offers every command.")
                        .arg(QString::fromStdString(reason));
    if (mCreated) showHotkeyNotice();  // else create() shows it beside the tray icon
}

void TFrmHide::showHotkeyNotice() {
    if (mHotkeyNotice.isEmpty() || mHotkeyNoticeShown) return;
    mHotkeyNoticeShown = true;
    if (mTrayIcon && QSystemTrayIcon::supportsMessages())
        mTrayIcon->showMessage(QString::fromLatin1(kFlicksetTitle), mHotkeyNotice,
                               QSystemTrayIcon::Information);
    else
        std::fprintf(stderr, "traytool: %s\n", mHotkeyNotice.toLocal8Bit().constData());
}

void TFrmHide::closeAgent() {
    if (mClosed) return;
    mClosed = true;
    mTimer.setPeriod(0);
    if (mTrayIcon) mTrayIcon->hide();
    mAgent.finish();
    QCoreApplication::quit();
    // Before the event loop runs, quit has no loop to end, and a box of the
    // start-up would hold the program: every open box is closed.
    CloseOpenDialogs();
}

void TFrmHide::closeEvent(QCloseEvent* event) {
    closeAgent();
    event->accept();
}

QAction* TFrmHide::makeAction(const char* name, const QString& caption, const char* icon,
                              void (TFrmHide::*handler)()) {
    auto* action = new QAction(QIcon(QStringLiteral(":/icons/%1.svg").arg(icon)), caption, this);
    action->setObjectName(QString::fromLatin1(name));
    action->setIconVisibleInMenu(true);
    connect(action, &QAction::triggered, this,
            [this, handler] { RunCommand([&] { (this->*handler)(); }, kErrorCaption); });
    return action;
}

void TFrmHide::buildMenu() {
    mMenu = new QMenu(this);
    mMenu->setObjectName(QStringLiteral("TrayMenu"));
    mMenu->addAction(
        makeAction("Action_Hubwise", tr("&Hubwise"), "hubwise", &TFrmHide::Action_HubwiseExecute));
    mMenu->addSeparator();
    mMenu->addAction(makeAction("Action_ChangeWallpaper", tr("Change &wallpaper"),
                                "change-wallpaper", &TFrmHide::Action_ChangeWallpaperExecute));
    mMenu->addAction(makeAction("Action_PreviousWallpaper", tr("&Previous wallpaper"),
                                "previous-wallpaper", &TFrmHide::Action_PreviousWallpaperExecute));
    using D = DesktopCommand;
    const auto addDesktop = [this](QMenu* menu, std::initializer_list<std::optional<D>> items) {
        for (const std::optional<D>& item : items) {
            if (item) {
                QAction* action = desktopAction(*item);
                menu->addAction(action);
                // A command this session cannot run is disabled; its hint says why.
                if (!action->isEnabled()) menu->setToolTipsVisible(true);
            } else
                menu->addSeparator();
        }
    };
    constexpr std::nullopt_t kSeparator = std::nullopt;
    addDesktop(mMenu, {D::CancelWallpaper, kSeparator, D::HideOrShowIcons, D::RebuildIconCache,
                       D::TransparentIcons});

    QMenu* display = mMenu->addMenu(QIcon(QStringLiteral(":/icons/display.svg")),
                                    tr("Change &display settings"));
    addDesktop(display, {D::DisplayProperties, kSeparator, D::Display640x480, D::Display800x600,
                         D::Display1024x768, D::Display1152x864});
    mMenu->addSeparator();

    QMenu* help = mMenu->addMenu(QIcon(QStringLiteral(":/icons/help.svg")), tr("&Help"));
    addDesktop(help, {D::HelpTopics, kSeparator, D::Homepage, D::Feedback, D::Support});
    mMenu->addAction(makeAction("Action_Exit", tr("E&xit"), "exit", &TFrmHide::Action_ExitExecute));

    ApplyFlatMenuLook(mMenu);
}

QAction* TFrmHide::desktopAction(DesktopCommand id) {
    QAction* action = MakeTrayDesktopAction(id, this);
    connect(action, &QAction::triggered, this, [this, id] {
        RunCommand(
            [this, id] {
                RunDesktopCommand(id, {*mServices.desktop, *mServices.programs, *mServices.messages,
                                       [this] { mAgent.cancelWallpaper(); },
                                       [this] { mAgent.toggleDesktopIcons(); }});
            },
            kErrorCaption);
    });
    return action;
}

void TFrmHide::showTrayIcon() {
    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
        // A panel started after us (log-on) may bring its notification area later.
        QTimer::singleShot(5000, this, [this] {
            if (!mClosed) showTrayIcon();
        });
        return;
    }
    mTrayIcon = new QSystemTrayIcon(QIcon(QStringLiteral(":/icons/flickset.svg")), this);
    mTrayIcon->setToolTip(QString::fromLatin1(kFlicksetTitle));
    mTrayIcon->setContextMenu(mMenu);
    connect(mTrayIcon, &QSystemTrayIcon::activated, this, &TFrmHide::iconActivated);
    mTrayIcon->show();
}

void TFrmHide::iconActivated(QSystemTrayIcon::ActivationReason reason) {
    // Either button opens the menu; on X11 Qt itself opens it on the right
    // button, before it tells of the click.
    if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::Context)
        openMenuAtCursor();
}

void TFrmHide::openMenuAtCursor() {
    if (!mMenu->isVisible()) mMenu->popup(QCursor::pos());
}

std::int64_t TFrmHide::handleMessage(std::uint32_t message) {
    switch (static_cast<SuiteMessage>(message)) {
        case SuiteMessage::WM_RELOADSETTINGS:
            mAgent.reloadSettings();
            return 0;
        case SuiteMessage::WM_RELOADLIBRARY:
            mAgent.reloadLibrary();
            return 0;
        case SuiteMessage::WM_PREVIOUSWALLPAPER:
            // 2: taken, to follow the change under way; its outcome is not known yet.
            if (mAgent.changing()) {
                (void)mAgent.previousWallpaper();
                return 2;
            }
            return mAgent.previousWallpaper() ? 1 : 0;
        case SuiteMessage::WM_QUERYENDSESSION:
            // Answer first, then close: the asking program waits for the answer.
            QTimer::singleShot(0, this, &TFrmHide::closeAgent);
            return 1;
        default:
            return 0;
    }
}

void TFrmHide::setWallpaper(const WallpaperChoice& choice,
                            const TInscriptionSettings& inscription) {
    // A channel that failed leaves the picture on the others (the root
    // window on a desktop we do not know): the picture counts as applied.
    (void)ComposeAndRunChannels(choice, inscription, *mServices.registry, *mServices.wallpaper);
}

void TFrmHide::clearWallpaper() {
    ClearWallpaper(*mServices.wallpaper);
}

void TFrmHide::toggleDesktopIcons() {
    mServices.desktop->toggleDesktopIcons();
}

void TFrmHide::makeIconLabelsTransparent() {
    mServices.desktop->makeIconLabelsTransparent();
}

bool TFrmHide::registerHotkey(int identifier, std::uint16_t shortcut) {
    return mHotkeys->registerHotkey(identifier, shortcut);
}

void TFrmHide::unregisterHotkey(int identifier) {
    mHotkeys->unregisterHotkey(identifier);
}

void TFrmHide::setTimerPeriod(int milliseconds) {
    mTimer.setPeriod(milliseconds);
}

void TFrmHide::Action_HubwiseExecute() {
    StartHubwise(*mServices.programs);
}

void TFrmHide::Action_ChangeWallpaperExecute() {
    mAgent.changeWallpaper();
}

void TFrmHide::Action_PreviousWallpaperExecute() {
    (void)mAgent.previousWallpaper();
}

void TFrmHide::Action_ExitExecute() {
    closeAgent();
}

}  // namespace papyra
