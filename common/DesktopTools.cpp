#include "common/DesktopTools.h"

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

#include "platform/DesktopSetting.h"
#include "platform/MessageNumbers.h"
#include "platform/MessagePeer.h"
#include "platform/Registry.h"
#include "platform/x11/DesktopWindow.h"

namespace papyra {

namespace {

SettingChangeBroadcaster& Broadcaster() {
    static SettingChangeBroadcaster broadcaster;
    return broadcaster;
}

void BroadcastSettingChange() {
    if (Broadcaster())
        Broadcaster()();
    else
        BroadcastSuiteMessage(WM_WININICHANGE);
}

}  // namespace

void ToggleDesktopIcons() {
    (void)ToggleX11DesktopWindow();
}

void MakeIconLabelsTransparent() {
    (void)X11DesktopWindowClass();
}

void SetSettingChangeBroadcaster(SettingChangeBroadcaster broadcaster) {
    Broadcaster() = std::move(broadcaster);
}

void RebuildIconCache() {
    Registry registry;
    const char* value = "Shell Icon Size";
    if (registry.createKey(kWindowMetricsKey)) registry.writeString(kWindowMetricsKey, value, "31");
    BroadcastSettingChange();
    registry.writeString(kWindowMetricsKey, value, "32");
    BroadcastSettingChange();
}

DisplayModeResult TryChangeDisplayMode(int width, int height) {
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
    for (const bool ownDesktop : {true, false}) {
        for (const Program& program : programs) {
            if (ownDesktop && (current == DesktopKind::Unknown || program.desktop != current))
                continue;
            const QString path = QStandardPaths::findExecutable(QString::fromLatin1(program.name));
            if (!path.isEmpty()) return QProcess::startDetached(path, program.args);
        }
    }
    return false;
}

}  // namespace papyra
