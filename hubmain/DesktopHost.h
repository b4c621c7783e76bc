#pragma once

#include <QString>

#include "hubmain/LibraryManagerHost.h"

class QWidget;

namespace papyra::hub {

// The library manager's real surroundings: file dialogs and notices over the
// main window, and the wallpaper core.
class DesktopHost : public LibraryManagerHost {
  public:
    explicit DesktopHost(QWidget* window) : mWindow(window) {}

    void showNotice(const std::string& text) override;
    std::vector<std::string> chooseImageFiles() override;
    std::string chooseLibraryFile(bool forSaving) override;
    void setWallpaper(const WallpaperChoice& choice,
                      const TInscriptionSettings& inscription) override;
    void clearWallpaper() override;

  private:
    QWidget* mWindow;
    QString mImageFolder;
    QString mLibraryFolder;
};

}  // namespace papyra::hub
