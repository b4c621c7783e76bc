#pragma once

#include <cstdint>
#include <vector>

#include "hubmain/seekwell/LibrarySnapshot.h"
#include "hubmain/seekwell/SeekwellLinks.h"
#include "hubmain/seekwell/WorkerThread.h"

namespace papyra {

// Which result rows an add or remove pass handles.
enum class PassMode {
    All,          // every row
    Highlighted,  // the rows selected when the pass reads them (a block at a time)
};

// An add or remove pass over the result list (TThreadAdd, TThreadRemove). It
// runs to its end once started. Every read or change of a list goes through
// links.ui, the rows read a block per hand-off and the additions made with the
// next one; the library list does not redraw during the pass. However the pass
// ends, the main window's state update runs (links.libraryChanged), the
// progress bar is hidden and the completion posted, in that order.
class TThreadLibraryPass : public WorkerThread {
  public:
    ~TThreadLibraryPass() override;

  protected:
    // Resets and shows the progress bar; the subclass starts the thread.
    TThreadLibraryPass(SeekwellLinks links, PassMode mode, SeekwellWorker kind);

    void run() override;

    // Handles one result row that the mode selected, on the worker thread.
    virtual void handleRow(std::size_t index, LibraryEntry& row) = 0;
    // Whether a row is one for this pass, from its icon number.
    virtual bool wantsRow(int icon) const = 0;
    // On the UI thread: carries out the changes handleRow left for the next
    // hand-off (the pass reads the result list a block of rows per hand-off).
    virtual void applyPending() {}

    SeekwellLinks mLinks;

  private:
    static constexpr std::size_t kBlockRows = 256;

    void pass();

    const PassMode mMode;
    const SeekwellWorker mKind;
};

// Appends the result rows not yet in the library at the end of the library,
// with automatic inscription and display, and marks them as in the library.
class TThreadAdd : public TThreadLibraryPass {
  public:
    TThreadAdd(SeekwellLinks links, PassMode mode);

  protected:
    bool wantsRow(int icon) const override { return icon % 2 == 0; }
    void handleRow(std::size_t index, LibraryEntry& row) override;
    void applyPending() override;

  private:
    // Library rows to append and result rows to mark, in the order handled.
    struct Added {
        LibraryEntry entry;
        std::size_t index;
        LibraryEntry marked;
    };
    std::vector<Added> mPending;
};

// Deletes from the library the first library row of each result row marked as
// in the library, and clears the mark. A marked row whose file the library
// snapshot does not hold deletes nothing.
class TThreadRemove : public TThreadLibraryPass {
  public:
    TThreadRemove(SeekwellLinks links, PassMode mode);

  protected:
    bool wantsRow(int icon) const override { return icon % 2 == 1; }
    void handleRow(std::size_t index, LibraryEntry& row) override;

  private:
    LibrarySnapshot mSnapshot;
};

}  // namespace papyra
