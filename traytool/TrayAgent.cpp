/*
 * Holds the agent's wallpaper state and works it through the host: load reads the index, history,
 * settings and library, and start then arms the hotkeys and timer and may change once. Each
 * change, step back or cancel goes through runStep, which queues requests that arrive during a
 * step and runs them afterwards. The mFinished flag set by finish is checked by the later starts,
 * reloads and steps, so after the exit no hotkey is bound and the wallpaper is not changed.
 */
#include "traytool/TrayAgent.h"

#include <chrono>
#include <exception>

#include "common/LibraryFile.h"
#include "common/LibraryRows.h"
#include "common/LoadWithFallback.h"
#include "common/MessageCodes.h"
#include "platform/Error.h"
#include "traytool/IndexFile.h"

namespace papyra {

TrayAgent::TrayAgent(TrayAgentHost& host, MessagePresenter& messages, std::string dataFolder)
    : mHost(host), mMessages(messages), mDataFolder(std::move(dataFolder)) {}

void TrayAgent::load() {
    mIndex = ReadIndexFile(mDataFolder + kIndexFileName);
    mHistory = WallpaperHistory::Read(mDataFolder + kHistoryFileName);
    // Seeded from the clock so that random draws differ between runs.
    mRandom.seed(static_cast<std::mt19937::result_type>(
        std::chrono::system_clock::now().time_since_epoch().count()));
    loadSettings();
    // The program may have ended while a box of the start-up was open.
    if (mFinished) return;
    loadLibrary();
}

void TrayAgent::start() {
    load();
    if (mFinished) return;
    armChanger();
    if (mSettings.TransparentIconsOnStartup) mHost.makeIconLabelsTransparent();
    if (mSettings.HideIconsOnStartup) mHost.toggleDesktopIcons();
    if (mSettings.ChangerMode != 0) changeWallpaper();
}

void TrayAgent::changeWallpaper() {
    (void)runStep(Step::Next);
}

bool TrayAgent::previousWallpaper() {
    return runStep(Step::Back);
}

void TrayAgent::cancelWallpaper() {
    (void)runStep(Step::Cancel);
}

void TrayAgent::toggleDesktopIcons() {
    mHost.toggleDesktopIcons();
}

bool TrayAgent::runStep(Step step) {
    // Events handled while a change waits for the desktop may ask for more:
    // they follow the one under way instead of nesting inside it. Changes or
    // cancels asked for one after another make one; every step back counts,
    // up to the history.
    if (mChanging) {
        // Example: with [Next] pending, a further Next returns at once, while a Back is appended,
        // giving [Next, Back]; Back is never merged.
        if (step != Step::Back && !mPending.empty() && mPending.back() == step) return false;
        // At most kMaxEntries + 1, that is 21, steps wait; requests beyond that are dropped.
        if (mPending.size() < WallpaperHistory::kMaxEntries + 1) mPending.push_back(step);
        return false;
    }
    mChanging = true;
    // The first error (only a cancel lets one out) waits for the steps after it.
    std::exception_ptr failure;
    const auto once = [&](Step s) {
        try {
            return stepOnce(s);
        } catch (...) {
            if (!failure) failure = std::current_exception();
            return false;
        }
    };
    // The first step's result is kept; a later Back that finds its picture turns the result true,
    // and nothing turns it false.
    bool done = once(step);
    std::size_t next = 0;
    // Walks by index rather than by iterator because steps run here can append to mPending, which
    // may reallocate it; stops once finish has run.
    while (next < mPending.size() && !mFinished) {
        const Step pending = mPending[next++];
        const bool found = once(pending);
        if (pending == Step::Back) done = found || done;
    }
    // mChanging is cleared before the rethrow, so later requests are not queued forever after an
    // error.
    mPending.clear();
    mChanging = false;
    if (failure) std::rethrow_exception(failure);
    return done;
}

bool TrayAgent::stepOnce(Step step) {
    switch (step) {
        case Step::Next:
            changeOnce();
            return true;
        case Step::Back:
            return backOnce();
        case Step::Cancel:
            if (!mFinished) mHost.clearWallpaper();
            return false;
    }
    return false;
}

void TrayAgent::changeOnce() {
    const int count = static_cast<int>(mLibrary.size());
    if (count == 0 || mFinished) return;
    // Example: a library of 5 gives a draw from 0 to 4, which NextIndex may use according to
    // mSettings.Sequence.
    const int draw = std::uniform_int_distribution<int>(0, count - 1)(mRandom);
    mIndex = NextIndex(mIndex, count, mSettings.Sequence, draw);
    if (mIndex < 0 || mIndex >= count) return;  // an unknown sequence kept an index out of range
    // Only a picture that was actually applied goes into the history.
    if (applyCurrent()) mHistory.record(mLibrary[static_cast<std::size_t>(mIndex)].fullPath());
}

bool TrayAgent::backOnce() {
    if (mFinished) return false;
    int found = -1;
    // Searches the library linearly and leaves the matching position in found, so once stepBack
    // succeeds, found holds the library index of the path it chose.
    const auto entryOf = [this, &found](const std::string& path) {
        for (std::size_t i = 0; i < mLibrary.size(); ++i)
            if (mLibrary[i].fullPath() == path) {
                found = static_cast<int>(i);
                return true;
            }
        return false;
    };
    if (!mHistory.stepBack(entryOf)) return false;
    mIndex = found;
    (void)applyCurrent();
    return true;
}

bool TrayAgent::applyCurrent() {
    try {
        mHost.setWallpaper(
            ChoiceOfEntry(mLibrary[static_cast<std::size_t>(mIndex)], mSettings.Display),
            mSettings.Inscription);
        return true;
    } catch (const std::exception&) {
        // A missing image, a failed write: the desktop stays, the index has moved.
        return false;
    }
}

void TrayAgent::hotkeyPressed(int identifier) {
    if (identifier == kChangeWallpaperHotkey)
        changeWallpaper();
    else if (identifier == kPreviousWallpaperHotkey)
        (void)previousWallpaper();
    else if (identifier == kHideIconsHotkey)
        toggleDesktopIcons();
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
    mHost.unregisterHotkey(kPreviousWallpaperHotkey);
    // Separate try blocks, so a failed index write still lets the history be written; only
    // PapyraError is caught.
    try {
        WriteIndexFile(mDataFolder + kIndexFileName, mIndex);
    } catch (const PapyraError&) {
    }
    try {
        mHistory.write(mDataFolder + kHistoryFileName);
    } catch (const PapyraError&) {
    }
}

void TrayAgent::loadSettings() {
    (void)LoadSettingsWithFallback(mSettings, mDataFolder + kSettingsFileName, mMessages);
}

void TrayAgent::loadLibrary() {
    VectorLibraryRows rows(mLibrary);
    (void)LoadLibraryWithFallback(mDataFolder + kLibraryFileName, mSettings.Display, rows,
                                  mMessages);
}

void TrayAgent::armChanger() {
    if (mFinished) return;  // a reload whose box was open at the exit
    bindHotkey(mSettings.HotkeyChange, kChangeWallpaperHotkey);
    bindHotkey(mSettings.HotkeyHideIcons, kHideIconsHotkey);
    bindHotkey(mSettings.HotkeyPrevious, kPreviousWallpaperHotkey);
    mHost.setTimerPeriod(ChangerPeriod(mSettings));
}

void TrayAgent::bindHotkey(std::uint16_t shortcut, int identifier) {
    // Unregisters first so the identifier's old shortcut is replaced; a failed registration leaves
    // that key unbound without an error.
    mHost.unregisterHotkey(identifier);
    (void)mHost.registerHotkey(identifier, shortcut);
}

}  // namespace papyra
