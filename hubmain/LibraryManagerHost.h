#pragma once

#include <string>
#include <vector>

#include "common/Settings.h"
#include "common/WallpaperChoice.h"

namespace papyra::hub {

// What the library manager asks of its window: file dialogs, notices and the
// wallpaper. Catalogue boxes and other programs it reaches through the
// platform services (common/services/). The main window provides the real host; tests a
// fake.
class LibraryManagerHost {
  public:
    virtual ~LibraryManagerHost() = default;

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
};

}  // namespace papyra::hub
