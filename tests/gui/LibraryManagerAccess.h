#pragma once

#include <string>
#include <vector>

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

// The rows' captions in list order, comma-separated.
inline std::string Captions(const LibraryManager& manager) {
    std::string text;
    for (std::size_t i = 0; i < manager.rowCount(); ++i) {
        if (!text.empty()) text += ",";
        text += manager.model().rowAt(i).caption;
    }
    return text;
}

// Selects exactly the given rows, as clicks with Ctrl held would.
inline void SelectRows(LibraryManager& manager, const std::vector<int>& rows) {
    manager.deselectAll();
    for (const int row : rows) {
        manager.viewSelection().select(manager.model().index(row, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
}

}  // namespace papyra::hub
