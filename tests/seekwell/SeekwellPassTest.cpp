/*
 * Tests the add and remove passes that copy search-result rows into the main window's library list
 * or take them out of it, using the harness's in-memory lists. Each test fills the results model
 * and the library vector, runs one worker to its completion message, then checks the library's
 * contents and order together with the result icons, whose odd values mark rows in the library.
 * The fixture's runPass also checks what every pass must leave behind: one library-changed notice,
 * a hidden progress bar and a closed batch.
 */
#include <string>
#include <vector>

#include "common/CellTexts.h"
#include "hubmain/seekwell/TThreadLibraryPass.h"
#include "tests/seekwell/SeekwellHarness.h"

namespace papyra::test {
namespace {

// A result row as a search leaves it: library cell layout with empty
// Inscription and Display, and the result icon.
LibraryEntry Result(const std::string& folder, const std::string& name, int icon) {
    // Icons 0 and 1 get the cells of an unreadable file and every other icon those of a 1024*768
    // truecolor picture, so tests can vary readability without real files.
    LibraryEntry row;
    row.caption = name;
    row.cells[kCellDimensions] = icon < 2 ? "0*0" : "1024*768";
    row.cells[kCellGrouping] = icon < 2 ? "N/A" : "Large";
    row.cells[kCellColors] = icon < 2 ? "Unknown" : "Truecolor";
    row.cells[kCellPath] = folder;
    row.icon = icon;
    return row;
}

LibraryEntry InLibrary(const LibraryEntry& result) {
    LibraryEntry entry = result;
    // Halving maps result icons 4 and 5 both to 2 and 0 to 0, which matches what the add pass
    // itself stores, as the unreadable f3.jpg in the first test shows.
    entry.icon = result.icon / 2;
    entry.cells[kCellInscription] = "Auto";
    entry.cells[kCellDisplay] = "Auto";
    return entry;
}

class SeekwellPass : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { EnsureCoreApplication(); }

    template <typename Worker>
    void runPass(PassMode mode) {
        // Cleared before each pass so a test that runs two passes checks only the second pass's
        // messages and notices.
        h.completions.clear();
        h.libraryChangedCount = 0;
        Worker worker(h.links(), mode);
        // Checked straight after construction, because the constructor has already shown the
        // progress bar and sized it to the result count.
        EXPECT_TRUE(h.controls.progressVisible);
        EXPECT_EQ(h.controls.maximum, static_cast<int>(h.results.count()));
        h.waitForDone();
        worker.wait();
        EXPECT_EQ(h.libraryChangedCount, 1);
        EXPECT_FALSE(h.controls.progressVisible);
        EXPECT_FALSE(h.libraryRows.batchOpen) << "the library's batch ended with the pass";
    }

    std::vector<int> icons() const {
        std::vector<int> all;
        for (std::size_t i = 0; i < h.results.count(); ++i)
            all.push_back(h.results.entryAt(i).icon);
        return all;
    }

    SeekwellHarness h;
};

TEST_F(SeekwellPass, AddAllAppendsTheMissingRowsInOrderAndRemoveAllRestoresTheLibrary) {
    // Rows with odd icons (indices 1, 4 and 6) start in the library; with the unrelated row
    // inserted at position 1, the library holds four rows before the pass.
    const std::vector<int> searchIcons = {4, 5, 2, 0, 3, 4, 1, 2, 4, 4};
    for (std::size_t i = 0; i < searchIcons.size(); ++i) {
        const LibraryEntry row = Result("/pics/", "f" + std::to_string(i) + ".jpg", searchIcons[i]);
        h.results.append(row);
        if (row.icon % 2 == 1) h.library.push_back(InLibrary(row));
    }
    LibraryEntry other = InLibrary(Result("/elsewhere/", "other.jpg", 4));
    h.library.insert(h.library.begin() + 1, other);
    const std::vector<LibraryEntry> before = h.library;

    runPass<TThreadAdd>(PassMode::All);
    EXPECT_EQ(h.completions, std::vector<SeekwellWorker>{SeekwellWorker::Add});
    // Seven of the ten result rows are missing from the library, and they must follow the
    // untouched existing rows in result order.
    ASSERT_EQ(h.library.size(), before.size() + 7);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), h.library.begin()));
    std::vector<std::string> appended;
    for (std::size_t i = before.size(); i < h.library.size(); ++i)
        appended.push_back(h.library[i].caption);
    EXPECT_EQ(appended, (std::vector<std::string>{"f0.jpg", "f2.jpg", "f3.jpg", "f5.jpg", "f7.jpg",
                                                  "f8.jpg", "f9.jpg"}));
    EXPECT_EQ(icons(), (std::vector<int>{5, 5, 3, 1, 3, 5, 1, 3, 5, 5}));
    // The third appended row is f3.jpg, whose result icon 0 marks an unreadable file; its cells
    // stay as found, with Auto filled in for Inscription and Display.
    const LibraryEntry& unreadable = h.library[before.size() + 2];
    EXPECT_EQ(unreadable.icon, 0);
    EXPECT_EQ(unreadable.cells, (std::array<std::string, kLibraryCellCount>{
                                    "0*0", "N/A", "Unknown", "Auto", "Auto", "/pics/"}));

    runPass<TThreadRemove>(PassMode::All);
    EXPECT_EQ(h.completions, std::vector<SeekwellWorker>{SeekwellWorker::Remove});
    // Removal takes out every row the results know, leaves the row from another folder, and makes
    // each icon even again.
    EXPECT_EQ(h.library, std::vector<LibraryEntry>{other});
    EXPECT_EQ(icons(), (std::vector<int>{4, 4, 2, 0, 2, 4, 0, 2, 4, 4}));
}

// More rows than the pass reads in one hand-off: every selected row not in
// the library is added once, in order, and the progress bar ends full.
TEST_F(SeekwellPass, PassesOverManyRowsHandleEachRowOnceInOrder) {
    constexpr int kRows = 1000;
    std::vector<int> selected;
    // Every third row starts in the library and every row not divisible by 7 is selected, so rows
    // such as 0 and 21 are in the library but unselected and keep icon 5.
    for (int i = 0; i < kRows; ++i) {
        h.results.append(Result("/pics/", "f" + std::to_string(i) + ".jpg", i % 3 == 0 ? 5 : 4));
        if (i % 3 == 0) h.library.push_back(InLibrary(h.results.entryAt(i)));
        if (i % 7 != 0) selected.push_back(i);
    }
    h.selectRows(selected);
    runPass<TThreadAdd>(PassMode::Highlighted);
    // The position ends at exactly 1000 because the pass steps once per result row; a 1001st step
    // would wrap it to 0.
    EXPECT_EQ(h.controls.position, kRows);
    std::vector<std::string> expected;
    for (int i = 0; i < kRows; ++i)
        if (i % 3 == 0) expected.push_back("f" + std::to_string(i) + ".jpg");
    for (int i = 0; i < kRows; ++i)
        if (i % 3 != 0 && i % 7 != 0) expected.push_back("f" + std::to_string(i) + ".jpg");
    std::vector<std::string> captions;
    for (const LibraryEntry& entry : h.library) captions.push_back(entry.caption);
    EXPECT_EQ(captions, expected);
    for (int i = 0; i < kRows; ++i)
        EXPECT_EQ(h.results.entryAt(static_cast<std::size_t>(i)).icon,
                  i % 3 == 0 || i % 7 != 0 ? 5 : 4)
            << i;

    runPass<TThreadRemove>(PassMode::All);
    EXPECT_TRUE(h.library.empty());
}

TEST_F(SeekwellPass, HighlightedModeHandlesOnlySelectedRows) {
    for (int i = 0; i < 4; ++i)
        h.results.append(Result("/p/", "h" + std::to_string(i) + ".bmp", 2));

    runPass<TThreadAdd>(PassMode::Highlighted);
    EXPECT_TRUE(h.library.empty()) << "nothing selected, nothing added";
    EXPECT_EQ(h.completions, std::vector<SeekwellWorker>{SeekwellWorker::Add});

    h.selectRows({1, 3});
    runPass<TThreadAdd>(PassMode::Highlighted);
    ASSERT_EQ(h.library.size(), 2u);
    EXPECT_EQ(h.library[0].caption, "h1.bmp");
    EXPECT_EQ(h.library[1].caption, "h3.bmp");
    EXPECT_EQ(icons(), (std::vector<int>{2, 3, 2, 3}));

    h.selectRows({3});
    // Only row 3 is selected, so h1.bmp stays and only row 3's icon goes back to 2.
    runPass<TThreadRemove>(PassMode::Highlighted);
    ASSERT_EQ(h.library.size(), 1u);
    EXPECT_EQ(h.library[0].caption, "h1.bmp");
    EXPECT_EQ(icons(), (std::vector<int>{2, 3, 2, 2}));
}

// A line break or a field marker in a name would make every later save of the
// library fail: such a file stays out of the library, the others go in.
TEST_F(SeekwellPass, AddLeavesOutFilesWhoseNamesALibraryFileCannotHold) {
    for (const char* name : {"two\nlines.jpg", "ok.jpg", "a#DP#b.jpg"})
        h.results.append(Result("/p/", name, 4));
    runPass<TThreadAdd>(PassMode::All);
    ASSERT_EQ(h.library.size(), 1u);
    EXPECT_EQ(h.library[0].caption, "ok.jpg");
    // The refused names keep icon 4, so their rows still show as outside the library.
    EXPECT_EQ(icons(), (std::vector<int>{4, 5, 4}));
}

TEST_F(SeekwellPass, RemoveDeletesOneLibraryRowPerResultRowAndNeverAnUnknownOne) {
    const LibraryEntry twice = Result("/p/", "twice.jpg", 5);
    const LibraryEntry stray = Result("/p/", "not-in-library.jpg", 5);
    const LibraryEntry keep = InLibrary(Result("/p/", "keep.jpg", 4));
    // Two copies of twice.jpg sit on either side of keep.jpg; the second is told apart by its
    // Inscription.
    h.library = {InLibrary(twice), keep, InLibrary(twice)};
    h.library[2].cells[kCellInscription] = "second copy";
    h.results.append(twice);
    h.results.append(stray);

    runPass<TThreadRemove>(PassMode::All);
    ASSERT_EQ(h.library.size(), 2u);
    EXPECT_EQ(h.library[0], keep);
    EXPECT_EQ(h.library[1].cells[kCellInscription], "second copy") << "the first copy goes first";
    // The stray row keeps icon 5 although no library row matched it, so removal changes the icon
    // only of a row it took out.
    EXPECT_EQ(icons(), (std::vector<int>{4, 5}));
}

TEST_F(SeekwellPass, AFailingLibraryEndsThePassButStillCompletes) {
    h.results.append(Result("/p/", "a.jpg", 5));
    h.results.append(Result("/p/", "b.jpg", 5));
    h.library = {InLibrary(Result("/p/", "a.jpg", 4)), InLibrary(Result("/p/", "b.jpg", 4))};
    // removeRowSet now throws; the pass must still close the batch, hide the progress bar and send
    // both its notice and its completion.
    h.libraryRows.refuseRemovals = true;
    TThreadRemove worker(h.links(), PassMode::All);
    h.waitForDone();
    worker.wait();
    EXPECT_EQ(h.library.size(), 2u);
    // The icons stay odd because the removal failed.
    EXPECT_EQ(icons(), (std::vector<int>{5, 5}));
    EXPECT_EQ(h.libraryChangedCount, 1);
    EXPECT_FALSE(h.controls.progressVisible);
    EXPECT_FALSE(h.libraryRows.batchOpen);
    EXPECT_EQ(h.completions, std::vector<SeekwellWorker>{SeekwellWorker::Remove});
}

}  // namespace
}  // namespace papyra::test
