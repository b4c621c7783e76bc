#pragma once

#include "hubmain/LibraryManager.h"

namespace papyra::hub {

// Puts rows, selection and settings in place for a test, as a loaded library,
// the user's clicks or an earlier session would; the program changes them only
// through the manager's commands.
struct LibraryManagerTestAccess {
    static LibraryModel& rows(LibraryManager& manager) { return manager.mModel; }
    static QItemSelectionModel& selection(LibraryManager& manager) { return manager.mSelection; }
    static TSettingsData& settings(LibraryManager& manager) { return manager.mSettings; }
};

}  // namespace papyra::hub
