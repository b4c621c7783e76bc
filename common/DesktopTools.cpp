/*
 * Carries out desktop actions whose method depends on the session: toggling desktop icons, saying
 * why that is unavailable, changing the display mode, opening a display settings program and
 * rebuilding the icon cache. X11 sessions go to the X11 desktop-window and mode helpers. Wayland
 * sessions act only through GNOME's desktop-icons extension, driven by the gnome-extensions
 * program, or by starting the desktop's settings program. Setting changes are announced through a
 * process-wide broadcaster that SetSettingChangeBroadcaster may replace; while none is set, a
 * suite-wide WM_WININICHANGE message goes out instead.
 */
#include "common/DesktopTools.h"

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <vector>

#include "platform/DesktopSetting.h"
#include "platform/MessageNumbers.h"
#include "platform/MessagePeer.h"
#include "platform/Registry.h"
#include "platform/Session.h"
#include "platform/x11/DesktopWindow.h"

namespace papyra {

namespace {

SettingChangeBroadcaster& Broadcaster() {
    // Function-local static, made on first use and shared by every call in the process.
    static SettingChangeBroadcaster broadcaster;
    return broadcaster;
}

void BroadcastSettingChange() {
    // An empty std::function tests false, so a set broadcaster is used in place of the suite
    // message.
    if (Broadcaster())
        Broadcaster()();
    else
        BroadcastSuiteMessage(WireNumber(SuiteMessage::WM_WININICHANGE));
}

}  // namespace

namespace {

std::string Environment(const char* name) {
    // An unset variable and an empty one both give "".
    const char* value = std::getenv(name);
    return value ? value : "";
}

// Runs gnome-extensions with the arguments; its output, or nothing when it
// could not run or failed.
std::optional<QString> RunGnomeExtensions(const QStringList& args) {
    QProcess process;
    process.start(QStringLiteral("gnome-extensions"), args);
    // Waits up to five seconds; a start failure also returns false here, and a hung process is
    // killed and given one more second.
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(1000);
        return std::nullopt;
    }
    // A crash or a nonzero exit code counts as failure, like a timeout.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return std::nullopt;
    return QString::fromUtf8(process.readAllStandardOutput());
}

void ToggleGnomeDesktopIcons() {
    const QString uuid = QString::fromLatin1(kGnomeDesktopIconsExtension);
    const auto info = RunGnomeExtensions({QStringLiteral("info"), uuid});
    // Without info the state is unknown, so nothing is toggled.
    if (!info) return;
    // "State: ENABLED" or "ACTIVE" while it shows the icons.
    bool shown = false;
    // The last "State:" line decides; with none the extension counts as hidden and is enabled.
    for (const QString& line : info->split(QLatin1Char('\n'))) {
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(QStringLiteral("State:")))
            shown = trimmed.contains(QStringLiteral("ENABLED")) ||
                    trimmed.contains(QStringLiteral("ACTIVE"));
    }
    (void)RunGnomeExtensions({shown ? QStringLiteral("disable") : QStringLiteral("enable"), uuid});
}

}  // namespace

bool GnomeDesktopIconsInstalled() {
    // Follows the XDG base-directory defaults: XDG_DATA_HOME or $HOME/.local/share, then
    // XDG_DATA_DIRS or "/usr/local/share:/usr/share".
    std::string home = Environment("XDG_DATA_HOME");
    if (home.empty() && !Environment("HOME").empty()) home = Environment("HOME") + "/.local/share";
    std::string dirs = Environment("XDG_DATA_DIRS");
    if (dirs.empty()) dirs = "/usr/local/share:/usr/share";
    std::vector<std::string> folders{home};
    // Splits at ":" with npos clamped to the size; "a::b:" gives "a", "", "b", "", and the empty
    // entries are skipped below.
    std::size_t start = 0;
    while (start <= dirs.size()) {
        const std::size_t end = std::min(dirs.find(':', start), dirs.size());
        folders.push_back(dirs.substr(start, end - start));
        start = end + 1;
    }
    for (const std::string& folder : folders) {
        if (folder.empty()) continue;
        // The error_code overload makes an unreadable folder count as not found instead of
        // throwing.
        std::error_code ec;
        if (std::filesystem::exists(folder + "/gnome-shell/extensions/" +
                                        kGnomeDesktopIconsExtension + "/metadata.json",
                                    ec))
            return true;
    }
    return false;
}

std::string DesktopIconsUnavailableReason() {
    // Empty means available: on X11 the desktop window is toggled directly.
    if (!IsWaylandSession(CurrentSessionKind())) return {};
    const DesktopKind desktop = CurrentDesktopKind();
    if (desktop == DesktopKind::Gnome) {
        if (GnomeDesktopIconsInstalled()) return {};
        return "Not available: GNOME shows no desktop icons without its desktop-icons "
               "extension, which is not installed.";
    }
    if (desktop == DesktopKind::Kde)
        return "Not available: Plasma's desktop containment offers no setting to hide its "
               "icons in a Wayland session.";
    return "Not available: in a Wayland session the desktop's icons can be hidden only "
           "through the desktop's own setting, and this desktop offers none.";
}

// On Wayland only GNOME with the extension installed toggles; elsewhere nothing happens and
// DesktopIconsUnavailableReason gives the reason.
void ToggleDesktopIcons() {
    if (!IsWaylandSession(CurrentSessionKind())) {
        (void)ToggleX11DesktopWindow();
        return;
    }
    if (CurrentDesktopKind() == DesktopKind::Gnome && GnomeDesktopIconsInstalled())
        ToggleGnomeDesktopIcons();
}

void MakeIconLabelsTransparent() {
    (void)X11DesktopWindowClass();
}

void SetSettingChangeBroadcaster(SettingChangeBroadcaster broadcaster) {
    Broadcaster() = std::move(broadcaster);
}

// Sets the shell icon size to "31" and back to "32", broadcasting each change so listeners see two
// size changes.
void RebuildIconCache() {
    Registry registry;
    const char* value = "Shell Icon Size";
    if (registry.createKey(kWindowMetricsKey)) registry.writeString(kWindowMetricsKey, value, "31");
    BroadcastSettingChange();
    registry.writeString(kWindowMetricsKey, value, "32");
    BroadcastSettingChange();
}

DisplayModeResult TryChangeDisplayMode(int width, int height) {
    // A Wayland compositor lets no client switch the mode: its own settings can.
    if (IsWaylandSession(CurrentSessionKind()))
        return OpenDisplaySettings() ? DisplayModeResult::Changed : DisplayModeResult::Refused;
    return SetX11DisplayMode(width, height);
}

bool OpenDisplaySettings() {
    struct Program {
        const char* name;
        QStringList args;
        DesktopKind desktop;
    };
    const Program programs[] = {
        {"gnome-control-center", {"display"}, DesktopKind::Gnome},
        {"cinnamon-settings", {"display"}, DesktopKind::Cinnamon},
        {"mate-display-properties", {}, DesktopKind::Mate},
        {"xfce4-display-settings", {}, DesktopKind::Xfce},
        {"systemsettings", {"kcm_kscreen"}, DesktopKind::Kde},
        {"kcmshell5", {"kcm_kscreen"}, DesktopKind::Kde},
        {"lxqt-config-monitor", {}, DesktopKind::Lxqt},
        {"arandr", {}, DesktopKind::Unknown},
    };
    // The running desktop's own program first: another desktop's settings
    // program often refuses to run outside its desktop.
    const DesktopKind current = CurrentDesktopKind();
    // The first pass tries only the current desktop's programs and is skipped for an unknown
    // desktop; the second tries every entry in table order. The first program found is started
    // detached, and its start result is returned without trying the next.
    for (const bool ownDesktop : {true, false}) {
        for (const Program& program : programs) {
            if (ownDesktop && (current == DesktopKind::Unknown || program.desktop != current))
                continue;
            // findExecutable searches the directories in PATH and gives an empty string when the
            // program is absent.
            const QString path = QStandardPaths::findExecutable(QString::fromLatin1(program.name));
            if (!path.isEmpty()) return QProcess::startDetached(path, program.args);
        }
    }
    return false;
}

}  // namespace papyra
