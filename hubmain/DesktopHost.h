#pragma once

#include <QString>

#include "hubmain/LibraryManagerHost.h"

class QWidget;

namespace papyra {

// The library manager's real surroundings: catalogue boxes and file dialogs
// over the main window, the wallpaper core, the tray agent and QProcess.
class DesktopHost : public LibraryManagerHost {
  public:
    explicit DesktopHost(QWidget* window) : mWindow(window) {}

    int showMessage(int code, const std::string& argument) override;
    void showNotice(const std::string& text) override;
    std::vector<std::string> chooseImageFiles() override;
    std::string chooseLibraryFile(bool forSaving) override;
    void setWallpaper(const WallpaperChoice& choice,
                      const TInscriptionSettings& inscription) override;
    void clearWallpaper() override;
    void notifyTrayAgent(std::uint32_t message) override;
    bool trayAgentRunning() override;
    void startProgram(const std::string& program,
                      const std::vector<std::string>& arguments) override;

  private:
    QWidget* mWindow;
    QString mImageFolder;
    QString mLibraryFolder;
};

}  // namespace papyra
