/*
 * Checks how library entries are sorted. SortEntries orders a vector by one key column,
 * CompareEntries gives the sign of a single comparison, CompareSortText compares text with only
 * ASCII letters folded, and SortRows reorders a LibraryRows list through its basic operations.
 * Each check starts from its own copy of kRows, so no test sees another's order. In the expected
 * orders, equal entries always keep their input order, key 7 gives the input reversed, and key 8
 * compares any pair as equal.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/EntrySort.h"

using namespace papyra;

namespace {

// Rows named by caption; the other columns come from the table of the test.
LibraryEntry Row(const std::string& caption, int icon, const std::string& dims,
                 const std::string& grouping, const std::string& colors,
                 const std::string& inscription = "", const std::string& display = "",
                 const std::string& path = "") {
    // The six cells line up with keys 1 to 6 in EachKeyStable: key 1 reads the dimension cell and
    // key 6 the path cell.
    LibraryEntry e;
    e.caption = caption;
    e.icon = icon;
    e.cells = {dims, grouping, colors, inscription, display, path};
    return e;
}

// Joins captions with single spaces and no leading space; an empty list gives "".
std::string Captions(const std::vector<LibraryEntry>& entries) {
    std::string out;
    for (const LibraryEntry& e : entries) out += (out.empty() ? "" : " ") + e.caption;
    return out;
}

// A list that only offers the basic operations, so sorting goes through the
// default reorder.
class CountingRows : public LibraryRows {
  public:
    // `replaced` counts replaceAt calls, so a test can see how SortRows wrote the list back; at()
    // makes a bad index throw.
    std::vector<LibraryEntry> entries;
    int replaced = 0;
    std::size_t count() const override { return entries.size(); }
    LibraryEntry entryAt(std::size_t i) const override { return entries.at(i); }
    void replaceAt(std::size_t i, const LibraryEntry& e) override {
        entries.at(i) = e;
        ++replaced;
    }
    void append(const LibraryEntry& e) override { entries.push_back(e); }
};

// The table is built so that pairs compare equal after folding ("ABC.jpg"/"abc.jpg",
// "zeta"/"Zeta", "/a/"/"/A/"), and "0*0" and "junk" test dimension cells that are zero or cannot
// be parsed.
const std::vector<LibraryEntry> kRows = {
    Row("c.jpg", 2, "1024*1024", "Large", "Truecolor", "Auto", "Tiled", "/b/"),
    Row("ABC.jpg", 2, "800*600", "Large", "256 colors", "(Append) x", "Auto", "/a/"),
    Row("b.bmp", 1, "0*0", "N/A", "Unknown", "Auto", "Centered", "/c/"),
    Row("abc.jpg", 2, "1024*768", "Large", "Highcolor", "", "Stretched", "/A/"),
    Row("_x.bmp", 1, "300*200", "Small", "16 colors", "zeta", "Auto", "/b/"),
    Row("d.gif", 0, "junk", "Small", "2 colors", "Zeta", "", "/a/"),
};

}  // namespace

// From the expected orders: key -1 sorts by icon (0, 1, 1, 2, 2, 2); key 2 puts "N/A" before
// "Small" before "Large"; key 3 goes Unknown, 2, 16, 256 colors, Highcolor, Truecolor; key 7 is
// kRows read backwards.
TEST(EntrySort, EachKeyStable) {
    struct Case {
        int key;
        const char* order;
    } cases[] = {
        {-1, "d.gif b.bmp _x.bmp c.jpg ABC.jpg abc.jpg"},
        // a-z fold to A-Z: "_" (0x5F) sorts after letters; ABC/abc equal, order kept.
        {0, "ABC.jpg abc.jpg b.bmp c.jpg d.gif _x.bmp"},
        // Width, then height; "0*0" and unparsable cells count as 0, 0.
        {1, "b.bmp d.gif _x.bmp ABC.jpg abc.jpg c.jpg"},
        {2, "b.bmp _x.bmp d.gif c.jpg ABC.jpg abc.jpg"},
        {3, "b.bmp d.gif _x.bmp ABC.jpg abc.jpg c.jpg"},
        {4, "abc.jpg ABC.jpg c.jpg b.bmp _x.bmp d.gif"},
        {5, "d.gif ABC.jpg _x.bmp b.bmp abc.jpg c.jpg"},
        {6, "ABC.jpg abc.jpg d.gif c.jpg _x.bmp b.bmp"},
        {7, "d.gif _x.bmp abc.jpg b.bmp ABC.jpg c.jpg"},
    };
    // A fresh copy for each key, so every order is measured from the same input.
    for (const Case& c : cases) {
        std::vector<LibraryEntry> entries = kRows;
        SortEntries(entries, c.key);
        EXPECT_EQ(Captions(entries), c.order) << "key " << c.key;
    }
}

// Key 7 gives a positive sign in both directions, which matches its reversing of the list rather
// than a real ordering; key 8 gives 0 for entries that differ.
TEST(EntrySort, CompareEntriesSigns) {
    const LibraryEntry& big = kRows[0];
    const LibraryEntry& mid = kRows[3];
    EXPECT_LT(CompareEntries(mid, big, 1), 0);
    EXPECT_GT(CompareEntries(big, mid, 1), 0);
    EXPECT_EQ(CompareEntries(kRows[1], kRows[3], 0), 0);
    EXPECT_GT(CompareEntries(big, mid, 7), 0);
    EXPECT_GT(CompareEntries(mid, big, 7), 0);
    EXPECT_EQ(CompareEntries(big, mid, 8), 0);
    // Extreme widths compare without overflow.
    const LibraryEntry wide = Row("w", 0, "2147483647*1", "", "");
    const LibraryEntry narrow = Row("n", 0, "-2147483648*1", "", "");
    EXPECT_GT(CompareEntries(wide, narrow, 1), 0);
    EXPECT_LT(CompareEntries(narrow, wide, 1), 0);
}

// A shorter text that is a prefix of a longer one sorts first ("ab" before "abc").
TEST(EntrySort, SortTextFoldsOnlyAsciiLetters) {
    EXPECT_LT(CompareSortText("a", "B"), 0);
    EXPECT_EQ(CompareSortText("Photo", "pHOTO"), 0);
    EXPECT_LT(CompareSortText("ab", "abc"), 0);
    EXPECT_GT(CompareSortText("_", "z"), 0);
    EXPECT_GT(CompareSortText("\xC3\xA9", "z"), 0);         // bytes above 0x7F after ASCII
    EXPECT_NE(CompareSortText("\xC3\xA9", "\xC3\x89"), 0);  // é and É are not folded
}

// Two reversals bring back kRows exactly, and a second sort by key 6 changes nothing, because
// equal entries keep their order.
TEST(EntrySort, ReverseTwiceAndRepeatedSortsAreStable) {
    std::vector<LibraryEntry> entries = kRows;
    SortEntries(entries, 7);
    SortEntries(entries, 7);
    EXPECT_EQ(entries, kRows);
    SortEntries(entries, 6);
    const auto once = entries;
    SortEntries(entries, 6);
    EXPECT_EQ(entries, once);
}

// SortRows writes the sorted result back with one replaceAt per entry (six for kRows); an empty
// list makes no calls and gains no entries.
TEST(EntrySort, SortRowsThroughTheDefaultReorder) {
    CountingRows rows;
    rows.entries = kRows;
    SortRows(rows, -1);
    EXPECT_EQ(Captions(rows.entries), "d.gif b.bmp _x.bmp c.jpg ABC.jpg abc.jpg");
    EXPECT_EQ(rows.replaced, static_cast<int>(kRows.size()));
    CountingRows empty;
    SortRows(empty, 0);
    EXPECT_EQ(empty.entries.size(), 0u);
}
