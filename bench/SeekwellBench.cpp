// Seekwell's disk search over a generated tree of 20,000 JPEG and BMP files,
// through the real worker, its UI-thread hand-off and the result list model,
// with a warm cache. Set PAPYRA_SEEKWELL_TREE to a folder to build the tree
// there and keep it (for comparing with other tools over the same files).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QItemSelectionModel>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/SeekwellTree.h"
#include "common/Settings.h"
#include "hubmain/seekwell/SearchResultModel.h"
#include "hubmain/seekwell/TThreadSearch.h"
#include "hubmain/seekwell/UiHandOff.h"

using namespace papyra;

namespace {

constexpr int kFiles = 20000;

// The tree of 20,000 files, its largest JPEGs 1024x768.
std::string TreeFolder() {
    return bench::SeekwellTree(kFiles, 1024, 768, "");
}

class NoControls : public SeekwellControls {
  public:
    void resetProgress(int) override {}
    void stepProgress() override {}
    void setProgressVisible(bool) override {}
    void setFoundText(const std::string&) override {}
};

void BM_SearchTree(benchmark::State& state) {
    static int argc = 1;
    static char name[] = "bench_seekwell";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
    TSearchFlags flags;
    flags.StartFolder = TreeFolder();
    TSettingsData settings{};
    DefaultSettings(settings);
    std::vector<LibraryEntry> entries;
    VectorLibraryRows library(entries);
    UiHandOff ui;
    NoControls controls;
    for (auto _ : state) {
        SearchResultModel results;
        QItemSelectionModel selection(&results);
        results.setSelectionModel(&selection);
        bool done = false;
        TThreadSearch worker(flags, settings.Display,
                             SeekwellLinks{ui, library, results, controls,
                                           [&done](SeekwellWorker) { done = true; }, nullptr});
        while (!done) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        worker.wait();
        if (results.count() != static_cast<std::size_t>(kFiles))
            state.SkipWithError("the search did not find every file");
    }
    state.SetItemsProcessed(state.iterations() * kFiles);
}
BENCHMARK(BM_SearchTree)->Unit(benchmark::kMillisecond)->UseRealTime()->MinWarmUpTime(0.5);

}  // namespace

BENCHMARK_MAIN();
