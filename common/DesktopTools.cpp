#include "common/DesktopTools.h"

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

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
    if (Broadcaster()) Broadcaster()();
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
    };
    const Program programs[] = {
        {"gnome-control-center", {"display"}}, {"cinnamon-settings", {"display"}},
        {"mate-display-properties", {}},       {"xfce4-display-settings", {}},
        {"systemsettings", {"kcm_kscreen"}},   {"kcmshell5", {"kcm_kscreen"}},
        {"lxqt-config-monitor", {}},           {"arandr", {}},
    };
    for (const Program& program : programs) {
        const QString path = QStandardPaths::findExecutable(QString::fromLatin1(program.name));
        if (!path.isEmpty()) return QProcess::startDetached(path, program.args);
    }
    return false;
}

}  // namespace papyra
