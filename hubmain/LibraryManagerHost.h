#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/Settings.h"
#include "common/WallpaperChoice.h"

namespace papyra {

// What the library manager asks of the world outside its rows: message boxes,
// file dialogs, the desktop, other programs. The main window provides the real
// ones; tests a fake.
class LibraryManagerHost {
  public:
    virtual ~LibraryManagerHost() = default;

    // A catalogue message box; returns the button pressed (1 OK, 6 Yes, 7 No).
    virtual int showMessage(int code, const std::string& argument) = 0;
    // A plain information box of the program's own (not from the catalogue).
    virtual void showNotice(const std::string& text) = 0;
    // The open-picture dialog: the chosen files, none when cancelled.
    virtual std::vector<std::string> chooseImageFiles() = 0;
    // The open or save dialog of library files: the chosen file, empty when cancelled.
    virtual std::string chooseLibraryFile(bool forSaving) = 0;

    // Composes wallpaper.bmp from the choice and applies it. Throws on failure.
    virtual void setWallpaper(const WallpaperChoice& choice,
                              const TInscriptionSettings& inscription) = 0;
    // Leaves the desktop without a picture. Throws on failure.
    virtual void clearWallpaper() = 0;

    // Tells a running tray agent that a shared file changed; returns when it has.
    virtual void notifyTrayAgent(std::uint32_t message) = 0;
    virtual bool trayAgentRunning() = 0;
    // Starts a program with an argument list, without waiting; failures are silent.
    virtual void startProgram(const std::string& program,
                              const std::vector<std::string>& arguments) = 0;
};

}  // namespace papyra
