// papyra search: Seekwell's disk and library search for scripts, run by the
// search window's own worker.
#include <QCoreApplication>
#include <QEventLoop>
#include <algorithm>
#include <climits>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "cli/Verbs.h"
#include "common/LibraryFile.h"
#include "common/Settings.h"
#include "hubmain/seekwell/TThreadSearch.h"
#include "hubmain/seekwell/UiHandOff.h"
#include "platform/Error.h"
#include "platform/PrintableText.h"

namespace papyra::cli {

namespace {

// The result list of the tool: every row is printed as it is appended.
class PrintedResults : public ResultRows {
  public:
    // Counts appended rows without keeping them, so reading or replacing a row throws PapyraError,
    // and no row is ever selected.
    std::size_t count() const override { return mCount; }
    LibraryEntry entryAt(std::size_t) const override { throw PapyraError("rows are printed"); }
    void replaceAt(std::size_t, const LibraryEntry&) override {
        throw PapyraError("rows are printed");
    }
    // Prints the icon, caption, Dimensions, Grouping, Colors and Path cells tab-separated, passing
    // only the caption and the path through EscapeControls; row.cells must reach kCellPath.
    void append(const LibraryEntry& row) override {
        std::cout << row.icon << '\t' << EscapeControls(row.caption) << '\t'
                  << row.cells[kCellDimensions] << '\t' << row.cells[kCellGrouping] << '\t'
                  << row.cells[kCellColors] << '\t' << EscapeControls(row.cells[kCellPath]) << '\n';
        ++mCount;
    }
    bool isSelected(std::size_t) const override { return false; }

  private:
    std::size_t mCount = 0;
};

// Accepts the worker's progress and found-text updates and drops them.
class SilentControls : public SeekwellControls {
  public:
    void resetProgress(int) override {}
    void stepProgress() override {}
    void setProgressVisible(bool) override {}
    void setFoundText(const std::string&) override {}
};

// Returns the position of the option's word in choices, so the list order must match the numbering
// of the flag it fills: "--format bmp" gives 1. A missing option gives fallback, and an unknown
// word throws UsageError listing the choices joined by |.
std::uint8_t TakeChoice(Args& args, const std::string& name,
                        const std::vector<std::string>& choices, std::uint8_t fallback) {
    const std::string value = TakeOption(args, name);
    if (value.empty()) return fallback;
    for (std::size_t i = 0; i < choices.size(); ++i)
        if (choices[i] == value) return static_cast<std::uint8_t>(i);
    std::string known;
    for (const std::string& choice : choices) known += (known.empty() ? "" : "|") + choice;
    throw UsageError{name + " takes " + known + ", not \"" + value + "\""};
}

// "--width at-least|exactly|at-most N": the test and its number of pixels.
void TakeSizeTest(Args& args, const std::string& name, std::uint8_t& test, std::int32_t& value) {
    // Only the first occurrence is handled; when the option is absent, test and value keep what
    // the caller had.
    const auto it = std::find(args.begin(), args.end(), name);
    if (it == args.end()) return;
    // The option needs its name and two more arguments: the test word and the pixel count.
    if (args.end() - it < 3) throw UsageError{name + " needs a test and a number of pixels"};
    const std::vector<std::string> tests{"at-least", "exactly", "at-most"};
    const auto found = std::find(tests.begin(), tests.end(), *(it + 1));
    if (found == tests.end())
        throw UsageError{name + " takes at-least|exactly|at-most, not \"" + *(it + 1) + "\""};
    // The test is the word's index: at-least 0, exactly 1, at-most 2. For "--width at-least 800"
    // that sets test 0 and value 800, and all three arguments are erased.
    test = static_cast<std::uint8_t>(found - tests.begin());
    value = static_cast<std::int32_t>(ParseInteger(*(it + 2), 0, INT32_MAX, "pixels"));
    args.erase(it, it + 3);
}

TDisplayRules RulesOf(const std::string& settingsFile) {
    TSettingsData settings{};
    if (settingsFile.empty())
        DefaultSettings(settings);
    else
        LoadSettings(settings, settingsFile);
    return settings.Display;
}

// Every known option is taken out first, and what remains decides the mode. --scan-library selects
// a library scan; otherwise FOLDER is searched on disk. --name feeds the file-name part in one
// mode and the library-name part in the other.
int Run(const Args& arguments, PlatformServices&) {
    Args args = arguments;
    TSearchFlags flags;
    const std::string libraryScan = TakeOption(args, "--scan-library");
    std::string libraryFile = TakeOption(args, "--library");
    const std::string settingsFile = TakeOption(args, "--settings");
    const std::string namePart = TakeOption(args, "--name");
    flags.SubFolders = TakeFlag(args, "--subfolders");
    flags.HiddenFolders = TakeFlag(args, "--hidden");
    flags.FormatFilter = TakeChoice(args, "--format", {"all", "bmp", "jpeg"}, kFormatAll);
    flags.ValidityFilter =
        TakeChoice(args, "--validity", {"all", "valid", "invalid"}, kValidityAll);
    flags.GroupingFilter = TakeChoice(args, "--grouping", {"all", "large", "small"}, kGroupingAll);
    TakeSizeTest(args, "--width", flags.WidthTest, flags.WidthValue);
    TakeSizeTest(args, "--height", flags.HeightTest, flags.HeightValue);
    flags.InscriptionPart = TakeOption(args, "--inscription");
    flags.DisplayFilter = TakeOption(args, "--display", kAnyDisplay);

    flags.SearchDisks = libraryScan.empty();
    if (flags.SearchDisks) {
        if (args.size() != 1) throw UsageError{"search takes one FOLDER"};
        // Known options are already removed, so a leftover starting with -- can only be an
        // unrecognised one.
        if (args[0].starts_with("--")) throw UsageError{"unknown option \"" + args[0] + "\""};
        // The folder is made absolute and normalised: run from /data, "a/../b" becomes /data/b.
        flags.StartFolder = std::filesystem::absolute(args[0]).lexically_normal().string();
        flags.FileNamePart = namePart;
    } else {
        if (!args.empty()) throw UsageError{"unexpected \"" + args[0] + "\""};
        if (!libraryFile.empty()) throw UsageError{"--library goes with a FOLDER search only"};
        libraryFile = libraryScan;
        flags.LibraryNamePart = namePart;
    }

    const TDisplayRules rules = RulesOf(settingsFile);
    std::vector<LibraryEntry> entries;
    VectorLibraryRows library(entries);
    // In disk mode, the --library file supplies the entries that count as already in the library;
    // in scan mode, it is the file being scanned.
    if (!libraryFile.empty()) LoadLibraryFile(libraryFile, rules, library);

    // Qt requires argc and argv to stay valid for as long as the application object lives, hence
    // static storage.
    static int argc = 1;
    static char name[] = "papyra";
    static char* argv[] = {name, nullptr};
    QCoreApplication application(argc, argv);
    UiHandOff ui;
    PrintedResults results;
    SilentControls controls;
    // The loop is declared before the worker, so it is destroyed after it. The callback handed in
    // SeekwellLinks quits the loop, and wait() follows before the count is read.
    QEventLoop loop;
    TThreadSearch worker(flags, rules,
                         SeekwellLinks{ui, library, results, controls,
                                       [&loop](SeekwellWorker) { loop.quit(); }, nullptr});
    loop.exec();
    worker.wait();
    // Results are flushed to standard output before the count goes to standard error, so standard
    // output holds only result lines.
    std::cout.flush();
    std::cerr << worker.foundCount() << " found\n";
    return 0;
}

const bool registered = RegisterVerb(
    {"search",
     "  search FOLDER [--name PART] [--subfolders] [--hidden] [--format all|bmp|jpeg]\n"
     "         [--validity all|valid|invalid] [--width at-least|exactly|at-most N]\n"
     "         [--height at-least|exactly|at-most N] [--grouping all|large|small]\n"
     "         [--library FILE] [--settings DATA.CFG]\n"
     "      find image files below FOLDER (FILE's entries count as in the library)\n"
     "  search --scan-library FILE [--name PART] [--inscription PART] [--display TEXT]\n"
     "         [the filters above]\n"
     "      find the entries of a library file, inspecting their files again\n"
     "      Each result is one line: icon, Filename, Dimensions, Grouping, Colors, Path\n"
     "      (tab-separated, in the order found); the found count goes to standard error.",
     Run});

}  // namespace

}  // namespace papyra::cli
