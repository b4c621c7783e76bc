#pragma once

#include <QString>

#include "common/services/PlatformServices.h"
#include "hubmain/LibraryManagerHost.h"

class QWidget;

namespace papyra::hub {

// The library manager's real surroundings: file dialogs and notices over the
// main window, and the wallpaper core over the given services.
class DesktopHost : public LibraryManagerHost {
  public:
    DesktopHost(QWidget* window, PlatformServices& services)
        : mWindow(window), mServices(services) {}

    void showNotice(const std::string& text) override;
    std::vector<std::string> chooseImageFiles() override;
    std::string chooseLibraryFile(bool forSaving) override;
    void setWallpaper(const WallpaperChoice& choice,
                      const TInscriptionSettings& inscription) override;
    void clearWallpaper() override;

  private:
    QWidget* mWindow;
    PlatformServices& mServices;
    QString mImageFolder;
    QString mLibraryFolder;
};

}  // namespace papyra::hub
