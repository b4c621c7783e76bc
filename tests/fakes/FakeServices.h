#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "common/services/PlatformServices.h"

namespace papyra {

// Fakes of the platform services for tests of every program: each records
// what it was asked and answers as the test sets it up.

// Keys and values in memory, names compared without regard to ASCII case.
class FakeRegistryStore final : public RegistryStore {
  public:
    std::optional<std::string> readString(const std::string& key,
                                          const std::string& name) const override;
    void writeString(const std::string& key, const std::string& name,
                     const std::string& data) override;
    bool deleteValue(const std::string& key, const std::string& name) override;

  private:
    // Lower-cased key -> lower-cased value name -> data.
    std::map<std::string, std::map<std::string, std::string>> mKeys;
};

class FakeWallpaperChannels final : public WallpaperChannelSet {
  public:
    using Channel = WallpaperChannel;
    struct Call {
        Channel channel;
        std::string path;  // empty for the root window (see rootPaints)
        DisplayManner manner = kCentered;
        bool withStyle = false;
        friend bool operator==(const Call&, const Call&) = default;
        friend std::ostream& operator<<(std::ostream& out, const Call& call) {
            return out << "channel " << static_cast<int>(call.channel) << " \"" << call.path
                       << "\" manner " << int{call.manner} << (call.withStyle ? " with style" : "");
        }
    };

    // What the root window was asked to show.
    struct RootPaint {
        std::string path;
        DisplayManner manner = kCentered;
        bool composed = false;  // a picture stood for the file
        friend bool operator==(const RootPaint&, const RootPaint&) = default;
        friend std::ostream& operator<<(std::ostream& out, const RootPaint& paint) {
            return out << "\"" << paint.path << "\" manner " << int{paint.manner}
                       << (paint.composed ? " composed" : "");
        }
    };

    std::string notApplicableReason(Channel channel) const override;
    void writeDesktopValues(const std::string& path, DisplayManner manner, bool withStyle) override;
    void paintRootWindow(const std::string& path, DisplayManner manner,
                         const Bitmap* composed) override;
    void setDesktopEnvironment(const std::string& path, DisplayManner manner) override;

    std::vector<Call> calls;
    std::vector<RootPaint> rootPaints;
    // Channels that throw PapyraError after recording their call.
    std::set<Channel> failing;
    // Channels that do not apply, each with the reason "fake reason".
    std::set<Channel> notApplicable;

  private:
    void record(Call call);
};

class FakeDesktopToolbox final : public DesktopToolbox {
  public:
    void toggleDesktopIcons() override { ++iconToggles; }
    void makeIconLabelsTransparent() override { ++transparentLabels; }
    void rebuildIconCache() override;
    DisplayModeResult changeDisplayMode(int width, int height) override;
    bool openDisplaySettings() override;

    int iconToggles = 0;
    int transparentLabels = 0;
    int iconCacheRebuilds = 0;
    int displaySettingsOpened = 0;
    std::vector<std::pair<int, int>> displayModes;
    DisplayModeResult displayModeResult = DisplayModeResult::Changed;
    bool displaySettingsInstalled = true;
    bool failIconCache = false;  // rebuildIconCache throws PapyraError
};

class FakeProgramStarter final : public ProgramStarter {
  public:
    struct Start {
        std::string program;
        std::vector<std::string> arguments;
        friend bool operator==(const Start&, const Start&) = default;
    };

    bool startProgram(const std::string& program,
                      const std::vector<std::string>& arguments) override;
    bool openWithDesktop(const std::string& target) override;

    std::vector<Start> started;
    std::vector<std::string> opened;
    bool succeeds = true;  // the answer of both, recorded either way
};

class FakePeerMessenger final : public PeerMessenger {
  public:
    struct Message {
        std::string title;
        SuiteMessage message{};
        std::int64_t wParam = 0;
        std::int64_t lParam = 0;
        friend bool operator==(const Message&, const Message&) = default;
    };

    bool findWindow(const std::string& title) override;
    std::optional<std::int64_t> sendMessage(const std::string& title, SuiteMessage message,
                                            std::int64_t wParam, std::int64_t lParam) override;

    // Titles of the windows that run; messages to others are not delivered.
    std::set<std::string> running;
    // Messages delivered to running windows, in order.
    std::vector<Message> delivered;
    // The answer of a sent message (default 0).
    std::function<std::int64_t(const Message&)> answer;
};

// Answers each box with the next queued button, else with the box's default
// button (0 for a code not in the catalogue).
class FakeMessagePresenter final : public MessagePresenter {
  public:
    struct Shown {
        int code = 0;
        std::string argument;
        friend bool operator==(const Shown&, const Shown&) = default;
    };

    int showMessage(int code, const std::string& argument = {}) override;
    int showBox(const CatalogueMessage& box) override;

    std::vector<Shown> shown;
    std::vector<CatalogueMessage> boxes;  // of a program's own catalogue
    std::deque<int> answers;
    // Runs while each box is open, as events handled meanwhile do.
    std::function<void()> whileShown;

  private:
    int nextAnswer(int defaultButton);
};

// Every service as a fake; the typed pointers reach into `services`, which a
// form or core function takes.
struct FakeServices {
    PlatformServices services;
    FakeRegistryStore* registry = nullptr;
    FakeWallpaperChannels* wallpaper = nullptr;
    FakeDesktopToolbox* desktop = nullptr;
    FakeProgramStarter* programs = nullptr;
    FakePeerMessenger* peers = nullptr;
    FakeMessagePresenter* messages = nullptr;
};
FakeServices MakeFakeServices();

}  // namespace papyra
