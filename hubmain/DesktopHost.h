#pragma once

#include <QString>

#include "hubmain/LibraryManagerHost.h"

class QWidget;

namespace papyra::hub {

// The library manager's real surroundings: file dialogs and notices over the
// main window, and the wallpaper core over the given channels.
class DesktopHost : public LibraryManagerHost {
  public:
    DesktopHost(QWidget* window, WallpaperChannelSet& channels)
        : mWindow(window), mChannels(channels) {}

    void showNotice(const std::string& text) override;
    std::vector<std::string> chooseImageFiles() override;
    std::string chooseLibraryFile(bool forSaving) override;
    void setWallpaper(const WallpaperChoice& choice,
                      const TInscriptionSettings& inscription) override;
    void clearWallpaper() override;

  private:
    QWidget* mWindow;
    WallpaperChannelSet& mChannels;
    QString mImageFolder;
    QString mLibraryFolder;
};

}  // namespace papyra::hub
