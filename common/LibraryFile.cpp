#include "common/LibraryFile.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

#include "common/CellTexts.h"
#include "platform/Error.h"
#include "platform/ImageKind.h"
#include "platform/Paths.h"
#include "platform/PrintableText.h"
#include "platform/RegularFile.h"

namespace papyra {

namespace {

constexpr std::string_view kMarkFullPath = "#FN#";
constexpr std::string_view kMarkDimensions = "#DM#";
constexpr std::string_view kMarkColors = "#CL#";
constexpr std::string_view kMarkInscription = "#IN#";
constexpr std::string_view kMarkDisplay = "#DP#";

std::string_view MarkedField(std::string_view marker, std::string_view line) {
    const auto first = line.find(marker);
    if (first == std::string_view::npos) return {};
    const auto start = first + marker.size();
    const auto second = line.find(marker, start);
    if (second == std::string_view::npos) return {};
    return line.substr(start, second - start);
}

// Calls visit(line) for every line, as SplitLibraryLines defines them.
template <typename Visit>
void ForEachLibraryLine(std::string_view text, Visit visit) {
    // The next CR and the next LF, each found with one fast scan and looked
    // for again only once passed: a byte-by-byte search for either costs
    // more than the rest of a load.
    std::size_t nextCr = text.find('\r');
    std::size_t nextLf = text.find('\n');
    std::size_t start = 0;
    while (start < text.size()) {
        if (nextCr < start) nextCr = text.find('\r', start);
        if (nextLf < start) nextLf = text.find('\n', start);
        const std::size_t end = std::min(nextCr, nextLf);
        if (end == std::string_view::npos) {
            visit(text.substr(start));
            break;
        }
        visit(text.substr(start, end - start));
        start = end + 1;
        if (text[end] == '\r' && start < text.size() && text[start] == '\n') ++start;
    }
}

// Why no file can have this full path, or nothing: the system refuses paths
// of PATH_MAX bytes or more and names longer than NAME_MAX.
const char* PathProblem(std::string_view path) {
    if (path.size() >= kMaxLibraryPathBytes) return "a path longer than 4095 bytes";
    std::size_t start = 0;
    while (start < path.size()) {
        std::size_t slash = path.find('/', start);
        if (slash == std::string_view::npos) slash = path.size();
        if (slash - start > kMaxLibraryNameBytes)
            return "a file or folder name longer than 255 bytes";
        start = slash + 1;
    }
    return nullptr;
}

// Refuses a text that is no library before any row is touched: NUL bytes mean a
// binary or UTF-16 file; too many lines cost too much memory; a path no file
// can have is no entry of a library (and would cost every repaint of its row).
std::size_t CheckedLineCount(std::string_view text) {
    if (text.find('\0') != std::string_view::npos)
        throw PapyraError("Not a library file: it holds NUL bytes (binary or UTF-16 text)");
    std::size_t lines = 0;
    ForEachLibraryLine(text, [&lines](std::string_view line) {
        ++lines;
        if (const char* problem = PathProblem(MarkedField(kMarkFullPath, line)))
            throw PapyraError("Line " + std::to_string(lines) + " of the library file holds " +
                              problem);
    });
    if (lines > kMaxLibraryLines)
        throw PapyraError("Library file has more than " + std::to_string(kMaxLibraryLines) +
                          " lines");
    return lines;
}

// Empty when `line`, written from `entry`, reads back the same entry.
// A line break or NUL byte would split the line or make the file binary; a
// field marker, also one that a value forms with the markers around it, would
// move the fields when read back.
std::string StorageProblem(const LibraryEntry& entry, std::string_view line) {
    if (line.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos)
        return "it holds a line break or NUL byte";
    if (MarkedField(kMarkFullPath, line) != entry.fullPath() ||
        MarkedField(kMarkDimensions, line) != entry.cells[kCellDimensions] ||
        MarkedField(kMarkColors, line) != entry.cells[kCellColors] ||
        MarkedField(kMarkInscription, line) != entry.cells[kCellInscription] ||
        MarkedField(kMarkDisplay, line) != entry.cells[kCellDisplay])
        return "it holds text that reads as a field marker (#FN#, #DM#, #CL#, #IN#, #DP#)";
    return {};
}

void AppendField(std::string& out, std::string_view marker, std::string_view value) {
    out += marker;
    out += value;
    out += marker;
}

std::string ReadWholeFile(const std::string& fileName) {
    std::string problem;
    auto text = ReadRegularFile(fileName, kMaxLibraryFileBytes, &problem);
    if (!text) throw PapyraError(problem);
    return std::move(*text);
}

}  // namespace

std::string ExtractMarkedField(std::string_view marker, std::string_view line) {
    return std::string(MarkedField(marker, line));
}

std::string LibraryLine(const LibraryEntry& entry) {
    std::string line;
    AppendField(line, kMarkFullPath, entry.fullPath());
    AppendField(line, kMarkDimensions, entry.cells[kCellDimensions]);
    AppendField(line, kMarkColors, entry.cells[kCellColors]);
    AppendField(line, kMarkInscription, entry.cells[kCellInscription]);
    AppendField(line, kMarkDisplay, entry.cells[kCellDisplay]);
    return line;
}

LibraryEntry EntryFromLibraryLine(std::string_view line, const TDisplayRules& rules) {
    const std::string_view fullPath = MarkedField(kMarkFullPath, line);
    const std::string_view dimensions = MarkedField(kMarkDimensions, line);
    LibraryEntry entry;
    entry.caption = FileNameOf(fullPath);
    entry.cells[kCellDimensions] = dimensions;
    const Dimensions size = ParseDimensions(dimensions);
    entry.cells[kCellGrouping] = GroupingText(rules, size.width, size.height);
    entry.cells[kCellColors] = MarkedField(kMarkColors, line);
    entry.cells[kCellInscription] = MarkedField(kMarkInscription, line);
    entry.cells[kCellDisplay] = MarkedField(kMarkDisplay, line);
    entry.cells[kCellPath] = FolderOf(fullPath);
    entry.icon = dimensions == kUnreadableDimensions ? kImageNone : ImageKindOf(fullPath);
    return entry;
}

std::vector<std::string_view> SplitLibraryLines(std::string_view text) {
    std::vector<std::string_view> lines;
    ForEachLibraryLine(text, [&lines](std::string_view line) { lines.push_back(line); });
    return lines;
}

void MergeLibraryText(std::string_view text, const TDisplayRules& rules, LibraryRows& rows,
                      const BusyHooks& hooks) {
    const std::size_t lineCount = CheckedLineCount(text);
    // Rows present before the merge, by full path; the first of equal paths wins.
    std::unordered_map<std::string, std::size_t> known;
    const std::size_t count = rows.count();
    known.reserve(count);
    rows.forEachRow([&known](std::size_t i, const LibraryEntry& row) {
        known.emplace(FilePathKey(row.fullPath()), i);
    });

    if (hooks.showProgress) hooks.showProgress(lineCount);
    const RowBatch batch(rows);
    ForEachLibraryLine(text, [&](std::string_view line) {
        if (hooks.processEvents) hooks.processEvents();
        const LibraryEntry entry = EntryFromLibraryLine(line, rules);
        const auto found = known.empty() ? known.end() : known.find(FilePathKey(entry.fullPath()));
        if (found != known.end())
            rows.replaceAt(found->second, entry);
        else
            rows.append(entry);
        if (hooks.advance) hooks.advance();
    });
}

void LoadLibraryFile(const std::string& fileName, const TDisplayRules& rules, LibraryRows& rows,
                     const BusyHooks& hooks) {
    const BusyScope busy(hooks);
    const std::string text = ReadWholeFile(fileName);
    try {
        MergeLibraryText(text, rules, rows, hooks);
    } catch (const PapyraError& e) {
        throw PapyraError(fileName + ": " + e.what());
    }
}

void CheckLibraryFileName(const std::string& fullPath) {
    LibraryEntry entry;
    entry.caption = FileNameOf(fullPath);
    entry.cells[kCellPath] = FolderOf(fullPath);
    entry.cells[kCellDimensions] = kUnreadableDimensions;
    entry.cells[kCellColors] = "Unknown";
    entry.cells[kCellInscription] = "Auto";
    entry.cells[kCellDisplay] = "Auto";
    const std::string problem = StorageProblem(entry, LibraryLine(entry));
    if (!problem.empty())
        throw PapyraError("The file name \"" + EscapeControls(fullPath) +
                          "\" cannot be stored in a library file: " + problem);
}

std::string LibraryText(const LibraryRows& rows) {
    std::string text;
    rows.forEachRow([&text](std::size_t, const LibraryEntry& entry) {
        const std::string line = LibraryLine(entry);
        const std::string problem = StorageProblem(entry, line);
        if (!problem.empty())
            throw PapyraError("The entry \"" + EscapeControls(entry.fullPath()) +
                              "\" cannot be saved in a library file: " + problem);
        text += line;
        text += "\r\n";
    });
    return text;
}

void SaveLibraryFile(const std::string& fileName, const LibraryRows& rows) {
    WriteFileAtomically(fileName, LibraryText(rows));
}

}  // namespace papyra
