#include "traytool/TrayAgent.h"

#include <chrono>
#include <exception>

#include "common/LibraryFile.h"
#include "common/LibraryRows.h"
#include "common/MessageCodes.h"
#include "platform/Error.h"
#include "traytool/IndexFile.h"

namespace papyra {

TrayAgent::TrayAgent(TrayAgentHost& host, std::string dataFolder)
    : mHost(host), mDataFolder(std::move(dataFolder)) {}

void TrayAgent::start() {
    mIndex = ReadIndexFile(mDataFolder + kIndexFileName);
    mRandom.seed(static_cast<std::mt19937::result_type>(
        std::chrono::system_clock::now().time_since_epoch().count()));
    loadSettings();
    // The program may have ended while a box of the start-up was open.
    if (mFinished) return;
    loadLibrary();
    if (mFinished) return;
    armChanger();
    if (mSettings.TransparentIconsOnStartup) mHost.makeIconLabelsTransparent();
    if (mSettings.HideIconsOnStartup) mHost.toggleDesktopIcons();
    if (mSettings.ChangerMode != 0) changeWallpaper();
}

void TrayAgent::changeWallpaper() {
    // Events handled while a change waits for the desktop may ask for another:
    // it follows the one under way instead of nesting inside it.
    if (mChanging) {
        mChangeAgain = true;
        return;
    }
    mChanging = true;
    do {
        mChangeAgain = false;
        changeOnce();
    } while (mChangeAgain && !mFinished);
    mChanging = false;
}

void TrayAgent::changeOnce() {
    const int count = static_cast<int>(mLibrary.size());
    if (count == 0 || mFinished) return;
    const int draw = std::uniform_int_distribution<int>(0, count - 1)(mRandom);
    mIndex = NextIndex(mIndex, count, mSettings.Sequence, draw);
    if (mIndex < 0 || mIndex >= count) return;  // an unknown sequence kept an index out of range
    try {
        mHost.setWallpaper(
            ChoiceOfEntry(mLibrary[static_cast<std::size_t>(mIndex)], mSettings.Display),
            mSettings.Inscription);
    } catch (const std::exception&) {
        // A missing image, a failed write: the desktop stays, the index has moved.
    }
}

void TrayAgent::hotkeyPressed(int identifier) {
    if (identifier == kChangeWallpaperHotkey)
        changeWallpaper();
    else if (identifier == kHideIconsHotkey)
        mHost.toggleDesktopIcons();
}

void TrayAgent::reloadSettings() {
    loadSettings();
    armChanger();
}

void TrayAgent::reloadLibrary() {
    mLibrary.clear();
    loadLibrary();
}

void TrayAgent::finish() {
    if (mFinished) return;
    mFinished = true;
    mHost.unregisterHotkey(kChangeWallpaperHotkey);
    mHost.unregisterHotkey(kHideIconsHotkey);
    try {
        WriteIndexFile(mDataFolder + kIndexFileName, mIndex);
    } catch (const PapyraError&) {
    }
}

void TrayAgent::loadSettings() {
    TSettingsData loaded{};
    try {
        LoadSettings(loaded, mDataFolder + kSettingsFileName);
        mSettings = loaded;
    } catch (const PapyraError&) {
        DefaultSettings(mSettings);
        mHost.showMessage(kMessageSettingsLoadFailed, {});
    }
}

void TrayAgent::loadLibrary() {
    const std::string path = mDataFolder + kLibraryFileName;
    VectorLibraryRows rows(mLibrary);
    try {
        LoadLibraryFile(path, mSettings.Display, rows);
    } catch (const PapyraError&) {
        mHost.showMessage(kMessageLibraryOpenFailed, path);
    }
}

void TrayAgent::armChanger() {
    if (mFinished) return;  // a reload whose box was open at the exit
    bindHotkey(mSettings.HotkeyChange, kChangeWallpaperHotkey);
    bindHotkey(mSettings.HotkeyHideIcons, kHideIconsHotkey);
    mHost.setTimerPeriod(ChangerPeriod(mSettings));
}

void TrayAgent::bindHotkey(std::uint16_t shortcut, int identifier) {
    mHost.unregisterHotkey(identifier);
    (void)mHost.registerHotkey(identifier, shortcut);
}

}  // namespace papyra
