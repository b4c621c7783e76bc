/*
 * Tests the search worker that scans a folder tree or the library for picture files and fills the
 * results model, together with the matching helpers it uses. The SeekwellSearch fixture builds
 * real files in a temporary tree, starts one worker per search through the harness links, and
 * waits for its single completion message before it reads the rows, the found count and the status
 * text. Disk-scan order is not fixed, so most disk tests compare name sets, while library scans
 * and the batching tests compare exact order. In these tests the icon is 4 for a readable JPEG, 2
 * for a readable bitmap and 0 for an unreadable file, plus one when the file is in the library.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "common/CellTexts.h"
#include "hubmain/seekwell/SearchMatching.h"
#include "hubmain/seekwell/TThreadSearch.h"
#include "tests/seekwell/SeekwellHarness.h"

namespace papyra::test {
namespace {

// Disk scans list files in no fixed order, so their captions are compared as sets.
std::set<std::string> AsSet(const std::vector<std::string>& names) {
    return {names.begin(), names.end()};
}

// Searches the whole tree under folder, hidden folders included, with every other filter left at
// its default.
TSearchFlags DiskFlags(const std::string& folder) {
    TSearchFlags flags;
    flags.SearchDisks = true;
    flags.StartFolder = folder;
    flags.SubFolders = true;
    flags.HiddenFolders = true;
    return flags;
}

// The dimension, grouping and colour cells stay empty, so a search result that shows them filled
// must have read the file again.
LibraryEntry LibraryRow(const std::string& fullPath, const std::string& inscription,
                        const std::string& display = "Auto") {
    LibraryEntry entry;
    entry.caption = std::string(FileNameOf(fullPath));
    entry.cells[kCellInscription] = inscription;
    entry.cells[kCellDisplay] = display;
    entry.cells[kCellPath] = std::string(FolderOf(fullPath));
    return entry;
}

// Only outer whitespace is dropped: "  set \n" matches sunset.jpg, yet "a b" fails on "a  b"; "*"
// and "?" are ordinary characters, and é does not fold to É.
TEST(SeekwellMatching, NamePartsFoldOnlyAsciiLettersAndTakeWildcardsLiterally) {
    struct Case {
        const char* part;
        const char* text;
        bool matches;
    } const cases[] = {
        {"SUN", "sunset.jpg", true},
        {"SUN", "Sun.bmp", true},
        {"sun", "SUNRISE.BMP", true},
        {"", "anything", true},
        {" \t", "anything", true},
        {"  set \n", "sunset.jpg", true},
        {"s*.jpg", "sunset.jpg", false},
        {"s*.jpg", "as*.jpg", true},
        {"?.bmp", "a.bmp", false},
        {"é", "É.jpg", false},
        {"longer than text", "short", false},
        {"a b", "a  b", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MatchesPart(c.part, c.text), c.matches) << c.part << " in " << c.text;
}

// Only whole names count: recycled and recycler in any case, and System Volume Information, while
// .Trash and .Trash-1000 must match case exactly.
TEST(SeekwellMatching, FoldersNeverEntered) {
    for (const char* name :
         {"recycled", "RECYCLED", "Recycler", "System Volume Information", ".Trash", ".Trash-1000"})
        EXPECT_TRUE(IsNeverEnteredFolderName(name)) << name;
    for (const char* name : {"recycled2", "recycle", "Trash", ".trash", "my.Trash-1000"})
        EXPECT_FALSE(IsNeverEnteredFolderName(name)) << name;
}

// A step from the maximum wraps to 0, and a zero maximum keeps the position at 0.
TEST(SeekwellMatching, ProgressWrapsPastItsMaximum) {
    EXPECT_EQ(NextProgressPosition(0, 3), 1);
    EXPECT_EQ(NextProgressPosition(2, 3), 3);
    EXPECT_EQ(NextProgressPosition(3, 3), 0);
    EXPECT_EQ(NextProgressPosition(0, 0), 0);
}

class SeekwellSearch : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { EnsureCoreApplication(); }

    // Runs one search to its completion message.
    void search(const TSearchFlags& flags, TDisplayRules rules = LargeFrom(800, 600)) {
        // Cleared first so that one fixture can run several searches in a loop, each starting from
        // an empty list.
        h.results.clear();
        h.completions.clear();
        TThreadSearch worker(flags, rules, h.links());
        EXPECT_TRUE(h.controls.progressVisible);
        h.waitForDone();
        worker.wait();
        // Read after wait(), so it holds the worker's final count.
        found = worker.foundCount();
    }

    // With BothDimensions set, a picture is Large only if both sides reach the minimum, inclusive;
    // with 800*600, 800*600 is Large but 1024*100 is Small.
    static TDisplayRules LargeFrom(int width, int height) {
        TDisplayRules rules;
        rules.MinWidth = width;
        rules.MinHeight = height;
        rules.BothDimensions = true;
        return rules;
    }

    ImageTree tree;
    SeekwellHarness h;
    int found = -1;
};

TEST_F(SeekwellSearch, FindsNamePartsWithTheirCellsAndEndsWithOneCompletion) {
    tree.image("sunset.jpg", 1024, 768);
    tree.image("pics/Sun.bmp", 40, 30);
    // A file literally named s*.jpg, next to sx.jpg, shows whether the asterisk is taken
    // literally.
    tree.image("s*.jpg", 8, 8);
    tree.image("sx.jpg", 8, 8);
    // The text file contains the name part but is not listed.
    tree.text("sun-notes.txt", "not an image");
    TSearchFlags flags = DiskFlags(tree.root());
    flags.FileNamePart = "SUN";
    search(flags);
    EXPECT_EQ(AsSet(h.captions()), (std::set<std::string>{"sunset.jpg", "Sun.bmp"}));
    EXPECT_EQ(found, 2);
    EXPECT_EQ(h.controls.foundText, "2 found");
    EXPECT_FALSE(h.controls.progressVisible);
    EXPECT_EQ(h.completions, std::vector<SeekwellWorker>{SeekwellWorker::Search});
    for (std::size_t i = 0; i < h.results.count(); ++i) {
        const LibraryEntry row = h.results.entryAt(i);
        if (row.caption == "sunset.jpg") {
            EXPECT_EQ(row.cells[kCellDimensions], "1024*768");
            EXPECT_EQ(row.cells[kCellGrouping], "Large");
            EXPECT_EQ(row.cells[kCellColors], "Truecolor");
            EXPECT_EQ(row.cells[kCellPath], tree.root());
            // Large under the 800*600 rules; the 40*30 bitmap below is Small.
            EXPECT_EQ(row.icon, 4);
        } else {
            EXPECT_EQ(row.cells[kCellDimensions], "40*30");
            EXPECT_EQ(row.cells[kCellGrouping], "Small");
            EXPECT_EQ(row.cells[kCellPath], tree.root() + "pics/");
            EXPECT_EQ(row.icon, 2);
        }
    }

    flags.FileNamePart = "s*.jpg";
    search(flags);
    EXPECT_EQ(h.captions(), std::vector<std::string>{"s*.jpg"});
}

TEST_F(SeekwellSearch, FolderRulesForRecycledHiddenAndSubFolders) {
    tree.image("top.jpg", 8, 8);
    // These folders are never entered, whatever the flags; recycled2 only resembles them and is
    // searched.
    tree.image("Recycled/a.jpg", 8, 8);
    tree.image("RECYCLER/b.jpg", 8, 8);
    tree.image("system volume information/c.jpg", 8, 8);
    tree.image(".Trash-1000/files/d.jpg", 8, 8);
    tree.image("recycled2/e.jpg", 8, 8);
    // A folder whose name starts with a dot is hidden, but a dot file in a searched folder is
    // listed even when hidden folders are skipped.
    tree.image(".hidden/f.jpg", 8, 8);
    tree.image(".visible-file.jpg", 8, 8);
    tree.image("deep/er/g.bmp", 8, 8);

    struct Case {
        bool subFolders;
        bool hiddenFolders;
        std::set<std::string> names;
    } const cases[] = {
        {true, true, {"top.jpg", "e.jpg", "f.jpg", ".visible-file.jpg", "g.bmp"}},
        {true, false, {"top.jpg", "e.jpg", ".visible-file.jpg", "g.bmp"}},
        {false, true, {"top.jpg", ".visible-file.jpg"}},
    };
    // With SubFolders off only the top folder's two files remain, even though hidden folders are
    // allowed.
    for (const Case& c : cases) {
        TSearchFlags flags = DiskFlags(tree.root());
        flags.SubFolders = c.subFolders;
        flags.HiddenFolders = c.hiddenFolders;
        search(flags);
        EXPECT_EQ(AsSet(h.captions()), c.names) << c.subFolders << c.hiddenFolders;
    }
}

TEST_F(SeekwellSearch, LinksToFoldersAreNotFollowedAndPipesAreNotOpened) {
    tree.image("real/a.jpg", 8, 8);
    tree.image("real/inner/b.jpg", 8, 8);
    // Both folder links would make the scan loop if followed: loop points back to real, and up
    // points to the root.
    std::filesystem::create_directory_symlink(tree.root() + "real",
                                              tree.root() + "real/inner/loop");
    std::filesystem::create_directory_symlink(tree.root(), tree.root() + "real/up");
    // A link to a file is listed under its own name and read like the file it points at.
    std::filesystem::create_symlink(tree.root() + "real/a.jpg", tree.root() + "link-to-a.jpg");
    // A named pipe with a picture extension: opening it for reading would block with no writer, so
    // it must be listed without being opened, as unreadable.
    ASSERT_EQ(::mkfifo((tree.root() + "pipe.jpg").c_str(), 0600), 0);

    search(DiskFlags(tree.root()));
    EXPECT_EQ(AsSet(h.captions()),
              (std::set<std::string>{"a.jpg", "b.jpg", "link-to-a.jpg", "pipe.jpg"}));
    for (std::size_t i = 0; i < h.results.count(); ++i) {
        const LibraryEntry row = h.results.entryAt(i);
        EXPECT_EQ(row.icon, row.caption == "pipe.jpg" ? 0 : 4) << row.caption;
    }
    EXPECT_EQ(h.completions.size(), 1u);
}

TEST_F(SeekwellSearch, CorruptFileUnderEachValidityFilter) {
    tree.image("good.jpg", 64, 48);
    // A file with a .jpg name whose content cannot be read as a picture.
    const std::string broken = tree.text("broken.jpg", "\xFF\xD8 this is no JPEG");
    // Put in the library so that its result row gets an odd icon.
    h.library.push_back(LibraryRow(broken, "Auto"));

    struct Case {
        std::uint8_t validity;
        std::set<std::string> names;
    } const cases[] = {
        {kValidityAll, {"good.jpg", "broken.jpg"}},
        {kValidOnly, {"good.jpg"}},
        {kInvalidOnly, {"broken.jpg"}},
    };
    for (const Case& c : cases) {
        TSearchFlags flags = DiskFlags(tree.root());
        flags.ValidityFilter = c.validity;
        search(flags);
        EXPECT_EQ(AsSet(h.captions()), c.names) << int{c.validity};
    }
    // The loop ends with the invalid-only search, so row 0 is broken.jpg.
    const LibraryEntry row = h.results.entryAt(0);
    EXPECT_EQ(row.cells[kCellDimensions], "0*0");
    EXPECT_EQ(row.cells[kCellGrouping], "N/A");
    EXPECT_EQ(row.cells[kCellColors], "Unknown");
    EXPECT_EQ(row.icon, 1) << "invalid, and in the library";
}

TEST_F(SeekwellSearch, FormatDimensionAndGroupingFilters) {
    tree.image("a.jpg", 1024, 768);
    tree.image("b.bmp", 1024, 100);
    tree.image("c.jpg", 640, 480);
    tree.image("d.bmp", 800, 600);
    tree.text("e.jpg", "corrupt");

    // Under the 800*600 rules a and d are Large and b and c Small; the corrupt e.jpg counts as a
    // JPEG by name, passes height at most 480 with its 0*0 size, but fails the width tests and
    // both groupings.
    struct Case {
        const char* what;
        std::uint8_t format, widthTest, heightTest, grouping;
        int width, height;
        std::set<std::string> names;
    } const cases[] = {
        {"bitmaps",
         kFormatBitmap,
         kIgnoreSize,
         kIgnoreSize,
         kGroupingAll,
         0,
         0,
         {"b.bmp", "d.bmp"}},
        {"jpegs",
         kFormatJpeg,
         kIgnoreSize,
         kIgnoreSize,
         kGroupingAll,
         0,
         0,
         {"a.jpg", "c.jpg", "e.jpg"}},
        {"width exactly 1024",
         kFormatAll,
         kExactly,
         kIgnoreSize,
         kGroupingAll,
         1024,
         0,
         {"a.jpg", "b.bmp"}},
        {"width at least 800",
         kFormatAll,
         kAtLeast,
         kIgnoreSize,
         kGroupingAll,
         800,
         0,
         {"a.jpg", "b.bmp", "d.bmp"}},
        {"height at most 480",
         kFormatAll,
         kIgnoreSize,
         kAtMost,
         kGroupingAll,
         0,
         480,
         {"b.bmp", "c.jpg", "e.jpg"}},
        {"both", kFormatAll, kAtLeast, kAtLeast, kGroupingAll, 800, 600, {"a.jpg", "d.bmp"}},
        {"large", kFormatAll, kIgnoreSize, kIgnoreSize, kLargeOnly, 0, 0, {"a.jpg", "d.bmp"}},
        {"small", kFormatAll, kIgnoreSize, kIgnoreSize, kSmallOnly, 0, 0, {"b.bmp", "c.jpg"}},
    };
    for (const Case& c : cases) {
        TSearchFlags flags = DiskFlags(tree.root());
        flags.FormatFilter = c.format;
        flags.WidthTest = c.widthTest;
        flags.HeightTest = c.heightTest;
        flags.GroupingFilter = c.grouping;
        flags.WidthValue = c.width;
        flags.HeightValue = c.height;
        search(flags);
        EXPECT_EQ(AsSet(h.captions()), c.names) << c.what;
        // For each filter, the found count must equal the number of listed rows.
        EXPECT_EQ(found, static_cast<int>(c.names.size())) << c.what;
    }
}

TEST_F(SeekwellSearch, LibraryScanMatchesInscriptionAndDisplayAndReadsTheFilesAgain) {
    const std::string a = tree.image("a.jpg", 320, 200);
    const std::string b = tree.image("b.bmp", 16, 16);
    const std::string c = tree.image("c.jpg", 16, 16);
    const std::string gone = tree.root() + "deleted.jpg";
    // b's Inscription holds "auto" inside "autograph" and the missing file's is AUTO, so the part
    // "Auto" matches three rows but not "Hello".
    h.library = {LibraryRow(a, "Auto"), LibraryRow(b, "(Append) autograph", "Tiled"),
                 LibraryRow(c, "Hello"), LibraryRow(gone, "AUTO")};

    // "Any" in either case turns the display filter off, and display names compare without case,
    // so TILED finds Tiled; lists are compared in order because a library scan keeps library
    // order.
    struct Case {
        const char* inscription;
        const char* display;
        std::vector<std::string> names;
    } const cases[] = {
        {"Auto", "Any", {"a.jpg", "b.bmp", "deleted.jpg"}},
        {"(append)", "any", {"b.bmp"}},
        {"", "TILED", {"b.bmp"}},
        {"", "Auto", {"a.jpg", "c.jpg", "deleted.jpg"}},
    };
    for (const Case& cs : cases) {
        TSearchFlags flags;
        flags.SearchDisks = false;
        flags.InscriptionPart = cs.inscription;
        flags.DisplayFilter = cs.display;
        search(flags);
        EXPECT_EQ(h.captions(), cs.names) << cs.inscription << "/" << cs.display;
        // Each row from the library gets an odd icon, even the file that no longer exists.
        for (std::size_t i = 0; i < h.results.count(); ++i)
            EXPECT_EQ(h.results.entryAt(i).icon % 2, 1) << "every library file is in the library";
    }
    // The last case lists a, c and deleted.jpg, so index 2 is the missing file: icon 1 and size
    // 0*0, while a.jpg shows 320*200 read from disk.
    const LibraryEntry deleted = h.results.entryAt(2);
    EXPECT_EQ(deleted.icon, 1);
    EXPECT_EQ(deleted.cells[kCellDimensions], "0*0");
    EXPECT_EQ(h.results.entryAt(0).cells[kCellDimensions], "320*200");
}

// The rows as the worker appends them, one by one, as the papyra tool takes them.
class AppendedRows : public ResultRows {
  public:
    // The rows live in a plain vector; entryAt and replaceAt go through at(), so a bad index
    // throws.
    std::size_t count() const override { return rows.size(); }
    LibraryEntry entryAt(std::size_t index) const override { return rows.at(index); }
    void replaceAt(std::size_t index, const LibraryEntry& entry) override {
        rows.at(index) = entry;
    }
    void append(const LibraryEntry& entry) override { rows.push_back(entry); }
    bool isSelected(std::size_t) const override { return false; }
    std::vector<LibraryEntry> rows;
};

// 5,000 found files reach the result list in a few insertions at its end,
// the rows and their order the same as appended one by one, the count right.
TEST_F(SeekwellSearch, ResultListTakesTheRowsInBatchesInTheirOrder) {
    // 5000 unreadable files in seven folders with both extensions; under the default filters each
    // one becomes a result.
    constexpr int kFiles = 5000;
    for (int i = 0; i < kFiles; ++i)
        tree.text(
            "d" + std::to_string(i % 7) + "/p" + std::to_string(i) + (i % 3 ? ".bmp" : ".jpg"),
            "not a picture");
    const TSearchFlags flags = DiskFlags(tree.root());

    AppendedRows oneByOne;
    {
        SeekwellLinks links = h.links();
        // The same links with the reference list in place of the model and no library-changed
        // callback, so this first run records the rows one at a time.
        SeekwellLinks plain{links.ui, links.library, oneByOne, links.controls, links.done, nullptr};
        // The two runs use different display rules, but with no readable file the rows still come
        // out the same.
        TThreadSearch worker(flags, {}, plain);
        h.waitForDone();
        worker.wait();
    }
    ASSERT_EQ(oneByOne.rows.size(), static_cast<std::size_t>(kFiles));

    std::vector<std::pair<int, int>> insertions;
    int shownRows = 0;
    // Each insertion must start at the current end; shownRows then follows the model, so the next
    // insertion is checked against the new end.
    QObject::connect(&h.results, &QAbstractItemModel::rowsInserted, &h.results,
                     [&](const QModelIndex&, int first, int last) {
                         EXPECT_EQ(first, shownRows) << "rows are inserted at the end";
                         insertions.emplace_back(first, last);
                         shownRows = h.results.rowCount();
                     });
    search(flags);
    EXPECT_EQ(found, kFiles);
    EXPECT_EQ(h.controls.foundText, std::to_string(kFiles) + " found");
    ASSERT_EQ(h.results.rowCount(), kFiles);
    EXPECT_EQ(shownRows, kFiles);
    // At most 100 insertions for 5000 rows, so batches average at least 50 rows.
    EXPECT_LE(insertions.size(), static_cast<std::size_t>(kFiles / 50))
        << "one insertion per batch, not per row";
    // Equal caption, cells and icon at every index show that batching keeps the appended order.
    for (std::size_t i = 0; i < oneByOne.rows.size(); ++i) {
        const LibraryEntry row = h.results.entryAt(i);
        ASSERT_EQ(row.caption, oneByOne.rows[i].caption) << i;
        ASSERT_EQ(row.cells, oneByOne.rows[i].cells) << i;
        ASSERT_EQ(row.icon, oneByOne.rows[i].icon) << i;
    }
}

// A library scan reads the rows a block at a time and lists the matches in
// library order, in a few insertions (files that are gone are found invalid).
TEST_F(SeekwellSearch, LibraryScanOfManyRowsKeepsItsOrderInFewInsertions) {
    constexpr int kRows = 1500;
    // Names count down from gone1500 to gone1, an order that no sort by name would produce.
    for (int i = 0; i < kRows; ++i)
        h.library.push_back(
            LibraryRow(tree.root() + "gone" + std::to_string(kRows - i) + ".jpg", "Auto"));
    int insertions = 0;
    QObject::connect(&h.results, &QAbstractItemModel::rowsInserted, &h.results,
                     [&] { ++insertions; });
    TSearchFlags flags;
    flags.SearchDisks = false;
    flags.InscriptionPart = "";
    flags.DisplayFilter = "Any";
    search(flags);
    ASSERT_EQ(found, kRows);
    ASSERT_EQ(h.results.rowCount(), kRows);
    for (int i = 0; i < kRows; ++i)
        ASSERT_EQ(h.results.entryAt(static_cast<std::size_t>(i)).caption,
                  "gone" + std::to_string(kRows - i) + ".jpg");
    // 1500 rows must arrive in at most 30 insertions.
    EXPECT_LE(insertions, kRows / 50);
}

TEST_F(SeekwellSearch, MissingFolderEndsAtOnceWithZeroFound) {
    // The start folder does not exist; the search must still report "0 found" and send one
    // completion.
    search(DiskFlags(tree.root() + "no-such-folder"));
    EXPECT_EQ(h.results.count(), 0u);
    EXPECT_EQ(h.controls.foundText, "0 found");
    EXPECT_EQ(h.completions, std::vector<SeekwellWorker>{SeekwellWorker::Search});
}

TEST_F(SeekwellSearch, StopDuringADeepScanKeepsTheRowsAndCompletesOnce) {
    // Rows reach the window in growing batches, so the tree is large enough
    // that the scan cannot end before the stop request arrives.
    constexpr int kLevels = 40;
    constexpr int kFilesPerLevel = 40;
    std::string path;
    // Each level nests inside the one before, 40 deep with 40 unreadable files each, 1600 rows in
    // all.
    for (int level = 0; level < kLevels; ++level) {
        path += "level" + std::to_string(level) + "/";
        for (int i = 0; i < kFilesPerLevel; ++i)
            tree.text(path + "f" + std::to_string(i) + ".bmp", "bad");
    }
    TThreadSearch worker(DiskFlags(tree.root()), {}, h.links());
    // Copied before stopping so the flag can still be set after the worker has finished.
    const StopFlag stop = worker.stopFlag();
    while (h.results.count() < 5) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    // The stop is requested once at least five rows are shown.
    worker.requestStop();
    h.waitForDone();
    worker.wait();
    const std::size_t rows = h.results.count();
    EXPECT_LT(rows, static_cast<std::size_t>(kLevels * kFilesPerLevel))
        << "the stop request ended the scan early";
    // Every row counted as found has reached the model, and the status text agrees.
    EXPECT_EQ(worker.foundCount(), static_cast<int>(rows));
    EXPECT_EQ(h.controls.foundText, std::to_string(rows) + " found");
    EXPECT_EQ(h.completions, std::vector<SeekwellWorker>{SeekwellWorker::Search});
    stop->store(true);  // a late request after the end does no harm
}

}  // namespace
}  // namespace papyra::test
