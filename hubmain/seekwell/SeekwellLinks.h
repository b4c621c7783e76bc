#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "common/LibraryRows.h"

namespace papyra {

class UiHandOff;

// Seekwell's three kinds of worker.
enum class SeekwellWorker { Search = 0, Add = 1, Remove = 2 };

// Seekwell's result list as the workers see it: rows with the library's cell
// layout (Inscription and Display empty, Path in the Path cell) and the
// selection of the list that shows them.
class ResultRows : public LibraryRows {
  public:
    virtual bool isSelected(std::size_t index) const = 0;
};

// The search window's progress bar and found-count text.
class SeekwellControls {
  public:
    virtual ~SeekwellControls() = default;
    // Position 0 and the given maximum.
    virtual void resetProgress(int maximum) = 0;
    // One step; past the maximum the position starts again from 0.
    virtual void stepProgress() = 0;
    // The given number of steps at once (a bar that repaints at every
    // position it takes should take only the last).
    virtual void stepProgressBy(int steps) {
        for (int i = 0; i < steps; ++i) stepProgress();
    }
    virtual void setProgressVisible(bool visible) = 0;
    virtual void setFoundText(const std::string& text) = 0;
};

// What a worker reaches of the two windows. Every member is used on the UI
// thread only: the worker goes through `ui` for each step.
struct SeekwellLinks {
    UiHandOff& ui;
    // The library list: the add and remove passes change it as one batch
    // (LibraryRows::beginBatch and endBatch around the pass).
    LibraryRows& library;
    ResultRows& results;
    SeekwellControls& controls;
    // The search window's completion handler, told which worker ended; the
    // worker's last act posts it to the UI thread.
    std::function<void(SeekwellWorker worker)> done;
    // The main window's state update after an add or remove pass, run on the
    // UI thread while the worker waits.
    std::function<void()> libraryChanged;
};

// The position after one step of a progress bar from 0 to maximum: it wraps
// to 0 once it would pass the maximum.
int NextProgressPosition(int position, int maximum);

}  // namespace papyra
