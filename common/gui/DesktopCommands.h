#pragma once

#include <QString>
#include <cstddef>
#include <functional>
#include <span>

#include "common/services/DesktopToolbox.h"
#include "common/services/MessagePresenter.h"
#include "common/services/ProgramStarter.h"

class QAction;
class QObject;

namespace papyra {

// The desktop commands that hubmain's menus and traytool's menu both offer.
// Each has one row in DesktopCommandRows(), in this order.
enum class DesktopCommand {
    CancelWallpaper,
    HideOrShowIcons,
    RebuildIconCache,
    TransparentIcons,
    DisplayProperties,
    Display640x480,
    Display800x600,
    Display1024x768,
    Display1152x864,
    HelpTopics,
    Homepage,
    Feedback,
    Support,
};
inline constexpr std::size_t kDesktopCommandCount =
    static_cast<std::size_t>(DesktopCommand::Support) + 1;

// What a command runs on. The wallpaper and the icons change through the
// program's own command, which keeps one wallpaper change at a time.
struct DesktopCommandTargets {
    DesktopToolbox& desktop;
    ProgramStarter& programs;
    MessagePresenter& messages;
    std::function<void()> cancelWallpaper;
    std::function<void()> toggleDesktopIcons;
};

struct DesktopCommandRow {
    DesktopCommand id;
    const char* name;         // the QAction's object name in every program
    const char* caption;      // in hubmain's menus
    const char* trayCaption;  // in traytool's menu, where its access key differs; else null
    const char* hint;         // hubmain's
    const char* shortcut;     // hubmain's
    const char* icon;         // under :/icons/, without ".svg"
    // The command. Errors it does not catch (a registry that cannot be
    // written, a wallpaper that cannot be cleared) reach the caller.
    void (*run)(const DesktopCommandTargets&);
};

std::span<const DesktopCommandRow> DesktopCommandRows();
const DesktopCommandRow& RowOf(DesktopCommand id);
void RunDesktopCommand(DesktopCommand id, const DesktopCommandTargets& targets);

// Why the command cannot act in this session, for its hint; empty when it can.
QString UnavailableReason(DesktopCommand id);
// Where the session cannot run the command, disables the action and makes the
// reason its hint and status tip. True when it did.
bool MarkUnavailable(QAction& action, DesktopCommand id);

// The command's action as traytool's menu shows it: its caption there, the
// icon shown in the menu, the object name; no hint or shortcut. Disabled
// where the session cannot run it (MarkUnavailable).
QAction* MakeTrayDesktopAction(DesktopCommand id, QObject* parent);

}  // namespace papyra
