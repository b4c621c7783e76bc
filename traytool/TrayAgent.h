#pragma once

#include <random>
#include <string>
#include <vector>

#include "common/LibraryEntry.h"
#include "common/Settings.h"
#include "common/services/MessagePresenter.h"
#include "traytool/TrayAgentHost.h"
#include "traytool/WallpaperHistory.h"

namespace papyra {

// The tray agent's state and behaviour without any widget: the current
// index, its own settings record and its library, and what start-up, a
// change, the reload messages and exit do with them.
class TrayAgent {
  public:
    // Hotkey identifiers (plain numbers: there are no global atoms here).
    static constexpr int kChangeWallpaperHotkey = 1;
    static constexpr int kHideIconsHotkey = 2;
    static constexpr int kPreviousWallpaperHotkey = 3;

    // Index.cfg, Data.cfg and libfile.wlf are read from (and Index.cfg
    // written to) dataFolder, which ends with "/".
    // The boxes (8 and 6) go through `messages`.
    TrayAgent(TrayAgentHost& host, MessagePresenter& messages, std::string dataFolder);

    // Reads the index, the settings and the library (boxes 8 and 6 on
    // failure), arms the timer and hotkeys, runs the start-up icon options
    // and changes the wallpaper once unless automatic change is off.
    void start();
    // The file part of start(): Index.cfg, the history, Data.cfg and
    // libfile.wlf (boxes 8 and 6 on failure); nothing is armed or changed.
    void load();
    // Moves to the next entry by the sequence and sets it as the wallpaper;
    // an empty library does nothing, a failure is swallowed. Asked for again
    // while a change is under way, one more change follows it.
    void changeWallpaper();
    // Brings back the picture applied before the one shown, passing over
    // pictures no longer in the library; the index moves to its entry, so the
    // next change goes on from there. False when there is none (nothing
    // changes). Asked for while a change is under way, it follows it.
    bool previousWallpaper();
    // Leaves the desktop without a picture. Asked for while a change is under
    // way, it follows it. Its error reaches the caller, after the steps asked
    // for meanwhile have run.
    void cancelWallpaper();
    // Hides the desktop icons when they are shown, shows them when hidden.
    void toggleDesktopIcons();
    void hotkeyPressed(int identifier);
    // Re-reads Data.cfg (defaults and box 8 on failure) and re-arms the
    // hotkeys and the timer; nothing else of start-up runs again.
    void reloadSettings();
    // Empties the library and reads libfile.wlf again (box 6 on failure);
    // the index stays.
    void reloadLibrary();
    // Releases the hotkeys and writes Index.cfg and the history (a failed
    // write is ignored).
    // Runs once; afterwards nothing changes the wallpaper or binds hotkeys,
    // not even a start-up or reload whose box was open meanwhile.
    void finish();

    // True while a change, step back or cancel is under way; what is asked for
    // meanwhile follows it.
    bool changing() const { return mChanging; }
    int currentIndex() const { return mIndex; }
    const TSettingsData& settings() const { return mSettings; }
    const std::vector<LibraryEntry>& library() const { return mLibrary; }
    const WallpaperHistory& history() const { return mHistory; }

  private:
    enum class Step { Next, Back, Cancel };
    // Runs the step, then any asked for meanwhile, in order.
    bool runStep(Step step);
    // True when a step back found its picture.
    bool stepOnce(Step step);
    void changeOnce();
    bool backOnce();
    // Applies the entry at mIndex; true when the picture was applied.
    bool applyCurrent();
    void loadSettings();
    void loadLibrary();
    void armChanger();
    void bindHotkey(std::uint16_t shortcut, int identifier);

    TrayAgentHost& mHost;
    MessagePresenter& mMessages;
    std::string mDataFolder;
    int mIndex = -1;
    bool mFinished = false;
    bool mChanging = false;
    std::vector<Step> mPending;
    WallpaperHistory mHistory;
    TSettingsData mSettings{};
    std::vector<LibraryEntry> mLibrary;
    std::mt19937 mRandom;
};

}  // namespace papyra
