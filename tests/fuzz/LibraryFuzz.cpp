// Any text either is refused whole (NUL bytes, too many lines) or merges into
// one row per line without fault; merging it again adds nothing; a save either
// refuses values the format cannot hold or reads back the same rows; every sort
// key gives a sorted permutation.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "common/EntrySort.h"
#include "common/LibraryFile.h"
#include "platform/Error.h"

using namespace papyra;

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    TSettingsData settings{};
    DefaultSettings(settings);

    std::vector<LibraryEntry> entries;
    VectorLibraryRows rows(entries);
    try {
        MergeLibraryText(text, settings.Display, rows);
    } catch (const PapyraError&) {
        Check(entries.empty());
        Check(text.find('\0') != std::string_view::npos ||
              SplitLibraryLines(text).size() > kMaxLibraryLines);
        return 0;
    }
    const std::vector<std::string_view> lines = SplitLibraryLines(text);
    Check(entries.size() == lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        Check(lines[i].find_first_of("\r\n") == std::string_view::npos);
        Check(entries[i].fullPath() == ExtractMarkedField("#FN#", lines[i]));
    }

    MergeLibraryText(text, settings.Display, rows);
    Check(entries.size() == lines.size());

    std::optional<std::string> saved;
    try {
        saved = LibraryText(rows);
    } catch (const PapyraError&) {
    }
    if (saved) {
        std::vector<LibraryEntry> reloaded;
        VectorLibraryRows reloadedRows(reloaded);
        MergeLibraryText(*saved, settings.Display, reloadedRows);
        Check(reloaded == entries);
    }

    if (entries.size() <= 200) {
        for (int key = kSortKeyFirst; key < kSortKeyReverse; ++key) {
            std::vector<LibraryEntry> sorted = entries;
            SortEntries(sorted, key);
            Check(std::is_sorted(sorted.begin(), sorted.end(),
                                 [key](const LibraryEntry& a, const LibraryEntry& b) {
                                     return CompareEntries(a, b, key) < 0;
                                 }));
            Check(std::is_permutation(sorted.begin(), sorted.end(), entries.begin()));
        }
    }
    return 0;
}
