#pragma once

#include <string>

#include "common/services/PlatformServices.h"

namespace papyra {

// The real services: each forwards to the suite's free functions.

class SystemRegistryStore final : public RegistryStore {
  public:
    // Uses `configHome` instead of $XDG_CONFIG_HOME when given; the variable
    // is read at each use, as the other programs read it.
    explicit SystemRegistryStore(std::string configHome = {});

    std::optional<std::string> readString(const std::string& key,
                                          const std::string& name) const override;
    void writeString(const std::string& key, const std::string& name,
                     const std::string& data) override;
    bool deleteValue(const std::string& key, const std::string& name) override;

  private:
    std::string mConfigHome;
};

// The session and desktop are those of the environment when asked.
class SystemWallpaperChannels final : public WallpaperChannelSet {
  public:
    std::string notApplicableReason(WallpaperChannel channel) const override;
    void writeDesktopValues(const std::string& path, DisplayManner manner, bool withStyle) override;
    void paintRootWindow(const std::string& path, DisplayManner manner,
                         const Bitmap* composed) override;
    void setDesktopEnvironment(const std::string& path, DisplayManner manner) override;
};

class SystemDesktopToolbox final : public DesktopToolbox {
  public:
    void toggleDesktopIcons() override;
    void makeIconLabelsTransparent() override;
    void rebuildIconCache() override;
    DisplayModeResult changeDisplayMode(int width, int height) override;
    bool openDisplaySettings() override;
};

class SystemProgramStarter final : public ProgramStarter {
  public:
    bool startProgram(const std::string& program,
                      const std::vector<std::string>& arguments) override;
    bool openWithDesktop(const std::string& target) override;
};

class SystemPeerMessenger final : public PeerMessenger {
  public:
    bool findWindow(const std::string& title) override;
    std::optional<std::int64_t> sendMessage(const std::string& title, SuiteMessage message,
                                            std::int64_t wParam, std::int64_t lParam) override;
};

}  // namespace papyra
