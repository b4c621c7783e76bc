#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "hubmain/LibraryManagerHost.h"
#include "platform/Error.h"
#include "platform/MessageNumbers.h"
#include "tests/fakes/FakeServices.h"

namespace papyra::hub {

// Records what the library manager asks of the world and answers from queues.
class FakeLibraryHost : public LibraryManagerHost {
  public:
    void showNotice(const std::string& text) override { notices.push_back(text); }
    std::vector<std::string> chooseImageFiles() override {
        if (imageChoices.empty()) return {};
        auto files = imageChoices.front();
        imageChoices.pop_front();
        return files;
    }
    std::string chooseLibraryFile(bool forSaving) override {
        libraryDialogs.push_back(forSaving);
        if (libraryChoices.empty()) return {};
        auto file = libraryChoices.front();
        libraryChoices.pop_front();
        return file;
    }
    void setWallpaper(const WallpaperChoice& choice,
                      const TInscriptionSettings& inscription) override {
        wallpapers.push_back(choice);
        inscriptions.push_back(inscription);
        whileChanging();
        if (wallpaperFails) throw PapyraError("cannot compose");
    }
    void clearWallpaper() override {
        ++clears;
        whileChanging();
        if (wallpaperFails) throw PapyraError("cannot clear");
    }
    // Runs inside a change, as the events handled while the desktop is awaited do.
    void whileChanging() {
        ++depth;
        deepest = std::max(deepest, depth);
        if (duringChange) std::exchange(duringChange, nullptr)();
        --depth;
    }

    std::vector<std::string> notices;
    std::deque<std::vector<std::string>> imageChoices;
    std::deque<std::string> libraryChoices;
    std::vector<bool> libraryDialogs;
    std::vector<WallpaperChoice> wallpapers;
    std::vector<TInscriptionSettings> inscriptions;
    int clears = 0;
    bool wallpaperFails = false;
    std::function<void()> duringChange;  // run once, inside the next change
    int depth = 0;
    int deepest = 0;
};

using Shown = FakeMessagePresenter::Shown;

// The messages the library manager sent to a running tray agent, in order.
inline std::vector<SuiteMessage> TrayAgentMessages(const FakeServices& fakes) {
    std::vector<SuiteMessage> messages;
    for (const FakePeerMessenger::Message& sent : fakes.peers->delivered)
        if (sent.title == kFlicksetTitle) messages.push_back(sent.message);
    return messages;
}

}  // namespace papyra::hub
