// Row operations of the lists behind the library's views: removing a set of
// rows, inserting at a place, batches, the keyed sort and the paced event loop.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "common/EntrySort.h"
#include "common/EventSlices.h"
#include "common/LibraryFile.h"
#include "common/LibraryRows.h"
#include "platform/Error.h"

using namespace papyra;

namespace {

LibraryEntry Named(const std::string& caption) {
    LibraryEntry entry;
    entry.caption = caption;
    entry.cells[kCellPath] = "/p/";
    return entry;
}

std::vector<LibraryEntry> NamedRows(const std::string& captions) {
    std::vector<LibraryEntry> rows;
    for (const char c : captions) rows.push_back(Named(std::string(1, c)));
    return rows;
}

std::string Captions(const std::vector<LibraryEntry>& rows) {
    std::string out;
    for (const LibraryEntry& row : rows) out += row.caption;
    return out;
}

// A list with only the basic operations, so the defaults of LibraryRows run;
// it notes its batches and appends as a view would see them.
class PlainRows : public LibraryRows {
  public:
    std::vector<LibraryEntry> entries;
    std::string events;
    std::size_t count() const override { return entries.size(); }
    LibraryEntry entryAt(std::size_t i) const override { return entries.at(i); }
    void replaceAt(std::size_t i, const LibraryEntry& e) override { entries.at(i) = e; }
    void append(const LibraryEntry& e) override {
        entries.push_back(e);
        events += "+";
    }
    void beginBatch() override { events += "["; }
    void endBatch() override { events += "]"; }
};

}  // namespace

TEST(LibraryRows, RemovingASortedSetOfRows) {
    struct Case {
        std::vector<std::size_t> rows;
        const char* left;
    };
    const Case cases[] = {
        {{}, "abcdef"},     {{0}, "bcdef"},   {{5}, "abcde"},
        {{1, 2, 4}, "adf"}, {{0, 5}, "bcde"}, {{0, 1, 2, 3, 4, 5}, ""},
    };
    for (const Case& c : cases) {
        std::vector<LibraryEntry> entries = NamedRows("abcdef");
        VectorLibraryRows(entries).removeRowSet(c.rows);
        EXPECT_EQ(Captions(entries), c.left) << c.left;
    }
    // Unsorted, repeated or past the end: refused, nothing removed.
    for (const std::vector<std::size_t>& bad :
         {std::vector<std::size_t>{2, 1}, {1, 1}, {6}, {0, 9}}) {
        std::vector<LibraryEntry> entries = NamedRows("abcdef");
        EXPECT_THROW(VectorLibraryRows(entries).removeRowSet(bad), PapyraError);
        EXPECT_EQ(Captions(entries), "abcdef");
    }
    PlainRows plain;
    plain.entries = NamedRows("abc");
    EXPECT_THROW(plain.removeRowSet({1}), PapyraError);  // a list that cannot shrink says so
    EXPECT_EQ(Captions(plain.entries), "abc");
}

TEST(LibraryRows, InsertingAtAPlaceKeepsTheOrderOfTheNewRows) {
    struct Case {
        std::size_t position;
        const char* result;
    };
    for (const Case& c : {Case{0, "XYabcd"}, Case{2, "abXYcd"}, Case{4, "abcdXY"}}) {
        std::vector<LibraryEntry> entries = NamedRows("abcd");
        VectorLibraryRows(entries).insertAt(c.position, NamedRows("XY"));
        EXPECT_EQ(Captions(entries), c.result);

        // The default (append, then one reorder) agrees, inside one batch.
        PlainRows plain;
        plain.entries = NamedRows("abcd");
        plain.insertAt(c.position, NamedRows("XY"));
        EXPECT_EQ(Captions(plain.entries), c.result);
        EXPECT_EQ(plain.events, "[++]");
    }
    std::vector<LibraryEntry> entries = NamedRows("ab");
    EXPECT_THROW(VectorLibraryRows(entries).insertAt(3, NamedRows("X")), PapyraError);
    PlainRows plain;
    plain.entries = NamedRows("ab");
    EXPECT_THROW(plain.insertAt(3, NamedRows("X")), PapyraError);
    EXPECT_EQ(Captions(entries) + Captions(plain.entries), "abab");
}

TEST(LibraryRows, ABatchEndsAlsoWhenItsWorkFails) {
    PlainRows rows;
    TSettingsData settings;
    DefaultSettings(settings);
    std::string text;
    for (int i = 0; i < 3; ++i)
        text += "#FN#/p/" + std::to_string(i) + ".jpg#FN##DM#1*1#DM##CL##CL##IN##IN##DP##DP#\r\n";
    MergeLibraryText(text, settings.Display, rows);
    EXPECT_EQ(rows.events, "[+++]");  // a load is one batch

    PlainRows failing;
    BusyHooks hooks;
    int lines = 0;
    hooks.advance = [&] {
        if (++lines == 2) throw PapyraError("stop");
    };
    EXPECT_THROW(MergeLibraryText(text, settings.Display, failing, hooks), PapyraError);
    EXPECT_EQ(failing.events, "[++]");  // stopped after the second line, the batch closed
}

TEST(EventSlices, RunsTheEventsOncePerSliceOfTime) {
    EventSlices::Clock::time_point now{};
    std::string runs;
    int poll = 0;
    EventSlices slices([&] { runs += std::to_string(poll) + " "; }, std::chrono::milliseconds(20),
                       [&] { return now; });
    for (poll = 0; poll < 12; ++poll) {
        slices.poll();
        now += std::chrono::milliseconds(7);
    }
    EXPECT_EQ(runs, "0 3 6 9 ");  // the first poll, then each after 20 ms (21 ms here)

    // A new loop starts with its events at once.
    runs.clear();
    slices.restart();
    for (poll = 0; poll < 4; ++poll) {
        slices.poll();
        now += std::chrono::milliseconds(7);
    }
    EXPECT_EQ(runs, "0 3 ");

    // Events that take longer than a slice do not make every step run them.
    runs.clear();
    EventSlices slow(
        [&] {
            runs += std::to_string(poll) + " ";
            now += std::chrono::milliseconds(50);
        },
        std::chrono::milliseconds(20), [&] { return now; });
    for (poll = 0; poll < 6; ++poll) {
        slow.poll();
        now += std::chrono::milliseconds(7);
    }
    EXPECT_EQ(runs, "0 3 ");
}

// The keyed sort answers as the one row comparison does, for every key, on
// rows with folded letters, bytes above 127, NUL bytes, prefixes, ties, long
// shared beginnings and bad numbers.
TEST(EntrySortKeys, OrderEqualsAStableSortByCompareEntries) {
    std::mt19937 random(7);
    const std::vector<std::string> texts = {
        "",        "a",   "A",        "ab",        "aB",
        "b",       "_x",  "\xC3\xA9", "\xC3",      std::string("a\0", 2),
        "z9",      "Z10", "Auto",     "abcdefgh1", "ABCDEFGH0",
        "abcdefgh"};
    const std::vector<std::string> sizes = {"0*0",  "800*600", "800*601",  "79*5",
                                            "junk", "-3*2",    "1024*768", "*5"};
    const std::vector<std::string> groups = {"Large", "Small", "N/A", "x"};
    const std::vector<std::string> colours = {"Unknown",   "2 colors",  "16 colors", "256 colors",
                                              "Highcolor", "Truecolor", "odd"};
    auto pick = [&](const std::vector<std::string>& from) {
        return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(random)];
    };
    // Without and with a beginning that every text shares.
    for (const std::string shared : {"", "/home/user/Pictures/"}) {
        std::vector<LibraryEntry> rows(400);
        for (LibraryEntry& row : rows) {
            row.caption = shared + pick(texts) + pick(texts);
            row.cells = {pick(sizes),          pick(groups),         pick(colours),
                         shared + pick(texts), shared + pick(texts), shared + pick(texts)};
            row.icon = std::uniform_int_distribution<int>(0, 2)(random);
        }
        for (int key = -1; key <= 9; ++key) {
            std::vector<std::size_t> expected(rows.size());
            std::iota(expected.begin(), expected.end(), std::size_t{0});
            if (key == kSortKeyReverse) {
                std::reverse(expected.begin(), expected.end());
            } else {
                std::stable_sort(expected.begin(), expected.end(),
                                 [&](std::size_t x, std::size_t y) {
                                     return CompareEntries(rows[x], rows[y], key) < 0;
                                 });
            }
            EXPECT_EQ(SortOrder(rows, key), expected) << "key " << key << " shared " << shared;

            std::vector<LibraryEntry> sorted;
            for (const std::size_t i : expected) sorted.push_back(rows[i]);
            PlainRows plain;  // through entryAt and the default reorder
            plain.entries = rows;
            SortRows(plain, key);
            EXPECT_TRUE(plain.entries == sorted) << "key " << key << " shared " << shared;
        }
    }
}
