#pragma once

#include <random>
#include <string>
#include <vector>

#include "common/LibraryEntry.h"
#include "common/Settings.h"
#include "traytool/TrayAgentHost.h"

namespace papyra {

// The tray agent's state and behaviour without any widget: the current
// index, its own settings record and its library, and what start-up, a
// change, the reload messages and exit do with them.
class TrayAgent {
  public:
    // Hotkey identifiers (plain numbers: there are no global atoms here).
    static constexpr int kChangeWallpaperHotkey = 1;
    static constexpr int kHideIconsHotkey = 2;

    // Index.cfg, Data.cfg and libfile.wlf are read from (and Index.cfg
    // written to) dataFolder, which ends with "/".
    TrayAgent(TrayAgentHost& host, std::string dataFolder);

    // Reads the index, the settings and the library (boxes 8 and 6 on
    // failure), arms the timer and hotkeys, runs the start-up icon options
    // and changes the wallpaper once unless automatic change is off.
    void start();
    // Moves to the next entry by the sequence and sets it as the wallpaper;
    // an empty library does nothing, a failure is swallowed. Asked for again
    // while a change is under way, one more change follows it.
    void changeWallpaper();
    void hotkeyPressed(int identifier);
    // Re-reads Data.cfg (defaults and box 8 on failure) and re-arms the
    // hotkeys and the timer; nothing else of start-up runs again.
    void reloadSettings();
    // Empties the library and reads libfile.wlf again (box 6 on failure);
    // the index stays.
    void reloadLibrary();
    // Releases the hotkeys and writes Index.cfg (a failed write is ignored).
    // Runs once; afterwards nothing changes the wallpaper or binds hotkeys,
    // not even a start-up or reload whose box was open meanwhile.
    void finish();

    int currentIndex() const { return mIndex; }
    const TSettingsData& settings() const { return mSettings; }
    const std::vector<LibraryEntry>& library() const { return mLibrary; }

  private:
    void changeOnce();
    void loadSettings();
    void loadLibrary();
    void armChanger();
    void bindHotkey(std::uint16_t shortcut, int identifier);

    TrayAgentHost& mHost;
    std::string mDataFolder;
    int mIndex = -1;
    bool mFinished = false;
    bool mChanging = false;
    bool mChangeAgain = false;
    TSettingsData mSettings{};
    std::vector<LibraryEntry> mLibrary;
    std::mt19937 mRandom;
};

}  // namespace papyra
