/*
 * Real implementations of the platform service interfaces, each a thin adapter over the suite's
 * free functions or Qt. Registry calls build a fresh Registry from the stored config home on every
 * call. Wallpaper and desktop calls forward their arguments unchanged. Programs start through
 * QProcess and QDesktopServices, and peer messages are converted to wire numbers.
 * MakeSystemServices wires these together and leaves messages for the caller to set.
 */
#include "common/services/SystemServices.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStringList>
#include <QUrl>
#include <cstdlib>
#include <utility>

#include "common/DesktopTools.h"
#include "common/Wallpaper.h"
#include "platform/MessagePeer.h"
#include "platform/Registry.h"
#include "platform/Session.h"

namespace papyra {

SystemRegistryStore::SystemRegistryStore(std::string configHome)
    : mConfigHome(std::move(configHome)) {}

// No Registry object outlives a single call; each read, write and delete constructs its own from
// mConfigHome.
std::optional<std::string> SystemRegistryStore::readString(const std::string& key,
                                                           const std::string& name) const {
    return Registry(mConfigHome).readString(key, name);
}

void SystemRegistryStore::writeString(const std::string& key, const std::string& name,
                                      const std::string& data) {
    Registry(mConfigHome).writeString(key, name, data);
}

bool SystemRegistryStore::deleteValue(const std::string& key, const std::string& name) {
    return Registry(mConfigHome).deleteValue(key, name);
}

std::string SystemWallpaperChannels::notApplicableReason(WallpaperChannel channel) const {
    // getenv returns null for an unset variable; that case is passed on as an empty desktop name.
    const char* desktop = std::getenv("XDG_CURRENT_DESKTOP");
    return ChannelNotApplicableReason(channel, CurrentSessionKind(), desktop ? desktop : "");
}

void SystemWallpaperChannels::writeDesktopValues(const std::string& path, DisplayManner manner,
                                                 bool withStyle) {
    WriteDesktopWallpaperValues(path, manner, withStyle);
}

void SystemWallpaperChannels::paintRootWindow(const std::string& path, DisplayManner manner,
                                              const Bitmap* composed) {
    SendWallpaperChange(path, manner, composed);
}

void SystemWallpaperChannels::setDesktopEnvironment(const std::string& path, DisplayManner manner) {
    SetActiveDesktopWallpaper(path, manner);
}

void SystemDesktopToolbox::toggleDesktopIcons() {
    ToggleDesktopIcons();
}

void SystemDesktopToolbox::makeIconLabelsTransparent() {
    MakeIconLabelsTransparent();
}

void SystemDesktopToolbox::rebuildIconCache() {
    RebuildIconCache();
}

DisplayModeResult SystemDesktopToolbox::changeDisplayMode(int width, int height) {
    return TryChangeDisplayMode(width, height);
}

bool SystemDesktopToolbox::openDisplaySettings() {
    return OpenDisplaySettings();
}

bool SystemProgramStarter::startProgram(const std::string& program,
                                        const std::vector<std::string>& arguments) {
    // Arguments are passed as a list and never joined, so spaces or quotes inside them need no
    // escaping.
    QStringList list;
    for (const std::string& argument : arguments) list << QString::fromStdString(argument);
    // startDetached returns without waiting for the program; false means it could not be launched.
    return QProcess::startDetached(QString::fromStdString(program), list);
}

bool SystemProgramStarter::openWithDesktop(const std::string& target) {
    const QString text = QString::fromStdString(target);
    const QUrl url = text.contains(QStringLiteral("://")) ? QUrl(text) : QUrl::fromLocalFile(text);
    return QDesktopServices::openUrl(url);
}

bool SystemPeerMessenger::findWindow(const std::string& title) {
    return FindMessageWindow(title);
}

std::optional<std::int64_t> SystemPeerMessenger::sendMessage(const std::string& title,
                                                             SuiteMessage message,
                                                             std::int64_t wParam,
                                                             std::int64_t lParam) {
    // WireNumber turns the SuiteMessage enumerator into the number sent to the peer.
    return SendWindowMessage(title, WireNumber(message), wParam, lParam);
}

PlatformServices MakeSystemServices() {
    PlatformServices services;
    // Default-constructed with an empty config home.
    services.registry = std::make_unique<SystemRegistryStore>();
    services.wallpaper = std::make_unique<SystemWallpaperChannels>();
    services.desktop = std::make_unique<SystemDesktopToolbox>();
    services.programs = std::make_unique<SystemProgramStarter>();
    services.peers = std::make_unique<SystemPeerMessenger>();
    // messages is still null here; calling through it before the caller sets it would dereference
    // a null pointer.
    return services;
}

}  // namespace papyra
