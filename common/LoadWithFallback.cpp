/*
 * Both loaders turn any std::exception thrown by the file loaders into a false result and one
 * message box from `messages`; the settings loader also falls back to DefaultSettings, while the
 * library loader leaves whatever rows the loader had merged before failing.
 */
#include "common/LoadWithFallback.h"

#include <exception>

#include "common/LibraryFile.h"
#include "common/MessageCodes.h"

namespace papyra {

bool LoadSettingsWithFallback(TSettingsData& settings, const std::string& path,
                              MessagePresenter& messages) {
    try {
        // Decoding into a temporary means `settings` is only assigned once the load has fully
        // succeeded.
        TSettingsData loaded{};
        LoadSettings(loaded, path);
        settings = loaded;
        return true;
    } catch (const std::exception&) {
        DefaultSettings(settings);
    }
    (void)messages.showMessage(kMessageSettingsLoadFailed, {});
    return false;
}

bool LoadLibraryWithFallback(const std::string& path, const TDisplayRules& rules, LibraryRows& rows,
                             MessagePresenter& messages, const BusyHooks& hooks) {
    bool loaded = true;
    {
        const RowBatch batch(rows);
        try {
            LoadLibraryFile(path, rules, rows, hooks);
        } catch (const std::exception&) {
            loaded = false;
        }
    }
    if (!loaded) (void)messages.showMessage(kMessageLibraryOpenFailed, path);
    return loaded;
}

}  // namespace papyra
