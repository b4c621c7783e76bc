// Loading a library must stay linear in the number of lines, also when every
// line replaces a row that is already in the list.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "common/EntrySort.h"
#include "common/LibraryFile.h"

using namespace papyra;

namespace {

// Each line differs only in its number, so n lines name n different files. Lines end in CRLF.
std::string LibraryOf(std::int64_t lines) {
    std::string text;
    for (std::int64_t i = 0; i < lines; ++i)
        text += "#FN#/home/user/Pictures/wallpaper" + std::to_string(i) +
                ".jpg#FN##DM#1024*768#DM##CL#Truecolor#CL##IN#Auto#IN##DP#Auto#DP#\r\n";
    return text;
}

// Called inside the timed loops, so building the default settings is part of each measurement.
TDisplayRules Rules() {
    TSettingsData s{};
    DefaultSettings(s);
    return s.Display;
}

void BM_MergeIntoEmptyList(benchmark::State& state) {
    const std::string text = LibraryOf(state.range(0));
    for (auto _ : state) {
        std::vector<LibraryEntry> entries;
        VectorLibraryRows rows(entries);
        MergeLibraryText(text, Rules(), rows);
        benchmark::DoNotOptimize(entries.data());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_MergeIntoEmptyList)->RangeMultiplier(10)->Range(1000, kMaxLibraryLines)->Complexity();

// The list is filled once before the loop, so each timed merge meets a row already present for
// every line.
void BM_MergeReplacingEveryRow(benchmark::State& state) {
    const std::string text = LibraryOf(state.range(0));
    std::vector<LibraryEntry> entries;
    VectorLibraryRows rows(entries);
    MergeLibraryText(text, Rules(), rows);
    for (auto _ : state) {
        MergeLibraryText(text, Rules(), rows);
        benchmark::DoNotOptimize(entries.data());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_MergeReplacingEveryRow)
    ->RangeMultiplier(10)
    ->Range(1000, kMaxLibraryLines)
    ->Complexity();

// Sorts a fresh copy each round, since sorting the same vector again would time already sorted
// input. The copy's cost is timed too.
void BM_SortByFilename(benchmark::State& state) {
    std::vector<LibraryEntry> entries;
    VectorLibraryRows rows(entries);
    MergeLibraryText(LibraryOf(state.range(0)), Rules(), rows);
    for (auto _ : state) {
        std::vector<LibraryEntry> copy = entries;
        SortEntries(copy, 0);
        benchmark::DoNotOptimize(copy.data());
    }
    state.SetComplexityN(state.range(0));
}
// Capped at 100000, below the merge benchmarks' upper bound of kMaxLibraryLines.
BENCHMARK(BM_SortByFilename)->RangeMultiplier(10)->Range(1000, 100000)->Complexity();

}  // namespace

BENCHMARK_MAIN();
