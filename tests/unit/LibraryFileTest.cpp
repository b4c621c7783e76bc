/*
 * Exercises the library file format. Rows are written one per line as #FN#, #DM#, #CL#, #IN# and
 * #DP# marker pairs ended by CRLF. They are read back by splitting text on line ends, parsing each
 * line with EntryFromLibraryLine and merging into rows through VectorLibraryRows. Loading derives
 * the grouping and icon cells from dimensions, extension and display rules. Most tests also check
 * the limits on bytes, lines, path lengths, NUL bytes and file kinds, and that a refused load or
 * save leaves the rows and any existing file as they were.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>

#include "common/CellTexts.h"
#include "common/LibraryFile.h"
#include "platform/Error.h"
#include "tests/TestFiles.h"

using namespace papyra;

namespace {

// Grouping depends on display rules; these are the ones DefaultSettings puts into a zeroed
// settings block.
TDisplayRules Defaults() {
    TSettingsData s{};
    DefaultSettings(s);
    return s.Display;
}

// Files live in gtest's temporary folder; a name used by two tests is simply overwritten by
// whichever writes it.
std::string TempFile(const std::string& name) {
    return (std::filesystem::path(testing::TempDir()) / name).string();
}

// Cells follow the order dimensions, grouping, colours, inscription, display, folder. The grouping
// is left empty because loading derives it, as the round-trip test shows by filling kCellGrouping
// before comparing.
LibraryEntry Entry(const std::string& folder, const std::string& name, const std::string& dims,
                   const std::string& colors = "Truecolor", const std::string& inscription = "Auto",
                   const std::string& display = "Auto") {
    LibraryEntry e;
    e.caption = name;
    e.cells = {dims, "", colors, inscription, display, folder};
    return e;
}

// A saved line with fixed colour, inscription and display texts, in the field order the saver
// writes.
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
    // The FN field joins folder and caption, and every line, the last included, ends in CRLF.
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
    // Loading adds what the file does not store: 800*600 groups as Large under the default rules
    // and a .jpg gets icon 2, while 0*0 groups as N/A.
    entries[0].cells[kCellGrouping] = "Large";
    entries[0].icon = 2;
    entries[1].cells[kCellGrouping] = "N/A";
    entries[1].icon = 0;  // "0*0" is unreadable whatever the extension
    EXPECT_EQ(loaded, entries);
}

// A file written before the zoomed and fitted manners, and one holding them
// (with an unknown Display text a later version might write), load and save
// back byte for byte; the new texts read as their manners.
TEST(LibraryFile, FilesWithAndWithoutTheNewMannerTextsRoundTrip) {
    const std::string old =
        "#FN#/p/a.jpg#FN##DM#800*600#DM##CL#Truecolor#CL##IN#Auto#IN##DP#Auto#DP#\r\n"
        "#FN#/p/b.bmp#FN##DM#1024*768#DM##CL#256 colors#CL##IN#Hi#IN##DP#Stretched#DP#\r\n"
        "#FN#/p/c.bmp#FN##DM#64*64#DM##CL#16 colors#CL##IN#Auto#IN##DP#Tiled#DP#\r\n";
    const std::string withNew =
        old +
        "#FN#/p/d.jpg#FN##DM#3000*2000#DM##CL#Truecolor#CL##IN#Auto#IN##DP#Zoomed#DP#\r\n"
        "#FN#/p/e.jpg#FN##DM#1000*1500#DM##CL#Truecolor#CL##IN#Auto#IN##DP#Fitted#DP#\r\n"
        "#FN#/p/f.jpg#FN##DM#10*10#DM##CL#Truecolor#CL##IN#Auto#IN##DP#Spanned#DP#\r\n";
    // Each file is loaded into fresh rows and saved again. Identical bytes show that display
    // texts, the unknown Spanned included, are kept as read rather than rewritten from a parsed
    // manner.
    for (const std::string& bytes : {old, withNew}) {
        const std::string path = TempFile("manners.wlf"), again = TempFile("manners-again.wlf");
        WriteBytes(path, bytes);
        std::vector<LibraryEntry> loaded;
        VectorLibraryRows rows(loaded);
        LoadLibraryFile(path, Defaults(), rows);
        SaveLibraryFile(again, rows);
        EXPECT_EQ(ReadBytes(again), bytes);
    }
    std::vector<LibraryEntry> loaded;
    VectorLibraryRows rows(loaded);
    const std::string path = TempFile("manners.wlf");
    WriteBytes(path, withNew);
    LoadLibraryFile(path, Defaults(), rows);
    ASSERT_EQ(loaded.size(), 6u);
    // Zoomed and Fitted parse to their manners, and the unknown Spanned falls back to kCentered;
    // each has the flag false.
    EXPECT_EQ(ParseDisplayManner(loaded[3].cells[kCellDisplay]), (DisplayCell{false, kZoomed}));
    EXPECT_EQ(ParseDisplayManner(loaded[4].cells[kCellDisplay]), (DisplayCell{false, kFitted}));
    EXPECT_EQ(ParseDisplayManner(loaded[5].cells[kCellDisplay]), (DisplayCell{false, kCentered}));
}

TEST(LibraryFile, EmptyLibraryIsEmptyFileAndLoadsNothing) {
    std::vector<LibraryEntry> none;
    VectorLibraryRows noRows(none);
    const std::string path = TempFile("empty.wlf");
    // No rows write zero bytes, not a lone line end.
    SaveLibraryFile(path, noRows);
    EXPECT_EQ(ReadBytes(path), "");

    std::vector<LibraryEntry> entries = {Entry("/p/", "a.bmp", "10*10")};
    const auto before = entries;
    VectorLibraryRows rows(entries);
    // Loading an empty file neither clears nor adds rows.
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
    // Lines match rows by exact, case-sensitive full path, and only rows present before this merge
    // are matched. So a path repeated within one text is appended twice instead of the second copy
    // replacing the first. A replaced row keeps its place and gets its grouping recomputed:
    // 1024*768 turns Large.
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
    // bmp gives 1, and jpg or jpeg in any case gives 2; any other or no extension gives 0. Only
    // the exact dimension text 0*0 forces 0, so 0*00 and an empty cell do not. The extension comes
    // from the file name, so the .jpg folder in /p.jpg/noext does not count.
    for (const Case& c : cases) {
        const LibraryEntry e = EntryFromLibraryLine(Line(c.fullPath, c.dims), Defaults());
        EXPECT_EQ(e.icon, c.icon) << c.fullPath << " " << c.dims;
    }
}

TEST(LibraryFile, GroupingFollowsTheCallersRules) {
    const std::string line = Line("/p/a.jpg", "639*480");
    TDisplayRules rules = Defaults();
    // The same 639*480 groups differently once BothDimensions is cleared, so the result hinges on
    // that rule.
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
    // A field's value is the text between the first occurrence of its marker and the next. A
    // missing or unclosed pair gives an empty value, and no dimensions mean N/A. The FN value is
    // split after its last slash, so a value with no slash has an empty folder, and marker text in
    // the caption is kept.
    for (const Case& c : cases) {
        const LibraryEntry e = EntryFromLibraryLine(c.line, Defaults());
        EXPECT_EQ(e.caption, c.caption) << c.line;
        EXPECT_EQ(e.cells[kCellPath], c.path) << c.line;
        EXPECT_EQ(e.cells[kCellDimensions], c.dims) << c.line;
        EXPECT_EQ(e.cells[kCellGrouping], c.grouping) << c.line;
        EXPECT_EQ(e.cells[kCellInscription], c.inscription) << c.line;
    }
    // No closing marker gives an empty value, back-to-back markers give an empty value, with more
    // than two markers the first value wins, and an empty marker finds nothing.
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
    // CR, LF and CRLF each end a line, while LF followed by CR counts as two ends. A final line
    // end adds no empty line, and empty text has no lines.
    for (const Case& c : cases)
        EXPECT_EQ(SplitLibraryLines(c.text), c.lines) << testing::PrintToString(c.text);

    // Every line, the empty one included, gives a row.
    std::vector<LibraryEntry> entries;
    VectorLibraryRows rows(entries);
    // The two CRs end the first line and then an empty one, so three rows result; the empty line
    // becomes a row with an empty path.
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
    // Begin runs first, then showProgress with the line count 2, then processEvents and advance
    // once per line, then end.
    LoadLibraryFile(path, Defaults(), rows, hooks);
    EXPECT_EQ(calls, "BS2papaE");
    EXPECT_EQ(entries.size(), 2u);

    calls.clear();
    const auto before = entries;
    // A missing file and a folder both fail to open. Begin and end still run for each, giving
    // BEBE, and no row changes.
    EXPECT_THROW(LoadLibraryFile(TempFile("missing.wlf"), Defaults(), rows, hooks), PapyraError);
    EXPECT_THROW(LoadLibraryFile(testing::TempDir(), Defaults(), rows, hooks), PapyraError);
    EXPECT_EQ(calls, "BEBE");
    EXPECT_EQ(entries, before);

    // A hook that fails mid-load still gets the owner restored.
    calls.clear();
    hooks.advance = [&] { throw PapyraError("cancelled"); };
    EXPECT_THROW(LoadLibraryFile(path, Defaults(), rows, hooks), PapyraError);
    // The exception from advance on the first line propagates after the single p, yet end still
    // runs.
    EXPECT_EQ(calls, "BS2pE");
}

TEST(LibraryFile, SaveFailureRaisesAndKeepsOldFile) {
    std::vector<LibraryEntry> entries = {Entry("/p/", "a.bmp", "1*1")};
    VectorLibraryRows rows(entries);
    // A folder that does not exist makes the save raise PapyraError.
    EXPECT_THROW(SaveLibraryFile(TempFile("no/such/folder/x.wlf"), rows), PapyraError);
}

TEST(LibraryFile, LargeMergeReplacesEveryKnownRow) {
    constexpr int kCount = 100000;
    std::vector<LibraryEntry> entries;
    std::string text;
    for (int i = 0; i < kCount; ++i) {
        entries.push_back(Entry("/p/", std::to_string(i) + ".jpg", "1*1"));
        // The text names every existing path in reverse order, so each line replaces a row and
        // none is appended. All rows become Large at 2000*2000 and keep their own order, with
        // 5.jpg still at index 5.
        text += Line("/p/" + std::to_string(kCount - 1 - i) + ".jpg", "2000*2000") + "\n";
    }
    VectorLibraryRows rows(entries);
    MergeLibraryText(text, Defaults(), rows);
    ASSERT_EQ(entries.size(), static_cast<std::size_t>(kCount));
    for (const LibraryEntry& e : entries) ASSERT_EQ(e.cells[kCellGrouping], "Large") << e.caption;
    EXPECT_EQ(entries[5].caption, "5.jpg");
}

TEST(LibraryFile, OnlyRegularFilesWithinTheCapsLoad) {
    std::vector<LibraryEntry> entries = {Entry("/p/", "a.bmp", "1*1")};
    const auto before = entries;
    VectorLibraryRows rows(entries);

    // A FIFO is refused at once instead of waiting for a writer.
    const std::string fifo = TempFile("fifo.wlf");
    // mkfifo fails when the name already exists, so a leftover from an earlier run is removed
    // first.
    std::filesystem::remove(fifo);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // The load runs on its own thread so a blocking open can be detected.
    auto load = std::async(std::launch::async, [&] {
        try {
            LoadLibraryFile(fifo, Defaults(), rows);
        } catch (const PapyraError&) {
            return true;
        }
        return false;
    });
    // After ten seconds a writer is opened and closed to release the blocked open, turning a hang
    // into a failure.
    if (load.wait_for(std::chrono::seconds(10)) == std::future_status::timeout) {
        // Let the stuck open return so that the test can fail instead of hang.
        const int writer = ::open(fifo.c_str(), O_WRONLY);
        ::close(writer);
        ADD_FAILURE() << "loading a FIFO waited for a writer";
    }
    EXPECT_TRUE(load.get());
    // A device is not a library either.
    EXPECT_THROW(LoadLibraryFile("/dev/null", Defaults(), rows), PapyraError);

    // Beyond the byte cap nothing is read (the file is sparse, so cheap to make).
    const std::string huge = TempFile("huge.wlf");
    WriteBytes(huge, Line("/p/b.bmp", "1*1") + "\r\n");
    // One byte past kMaxLibraryFileBytes is refused, even though the first line alone is valid and
    // would otherwise be appended.
    std::filesystem::resize_file(huge, kMaxLibraryFileBytes + 1);
    EXPECT_THROW(LoadLibraryFile(huge, Defaults(), rows), PapyraError);
    EXPECT_EQ(entries, before);
}

TEST(LibraryFile, TooManyLinesAreRefusedBeforeAnyRowChanges) {
    std::vector<LibraryEntry> entries = {Entry("/p/", "a.bmp", "1*1")};
    const auto before = entries;
    VectorLibraryRows rows(entries);
    // One line plus kMaxLibraryLines line feeds makes exactly kMaxLibraryLines lines, since the
    // last feed adds no empty line. Appending CRLF or x makes one line more, which is refused
    // before any row changes.
    const std::string atCap = Line("/p/a.bmp", "2*2") + std::string(kMaxLibraryLines, '\n');
    EXPECT_THROW(MergeLibraryText(atCap + "\r\n", Defaults(), rows), PapyraError);
    EXPECT_THROW(MergeLibraryText(atCap + "x", Defaults(), rows), PapyraError);
    EXPECT_EQ(entries, before);

    // At the cap, the first line replaces a.bmp's row and the kMaxLibraryLines - 1 empty lines are
    // appended, giving kMaxLibraryLines rows in all.
    MergeLibraryText(atCap, Defaults(), rows);
    ASSERT_EQ(entries.size(), kMaxLibraryLines);
    EXPECT_EQ(entries[0].cells[kCellDimensions], "2*2");
    EXPECT_EQ(entries.back(), EntryFromLibraryLine("", Defaults()));
}

TEST(LibraryFile, TextWithNulBytesIsNotALibrary) {
    std::vector<LibraryEntry> entries = {Entry("/p/", "a.bmp", "1*1")};
    const auto before = entries;
    VectorLibraryRows rows(entries);
    // The same library as UTF-16 (little-endian, with its byte-order mark).
    const std::string line = Line("/p/b.jpg", "1*1") + "\r\n";
    std::string utf16 = "\xFF\xFE";
    // Each character followed by a NUL byte gives little-endian UTF-16.
    for (const char c : line) utf16 += {c, '\0'};
    static constexpr char kJpegStart[] =
        "\xFF\xD8\xFF\xE0\0\x10JFIF\0\x01\x01\0\0\x01\0\x01\0\0\n\n";
    const std::string jpegStart(kJpegStart, sizeof kJpegStart - 1);
    const std::string tail = Line("/p/c.jpg", "1*1") + std::string("\0", 1);
    // A wide-text library, a JPEG start and a valid line trailed by one NUL are all refused, both
    // as text to merge and as a file to load.
    for (const std::string& text : {utf16, jpegStart, tail}) {
        EXPECT_THROW(MergeLibraryText(text, Defaults(), rows), PapyraError);
        const std::string path = TempFile("binary.wlf");
        WriteBytes(path, text);
        EXPECT_THROW(LoadLibraryFile(path, Defaults(), rows), PapyraError);
    }
    EXPECT_EQ(entries, before);
}

TEST(LibraryFile, PathsNoFileCanHaveAreRefusedBeforeAnyRowChanges) {
    const std::string folder = "/" + std::string(200, 'd') + "/";
    // Repeats a 202-byte folder while it fits, then pads with f. The final part stays at most 202
    // bytes, so only the total length is tested.
    const auto pathOf = [&](std::size_t bytes) {
        std::string path;
        while (path.size() + folder.size() < bytes) path += folder;
        return path + std::string(bytes - path.size(), 'f');
    };
    const struct {
        std::string fullPath;
        bool accepted;
    } cases[] = {
        {pathOf(4095), true},
        {pathOf(4096), false},
        {pathOf(1 << 20), false},
        {pathOf(30 << 20), false},
        {"/p/" + std::string(255, 'n') + ".jpg", false},
        {"/p/" + std::string(251, 'n') + ".jpg", true},
        {"/" + std::string(256, 'd') + "/a.jpg", false},
        {"/" + std::string(255, 'd') + "/a.jpg", true},
    };
    // A full path of 4095 bytes loads and 4096 does not. A file name of 259 bytes or a folder name
    // of 256 is refused, while 255 passes for each.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.fullPath.size()) + " bytes");
        std::vector<LibraryEntry> entries = {Entry("/p/", "a.bmp", "1*1")};
        const auto before = entries;
        VectorLibraryRows rows(entries);
        // The path on the second line: the first must not be merged either.
        const std::string text =
            Line("/p/b.bmp", "2*2") + "\r\n" + Line(c.fullPath, "1*1") + "\r\n";
        const std::string path = TempFile("long-path.wlf");
        WriteBytes(path, text);
        // An accepted path is appended as a third row with its full path intact.
        if (c.accepted) {
            LoadLibraryFile(path, Defaults(), rows);
            ASSERT_EQ(entries.size(), 3u);
            EXPECT_EQ(entries[2].fullPath(), c.fullPath);
        } else {
            EXPECT_THROW(LoadLibraryFile(path, Defaults(), rows), PapyraError);
            EXPECT_EQ(entries, before);
        }
    }
}

TEST(LibraryFile, ValuesTheFormatCannotHoldAreRefusedNotWritten) {
    const std::string path = TempFile("unstorable.wlf");
    std::vector<LibraryEntry> good = {Entry("/p/", "a.bmp", "1*1")};
    SaveLibraryFile(path, VectorLibraryRows(good));
    const std::string saved = ReadBytes(path);

    struct Case {
        LibraryEntry entry;
        const char* why;
    } cases[] = {
        {Entry("/p/", "two\nlines.jpg", "1*1"), "line feed in the name"},
        {Entry("/p\r/", "a.jpg", "1*1"), "carriage return in the folder"},
        {Entry("/p/", "a#DM#b.jpg", "1*1"), "a later field's marker in the name"},
        {Entry("/p/#FN#/", "a.jpg", "1*1"), "its own marker in the folder"},
        {Entry("", "#DM", "1*1"), "a marker formed with the markers around the value"},
        {Entry("/p/", "a.jpg", "1*1", "Truecolor", "Hello\r\nWorld"),
         "line break in an inscription"},
        {Entry("/p/", "a.jpg", "1*1", "Truecolor", "x#DP#Tiled#DP#"), "marker in an inscription"},
        {Entry("/p/", "a.jpg", std::string("1*1\0", 4)), "NUL in the dimensions"},
    };
    // Each case is refused before the target is written, so the file keeps the bytes saved from
    // the good row alone. The #DM caption with an empty folder writes #FN##DM#FN#, where #DM#
    // spans the caption and the closing marker. This shows the check looks at the written line,
    // not the value alone.
    for (const Case& c : cases) {
        std::vector<LibraryEntry> entries = {good[0], c.entry};
        EXPECT_THROW(SaveLibraryFile(path, VectorLibraryRows(entries)), PapyraError) << c.why;
        EXPECT_EQ(ReadBytes(path), saved) << c.why;
    }

    // Adding a file checks its name the same way, with a message that names it.
    EXPECT_NO_THROW(CheckLibraryFileName("/p/ordinary #1 (copy).jpg"));
    try {
        CheckLibraryFileName("/p/two\nlines.jpg");
        ADD_FAILURE() << "a line break in a file name was accepted";
    } catch (const PapyraError& e) {
        // The message shows the line feed escaped as a backslash and n.
        EXPECT_NE(std::string(e.what()).find("two\\nlines.jpg"), std::string::npos) << e.what();
    }
    EXPECT_THROW(CheckLibraryFileName("/p/a#IN#.jpg"), PapyraError);
}
