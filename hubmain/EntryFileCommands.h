#pragma once

#include <optional>
#include <string>

#include "common/BusyHooks.h"
#include "common/services/PlatformServices.h"

namespace papyra::hub {

class LibraryManager;

// What the entry file commands ask of the user besides the catalogue's boxes.
class EntryFileDialogs {
  public:
    virtual ~EntryFileDialogs() = default;
    // The rename box, pre-filled with `defaultAnswer`; Cancel gives it back unchanged.
    virtual std::string askNewName(const std::string& defaultAnswer) = 0;
    // The destination folder chooser: the confirmed folder, nothing when cancelled.
    virtual std::optional<std::string> chooseDestinationFolder() = 0;
};

// Rename, delete, copy and move the files behind the selected library rows,
// and open or edit one with the desktop's programs; the rows follow what happened to the files.
// No command replaces an existing file, and one failing file never stops the
// others: each gets its own box, in row order.
class EntryFileCommands {
  public:
    // Boxes and program starts go through `services`; the rows change through
    // the manager's commands.
    EntryFileCommands(LibraryManager& manager, PlatformServices& services,
                      EntryFileDialogs& dialogs, BusyHooks hooks);

    void renameFile();
    void deleteFiles();
    void copyFilesTo();
    void moveFilesTo();
    void shellOpen();
    // The desktop's image editor, when one is registered; else nothing happens.
    void shellEdit();

  private:
    void transferFilesTo(bool move);

    LibraryManager& mManager;
    PlatformServices& mServices;
    EntryFileDialogs& mDialogs;
    BusyHooks mBusy;
};

}  // namespace papyra::hub
