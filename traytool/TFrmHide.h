#pragma once

#include <QSystemTrayIcon>
#include <QWidget>
#include <memory>
#include <optional>

#include "common/gui/DesktopCommands.h"
#include "common/services/PlatformServices.h"
#include "platform/SingleInstance.h"
#include "traytool/ChangeTimer.h"
#include "traytool/TrayAgent.h"
#include "traytool/TrayAgentHost.h"

class QAction;
class QMenu;

namespace papyra {

class HotkeyService;
class MessageWindow;

// The agent's window: never shown. Other programs find it by its title and
// send it messages; it owns the tray icon with its menu, the hotkeys and the
// change timer, and hands the agent's work to TrayAgent.
class TFrmHide : public QWidget, private TrayAgentHost {
    Q_OBJECT

  public:
    // Reaches the system through `services`. Takes the title's claim and
    // listens for messages under it (none: the agent runs without being found,
    // as in tests of its window alone).
    TFrmHide(PlatformServices& services, std::optional<SingleInstance> claim);
    ~TFrmHide() override;

    // Window creation: tray icon, then the agent's start-up (files, boxes,
    // hotkeys, timer, first change).
    void create();
    // The orderly exit, once: hotkeys released, icon removed, Index.cfg
    // written; then the event loop ends.
    void closeAgent();
    bool closed() const { return mClosed; }

    QMenu* trayMenu() const { return mMenu; }
    // A click on the tray icon, as the icon reports it.
    void iconActivated(QSystemTrayIcon::ActivationReason reason);

  protected:
    void closeEvent(QCloseEvent* event) override;

  private slots:
    void Action_HubwiseExecute();
    void Action_ChangeWallpaperExecute();
    void Action_PreviousWallpaperExecute();
    void Action_ExitExecute();

  private:
    // TrayAgentHost
    void setWallpaper(const WallpaperChoice& choice,
                      const TInscriptionSettings& inscription) override;
    void clearWallpaper() override;
    void toggleDesktopIcons() override;
    void makeIconLabelsTransparent() override;
    bool registerHotkey(int identifier, std::uint16_t shortcut) override;
    void unregisterHotkey(int identifier) override;
    void setTimerPeriod(int milliseconds) override;

    QAction* makeAction(const char* name, const QString& caption, const char* icon,
                        void (TFrmHide::*handler)());
    void buildMenu();
    // The menu's item of a shared desktop command, run through the agent
    // where it changes the wallpaper or the icons.
    QAction* desktopAction(DesktopCommand id);
    void showTrayIcon();
    // A message from another program of the suite; its answer.
    std::int64_t handleMessage(std::uint32_t message);
    void openMenuAtCursor();
    // Global hotkeys as the session allows: X11 key grabs, the desktop
    // portal's global shortcuts in a Wayland session, else none (told once).
    void makeHotkeys();
    void hotkeysUnavailable(const std::string& reason);
    void showHotkeyNotice();

    PlatformServices& mServices;
    std::optional<SingleInstance> mClaim;
    std::unique_ptr<MessageWindow> mMessages;
    std::unique_ptr<HotkeyService> mHotkeys;
    QString mHotkeyNotice;  // waiting for the tray icon, or shown once
    bool mHotkeyNoticeShown = false;
    bool mCreated = false;
    ChangeTimer mTimer;
    TrayAgent mAgent;
    QMenu* mMenu = nullptr;
    QSystemTrayIcon* mTrayIcon = nullptr;
    bool mClosed = false;
};

// Starts hubmain from the program folder without waiting; a failure is silent.
void StartHubwise(ProgramStarter& programs);

}  // namespace papyra
