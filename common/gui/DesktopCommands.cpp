/*
 * Keeps one table row per desktop command and serves both programs' menus from it. Each row holds
 * the command's object name, captions, hint, shortcut, icon name and the function it runs. RowOf
 * finds a row by the command's numeric value, and RunDesktopCommand calls that row's function with
 * the targets. MarkUnavailable and MakeTrayDesktopAction build or adjust a QAction from the row
 * and from what the current session allows.
 */
#include "common/gui/DesktopCommands.h"

#include <QAction>
#include <QIcon>
#include <array>

#include "common/DesktopTools.h"
#include "common/MessageCodes.h"
#include "common/gui/ShowMessageOf.h"

namespace papyra {

namespace {

// Only a Refused result shows the unsupported-resolution message; any other result passes silently
// here.
void ChangeDisplayMode(const DesktopCommandTargets& targets, int width, int height) {
    if (targets.desktop.changeDisplayMode(width, height) == DisplayModeResult::Refused)
        (void)targets.messages.showMessage(kMessageResolutionUnsupported);
}

// An empty address for the page means there is nothing to open, so no program is started.
void OpenPage(const DesktopCommandTargets& targets, int page) {
    const std::string address = WebPageAddress(page);
    if (!address.empty()) (void)targets.programs.openWithDesktop(address);
}

using C = DesktopCommand;
using T = const DesktopCommandTargets&;

// RowOf indexes this array by the enum's value, so each row must sit at its own command's
// position. The id field inside the row is not consulted by the lookup.
const std::array<DesktopCommandRow, kDesktopCommandCount> kRows{{
    {C::CancelWallpaper, "Action_CancelWallpaper", "Wallpaper = &none", nullptr,
     "Remove the desktop wallpaper", "Ctrl+N", "no-wallpaper", [](T t) { t.cancelWallpaper(); }},
    {C::HideOrShowIcons, "Action_HideOrShowIcons", "&Hide/Show desktop icons",
     "Hide/Show desktop &icons", "Hide or show the desktop icons", "", "desktop-icons",
     [](T t) { t.toggleDesktopIcons(); }},
    {C::RebuildIconCache, "Action_RebuildIconCache", "&Rebuild icon cache", nullptr,
     "Rebuild the desktop's icon cache", "", "icon-cache",
     [](T t) { t.desktop.rebuildIconCache(); }},
    {C::TransparentIcons, "Action_TransparentIcons", "Make icons &transparent", nullptr,
     "Make the desktop icon labels transparent", "", "transparent",
     [](T t) { t.desktop.makeIconLabelsTransparent(); }},
    {C::DisplayProperties, "Action_DisplayProperties", "&Display properties", nullptr,
     "Open the display settings", "", "display-properties",
     [](T t) { (void)t.desktop.openDisplaySettings(); }},
    {C::Display640x480, "Action_640_480", "&Small 640*480", nullptr,
     "Switch the screen to 640 x 480", "", "display-small",
     [](T t) { ChangeDisplayMode(t, 640, 480); }},
    {C::Display800x600, "Action_800_600", "&Medium 800*600", nullptr,
     "Switch the screen to 800 x 600", "", "display-medium",
     [](T t) { ChangeDisplayMode(t, 800, 600); }},
    {C::Display1024x768, "Action_1024_768", "&Large 1024*768", nullptr,
     "Switch the screen to 1024 x 768", "", "display-large",
     [](T t) { ChangeDisplayMode(t, 1024, 768); }},
    {C::Display1152x864, "Action_1152_864", "&Extra 1152*864", nullptr,
     "Switch the screen to 1152 x 864", "", "display-extra",
     [](T t) { ChangeDisplayMode(t, 1152, 864); }},
    {C::HelpTopics, "Action_HelpTopics", "&Help topics", nullptr, "Contents of the help", "F1",
     "help-topics", [](T) { ShowHelpTopic(kHelpContents); }},
    {C::Homepage, "Action_Homepage", "Home&page", nullptr, "Visit the home page", "", "homepage",
     [](T t) { OpenPage(t, kHomePage); }},
    {C::Feedback, "Action_Feedback", "&Feedback", nullptr, "Send feedback", "", "feedback",
     [](T t) { OpenPage(t, kFeedbackPage); }},
    {C::Support, "Action_Support", "&Support", nullptr, "Get support", "", "support",
     [](T t) { OpenPage(t, kSupportPage); }},
}};

}  // namespace

std::span<const DesktopCommandRow> DesktopCommandRows() {
    return kRows;
}

const DesktopCommandRow& RowOf(DesktopCommand id) {
    // at() throws std::out_of_range for a value outside the table instead of reading past its end.
    return kRows.at(static_cast<std::size_t>(id));
}

void RunDesktopCommand(DesktopCommand id, const DesktopCommandTargets& targets) {
    RowOf(id).run(targets);
}

// Only HideOrShowIcons can be unavailable. Every other command gets an empty string, which means
// it can act.
QString UnavailableReason(DesktopCommand id) {
    // No window of another program can be hidden in a Wayland session.
    if (id == DesktopCommand::HideOrShowIcons)
        return QString::fromStdString(DesktopIconsUnavailableReason());
    return {};
}

bool MarkUnavailable(QAction& action, DesktopCommand id) {
    const QString reason = UnavailableReason(id);
    // An empty reason returns before touching the action, so its enabled state and tips stay as
    // they were.
    if (reason.isEmpty()) return false;
    action.setEnabled(false);
    action.setToolTip(reason);
    action.setStatusTip(reason);
    return true;
}

QAction* MakeTrayDesktopAction(DesktopCommand id, QObject* parent) {
    const DesktopCommandRow& row = RowOf(id);
    // The icon path is built from the row's icon name, so "no-wallpaper" becomes
    // :/icons/no-wallpaper.svg. A null tray caption falls back to the menu caption. When a parent
    // is given, it owns the action through Qt's object tree.
    auto* action =
        new QAction(QIcon(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(row.icon))),
                    QString::fromUtf8(row.trayCaption ? row.trayCaption : row.caption), parent);
    action->setObjectName(QString::fromLatin1(row.name));
    action->setIconVisibleInMenu(true);
    (void)MarkUnavailable(*action, id);
    return action;
}

}  // namespace papyra
