#pragma once

#include <string>

#include "common/BusyHooks.h"
#include "common/LibraryRows.h"
#include "common/Settings.h"
#include "common/services/MessagePresenter.h"

namespace papyra {

// The start-up loads of every program that keeps settings and a library, each
// with its fallback box. A load fails on any error the loaders throw: the
// PapyraError of a missing, unreadable or refused file, and std::bad_alloc
// when a file within the size limits still does not fit in memory.

// Loads the settings file into `settings`. When it cannot be loaded,
// DefaultSettings fills `settings` (MenuShadow and MenuAnimation keep their
// values) and box 8 shows. True when it loaded.
bool LoadSettingsWithFallback(TSettingsData& settings, const std::string& path,
                              MessagePresenter& messages);

// Merges the library file into the rows as one batch (see LoadLibraryFile).
// When it cannot be loaded, box 6 shows with its path once the batch has
// ended. True when it loaded.
bool LoadLibraryWithFallback(const std::string& path, const TDisplayRules& rules, LibraryRows& rows,
                             MessagePresenter& messages, const BusyHooks& hooks = {});

}  // namespace papyra
