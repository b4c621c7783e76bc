// papyra library: show, merge and sort library files.
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "cli/Verbs.h"
#include "common/EntrySort.h"
#include "common/LibraryFile.h"
#include "common/LibraryStatistics.h"
#include "common/Settings.h"
#include "platform/PrintableText.h"

namespace papyra::cli {

namespace {

// The display rules of --settings DATA.CFG, or of the default record.
TDisplayRules RulesFrom(Args& args) {
    // Takes --settings out of args, so callers call this before counting the remaining arguments.
    // Without the option, the default record supplies the rules, and only its Display part is
    // returned.
    const std::string file = TakeOption(args, "--settings");
    TSettingsData s{};
    if (file.empty())
        DefaultSettings(s);
    else
        LoadSettings(s, file);
    return s.Display;
}

// Entries are collected through VectorLibraryRows into the vector and then printed one per line,
// tab-separated: the icon as it is, and the caption and every cell through EscapeControls.
int Show(Args args) {
    const TDisplayRules rules = RulesFrom(args);
    if (args.size() != 1) throw UsageError{"show takes one FILE"};
    std::vector<LibraryEntry> entries;
    VectorLibraryRows rows(entries);
    LoadLibraryFile(args[0], rules, rows);
    for (const LibraryEntry& e : entries) {
        std::cout << e.icon << '\t' << EscapeControls(e.caption);
        for (const std::string& cell : e.cells) std::cout << '\t' << EscapeControls(cell);
        std::cout << '\n';
    }
    return 0;
}

// FILE's own entries are read first when it exists, then each SOURCE in the order given, and the
// combined rows are written back to FILE.
int Merge(Args args) {
    const TDisplayRules rules = RulesFrom(args);
    if (args.size() < 2) throw UsageError{"merge takes FILE and at least one SOURCE"};
    std::vector<LibraryEntry> entries;
    VectorLibraryRows rows(entries);
    std::error_code ec;
    // The error_code overload of exists returns false instead of throwing, so a path whose status
    // cannot be read is treated as missing.
    if (std::filesystem::exists(args[0], ec)) LoadLibraryFile(args[0], rules, rows);
    for (std::size_t i = 1; i < args.size(); ++i) LoadLibraryFile(args[i], rules, rows);
    SaveLibraryFile(args[0], rows);
    return 0;
}

int Sort(Args args) {
    const TDisplayRules rules = RulesFrom(args);
    if (args.size() != 2) throw UsageError{"sort takes FILE and KEY"};
    // KEY is bounded by kSortKeyFirst and kSortKeyReverse, -1 to 7 in the help text; the sorted
    // rows overwrite FILE.
    const int key = static_cast<int>(ParseInteger(args[1], kSortKeyFirst, kSortKeyReverse, "KEY"));
    std::vector<LibraryEntry> entries;
    VectorLibraryRows rows(entries);
    LoadLibraryFile(args[0], rules, rows);
    SortRows(rows, key);
    SaveLibraryFile(args[0], rows);
    return 0;
}

// The statistics dialog's chart as text: the total, then each point in the
// chart's order with its label, count and legend text.
int Stats(Args args) {
    const TDisplayRules rules = RulesFrom(args);
    // The rules are taken first and then --base, defaulting to "format", so only FILE should
    // remain.
    const std::string baseName = TakeOption(args, "--base", "format");
    if (args.size() != 1) throw UsageError{"stats takes one FILE"};
    // The last branch is a throw-expression, so any word other than the three ends the verb before
    // FILE is read.
    const StatisticsBase base = baseName == "format"     ? StatisticsBase::ImageFormat
                                : baseName == "grouping" ? StatisticsBase::Grouping
                                : baseName == "colors"
                                    ? StatisticsBase::Colors
                                    : throw UsageError{"--base is format, grouping or colors"};
    std::vector<LibraryEntry> entries;
    VectorLibraryRows rows(entries);
    LoadLibraryFile(args[0], rules, rows);
    const std::vector<StatisticsPoint> points = CountLibrary(rows, base);
    // The total is the number of loaded entries, while each legend text is computed against
    // TotalCount of the chart's points.
    std::cout << "Total files: " << entries.size() << '\n';
    for (const StatisticsPoint& point : points)
        std::cout << point.label << '\t' << point.count << '\t'
                  << LegendText(point, TotalCount(points)) << '\n';
    return 0;
}

int Run(const Args& args, PlatformServices&) {
    if (args.empty()) throw UsageError{"missing sub-command"};
    // Each sub-command gets its own copy of the remaining arguments, since it removes options from
    // them.
    const Args rest(args.begin() + 1, args.end());
    if (args[0] == "show") return Show(rest);
    if (args[0] == "merge") return Merge(rest);
    if (args[0] == "sort") return Sort(rest);
    if (args[0] == "stats") return Stats(rest);
    throw UsageError{"unknown sub-command \"" + args[0] + "\""};
}

const bool registered =
    RegisterVerb({"library",
                  "  library show FILE [--settings DATA.CFG]\n"
                  "      print each entry: icon, Filename, Dimensions, Grouping, Colors,\n"
                  "      Inscription, Display, Path, separated by tabs\n"
                  "  library merge FILE SOURCE... [--settings DATA.CFG]\n"
                  "      merge each SOURCE into FILE (created when missing)\n"
                  "  library sort FILE KEY [--settings DATA.CFG]\n"
                  "      sort FILE by KEY: -1 format, 0 filename, 1 dimensions, 2 grouping,\n"
                  "      3 colors, 4 inscription, 5 display, 6 path, 7 reverse\n"
                  "  library stats FILE [--base format|grouping|colors] [--settings DATA.CFG]\n"
                  "      print \"Total files: N\", then each point of the statistics chart:\n"
                  "      label, count and legend text, separated by tabs",
                  Run});

}  // namespace

}  // namespace papyra::cli
