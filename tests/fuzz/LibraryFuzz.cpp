// Any text merges into one row per line without fault; merging it again adds
// nothing; full paths survive a save; every sort key gives a sorted permutation.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "common/EntrySort.h"
#include "common/LibraryFile.h"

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
    MergeLibraryText(text, settings.Display, rows);
    const std::vector<std::string_view> lines = SplitLibraryLines(text);
    Check(entries.size() == lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        Check(lines[i].find_first_of("\r\n") == std::string_view::npos);
        Check(entries[i].fullPath() == ExtractMarkedField("#FN#", lines[i]));
    }

    MergeLibraryText(text, settings.Display, rows);
    Check(entries.size() == lines.size());

    const std::string saved = LibraryText(rows);
    const std::vector<std::string_view> savedLines = SplitLibraryLines(saved);
    Check(savedLines.size() == entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i)
        Check(ExtractMarkedField("#FN#", savedLines[i]) == entries[i].fullPath());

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
