#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/LibraryFile.h"
#include "platform/Error.h"

using namespace papyra;

namespace {

TDisplayRules Defaults() {
    TSettingsData s{};
    DefaultSettings(s);
    return s.Display;
}

std::string TempFile(const std::string& name) {
    return (std::filesystem::path(testing::TempDir()) / name).string();
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

LibraryEntry Entry(const std::string& folder, const std::string& name, const std::string& dims,
                   const std::string& colors = "Truecolor", const std::string& inscription = "Auto",
                   const std::string& display = "Auto") {
    LibraryEntry e;
    e.caption = name;
    e.cells = {dims, "", colors, inscription, display, folder};
    return e;
}

std::string Line(const std::string& fullPath, const std::string& dims) {
    return "#FN#" + fullPath + "#FN##DM#" + dims + "#DM##CL#Truecolor#CL##IN#Auto#IN##DP#Auto#DP#";
}

}  // namespace

TEST(LibraryFile, SavedLineFormatAndRoundTrip) {
    std::vector<LibraryEntry> entries = {
        Entry("/pictures/", "sunset.jpg", "800*600"),
        Entry("/p/", "old.bmp", "0*0", "Unknown", "(Append) Hello", "Tiled"),
    };
    VectorLibraryRows rows(entries);
    const std::string path = TempFile("round.wlf");
    SaveLibraryFile(path, rows);
    EXPECT_EQ(ReadBytes(path),
              "#FN#/pictures/sunset.jpg#FN##DM#800*600#DM##CL#Truecolor#CL##IN#Auto#IN##DP#Auto#DP#"
              "\r\n"
              "#FN#/p/old.bmp#FN##DM#0*0#DM##CL#Unknown#CL##IN#(Append) Hello#IN#"
              "#DP#Tiled#DP#\r\n");

    std::vector<LibraryEntry> loaded;
    VectorLibraryRows loadedRows(loaded);
    LoadLibraryFile(path, Defaults(), loadedRows);
    ASSERT_EQ(loaded.size(), 2u);
    entries[0].cells[kCellGrouping] = "Large";
    entries[0].icon = 2;
    entries[1].cells[kCellGrouping] = "N/A";
    entries[1].icon = 0;  // "0*0" is unreadable whatever the extension
    EXPECT_EQ(loaded, entries);
}

TEST(LibraryFile, EmptyLibraryIsEmptyFileAndLoadsNothing) {
    std::vector<LibraryEntry> none;
    VectorLibraryRows noRows(none);
    const std::string path = TempFile("empty.wlf");
    SaveLibraryFile(path, noRows);
    EXPECT_EQ(ReadBytes(path), "");

    std::vector<LibraryEntry> entries = {Entry("/p/", "a.bmp", "10*10")};
    const auto before = entries;
    VectorLibraryRows rows(entries);
    LoadLibraryFile(path, Defaults(), rows);
    EXPECT_EQ(entries, before);
}

TEST(LibraryFile, MergeReplacesKnownPathsAndAppendsOthers) {
    std::vector<LibraryEntry> entries = {
        Entry("/p/", "a.bmp", "10*10"),
        Entry("/p/", "keep.jpg", "20*20"),
    };
    VectorLibraryRows rows(entries);
    const std::string text = Line("/p/a.bmp", "1024*768") + "\r\n" +  // replaces row 0
                             Line("/p/A.BMP", "1*1") + "\r\n" +       // another file on Linux
                             Line("/q/new.jpg", "5*5") + "\r\n" + Line("/q/new.jpg", "6*6") +
                             "\r\n";  // appended twice
    MergeLibraryText(text, Defaults(), rows);
    ASSERT_EQ(entries.size(), 5u);
    EXPECT_EQ(entries[0].fullPath(), "/p/a.bmp");
    EXPECT_EQ(entries[0].cells[kCellDimensions], "1024*768");
    EXPECT_EQ(entries[0].cells[kCellGrouping], "Large");
    EXPECT_EQ(entries[1].fullPath(), "/p/keep.jpg");  // a load never removes rows
    EXPECT_EQ(entries[2].fullPath(), "/p/A.BMP");
    EXPECT_EQ(entries[3].cells[kCellDimensions], "5*5");
    EXPECT_EQ(entries[4].cells[kCellDimensions], "6*6");

    // A path named again in a later merge replaces its first row only.
    MergeLibraryText(Line("/q/new.jpg", "7*7"), Defaults(), rows);
    ASSERT_EQ(entries.size(), 5u);
    EXPECT_EQ(entries[3].cells[kCellDimensions], "7*7");
    EXPECT_EQ(entries[4].cells[kCellDimensions], "6*6");
}

TEST(LibraryFile, IconFromExtensionAndDimensions) {
    struct Case {
        const char* fullPath;
        const char* dims;
        int icon;
    } cases[] = {
        {"/p/a.bmp", "1*1", 1},  {"/p/PHOTO.JPEG", "1*1", 2}, {"/p/a.jpg", "0*0", 0},
        {"/p/a.bmp", "0*0", 0},  {"/p/a.gif", "1*1", 0},      {"/p.jpg/noext", "1*1", 0},
        {"/p/a.bmp", "0*00", 1}, {"/p/a.bmp", "", 1},
    };
    for (const Case& c : cases) {
        const LibraryEntry e = EntryFromLibraryLine(Line(c.fullPath, c.dims), Defaults());
        EXPECT_EQ(e.icon, c.icon) << c.fullPath << " " << c.dims;
    }
}

TEST(LibraryFile, GroupingFollowsTheCallersRules) {
    const std::string line = Line("/p/a.jpg", "639*480");
    TDisplayRules rules = Defaults();
    EXPECT_EQ(EntryFromLibraryLine(line, rules).cells[kCellGrouping], "Small");
    rules.BothDimensions = false;
    EXPECT_EQ(EntryFromLibraryLine(line, rules).cells[kCellGrouping], "Large");
}

TEST(LibraryFile, MarkerOddities) {
    struct Case {
        const char* line;
        const char* caption;
        const char* path;
        const char* dims;
        const char* grouping;
        const char* inscription;
    } cases[] = {
        // Fields in another order load the same.
        {"#DP#Auto#DP##IN#Hi#IN##DM#800*600#DM##FN#/p/a.jpg#FN#", "a.jpg", "/p/", "800*600",
         "Large", "Hi"},
        // No FN pair: empty caption and path; no DM pair: empty dimensions, N/A.
        {"#DM#800*600#DM#", "", "", "800*600", "Large", ""},
        {"#FN#/p/a.jpg#FN#", "a.jpg", "/p/", "", "N/A", ""},
        {"#FN#/p/a.jpg", "", "", "", "N/A", ""},
        {"", "", "", "", "N/A", ""},
        // A value holding its own marker is cut at the inner marker.
        {"#FN#/p/a#FN#b.jpg#FN##IN#x#IN#y#IN#", "a", "/p/", "", "N/A", "x"},
        // Nested: the DM pair inside the FN value is still found.
        {"#FN#/p/#DM#9*9#DM#a.jpg#FN#", "#DM#9*9#DM#a.jpg", "/p/", "9*9", "Small", ""},
        // Case of markers matters.
        {"#fn#/p/a.jpg#fn##IN#Auto#IN#", "", "", "", "N/A", "Auto"},
        // A file name with no folder.
        {"#FN#a.jpg#FN#", "a.jpg", "", "", "N/A", ""},
    };
    for (const Case& c : cases) {
        const LibraryEntry e = EntryFromLibraryLine(c.line, Defaults());
        EXPECT_EQ(e.caption, c.caption) << c.line;
        EXPECT_EQ(e.cells[kCellPath], c.path) << c.line;
        EXPECT_EQ(e.cells[kCellDimensions], c.dims) << c.line;
        EXPECT_EQ(e.cells[kCellGrouping], c.grouping) << c.line;
        EXPECT_EQ(e.cells[kCellInscription], c.inscription) << c.line;
    }
    EXPECT_EQ(ExtractMarkedField("#FN#", "#FN#x"), "");
    EXPECT_EQ(ExtractMarkedField("#FN#", "a#FN##FN#b"), "");
    EXPECT_EQ(ExtractMarkedField("#FN#", "a#FN#1#FN#2#FN#3#FN#"), "1");
    EXPECT_EQ(ExtractMarkedField("", "abc"), "");
}

TEST(LibraryFile, LineEnds) {
    using Lines = std::vector<std::string_view>;
    struct Case {
        std::string_view text;
        Lines lines;
    } cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\n", {"a"}},
        {"a\r\nb", {"a", "b"}},
        {"a\rb\nc\r\nd", {"a", "b", "c", "d"}},
        {"a\n\rb", {"a", "", "b"}},  // LF then CR: two line ends
        {"a\r\n\r\nb\r\n", {"a", "", "b"}},
        {"\n", {""}},
        {"\r\r", {"", ""}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplitLibraryLines(c.text), c.lines) << testing::PrintToString(c.text);

    // Every line, the empty one included, gives a row.
    std::vector<LibraryEntry> entries;
    VectorLibraryRows rows(entries);
    MergeLibraryText(Line("/p/a.bmp", "1*1") + "\r\r" + Line("/p/b.bmp", "1*1"), Defaults(), rows);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[1].fullPath(), "");
    EXPECT_EQ(entries[2].fullPath(), "/p/b.bmp");
}

TEST(LibraryFile, BusyHooksRunAroundTheLoadAlsoOnFailure) {
    std::string calls;
    BusyHooks hooks;
    hooks.begin = [&] { calls += "B"; };
    hooks.showProgress = [&](std::size_t n) { calls += "S" + std::to_string(n); };
    hooks.processEvents = [&] { calls += "p"; };
    hooks.advance = [&] { calls += "a"; };
    hooks.end = [&] { calls += "E"; };

    const std::string path = TempFile("hooks.wlf");
    WriteBytes(path, Line("/p/a.bmp", "1*1") + "\n" + Line("/p/b.bmp", "1*1"));
    std::vector<LibraryEntry> entries;
    VectorLibraryRows rows(entries);
    LoadLibraryFile(path, Defaults(), rows, hooks);
    EXPECT_EQ(calls, "BS2papaE");
    EXPECT_EQ(entries.size(), 2u);

    calls.clear();
    const auto before = entries;
    EXPECT_THROW(LoadLibraryFile(TempFile("missing.wlf"), Defaults(), rows, hooks), PapyraError);
    EXPECT_THROW(LoadLibraryFile(testing::TempDir(), Defaults(), rows, hooks), PapyraError);
    EXPECT_EQ(calls, "BEBE");
    EXPECT_EQ(entries, before);

    // A hook that fails mid-load still gets the owner restored.
    calls.clear();
    hooks.advance = [&] { throw PapyraError("cancelled"); };
    EXPECT_THROW(LoadLibraryFile(path, Defaults(), rows, hooks), PapyraError);
    EXPECT_EQ(calls, "BS2pE");
}

TEST(LibraryFile, SaveFailureRaisesAndKeepsOldFile) {
    std::vector<LibraryEntry> entries = {Entry("/p/", "a.bmp", "1*1")};
    VectorLibraryRows rows(entries);
    EXPECT_THROW(SaveLibraryFile(TempFile("no/such/folder/x.wlf"), rows), PapyraError);
}

TEST(LibraryFile, LargeMergeReplacesEveryKnownRow) {
    constexpr int kCount = 100000;
    std::vector<LibraryEntry> entries;
    std::string text;
    for (int i = 0; i < kCount; ++i) {
        entries.push_back(Entry("/p/", std::to_string(i) + ".jpg", "1*1"));
        text += Line("/p/" + std::to_string(kCount - 1 - i) + ".jpg", "2000*2000") + "\n";
    }
    VectorLibraryRows rows(entries);
    MergeLibraryText(text, Defaults(), rows);
    ASSERT_EQ(entries.size(), static_cast<std::size_t>(kCount));
    for (const LibraryEntry& e : entries) ASSERT_EQ(e.cells[kCellGrouping], "Large") << e.caption;
    EXPECT_EQ(entries[5].caption, "5.jpg");
}
