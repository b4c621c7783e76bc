#include "common/LibraryFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <unordered_map>

#include "common/CellTexts.h"
#include "platform/Error.h"
#include "platform/ImageKind.h"
#include "platform/Paths.h"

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

void AppendField(std::string& out, std::string_view marker, std::string_view value) {
    out += marker;
    out += value;
    out += marker;
}

std::string ReadWholeFile(const std::string& fileName) {
    const int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw PapyraError("Cannot open " + fileName + ": " + std::strerror(errno));
    std::string text;
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            const int err = errno;
            ::close(fd);
            throw PapyraError("Cannot read " + fileName + ": " + std::strerror(err));
        }
        text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return text;
}

// Runs hooks.end when the load leaves, whether it finished or failed.
class BusyScope {
  public:
    explicit BusyScope(const BusyHooks& hooks) : mHooks(hooks) {
        if (mHooks.begin) mHooks.begin();
    }
    ~BusyScope() {
        if (mHooks.end) mHooks.end();
    }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

  private:
    const BusyHooks& mHooks;
};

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
    std::size_t start = 0;
    while (start < text.size()) {
        const auto end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
        if (text[end] == '\r' && start < text.size() && text[start] == '\n') ++start;
    }
    return lines;
}

void MergeLibraryText(std::string_view text, const TDisplayRules& rules, LibraryRows& rows,
                      const BusyHooks& hooks) {
    // Rows present before the merge, by full path; the first of equal paths wins.
    std::unordered_map<std::string, std::size_t> known;
    const std::size_t count = rows.count();
    known.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        known.emplace(FilePathKey(rows.entryAt(i).fullPath()), i);

    const std::vector<std::string_view> lines = SplitLibraryLines(text);
    if (hooks.showProgress) hooks.showProgress(lines.size());
    for (const std::string_view line : lines) {
        if (hooks.processEvents) hooks.processEvents();
        const LibraryEntry entry = EntryFromLibraryLine(line, rules);
        const auto found = known.find(FilePathKey(entry.fullPath()));
        if (found != known.end())
            rows.replaceAt(found->second, entry);
        else
            rows.append(entry);
        if (hooks.advance) hooks.advance();
    }
}

void LoadLibraryFile(const std::string& fileName, const TDisplayRules& rules, LibraryRows& rows,
                     const BusyHooks& hooks) {
    const BusyScope busy(hooks);
    const std::string text = ReadWholeFile(fileName);
    MergeLibraryText(text, rules, rows, hooks);
}

std::string LibraryText(const LibraryRows& rows) {
    std::string text;
    const std::size_t count = rows.count();
    for (std::size_t i = 0; i < count; ++i) {
        text += LibraryLine(rows.entryAt(i));
        text += "\r\n";
    }
    return text;
}

void SaveLibraryFile(const std::string& fileName, const LibraryRows& rows) {
    WriteFileAtomically(fileName, LibraryText(rows));
}

}  // namespace papyra
