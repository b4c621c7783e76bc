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

#include "bench/SeekwellSearchBench.h"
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

// The result list model with its selection, as the window has it.
struct ModelResults : SearchResultModel {
    ModelResults() { setSelectionModel(&selection); }
    QItemSelectionModel selection{this};
};

void BM_SearchTree(benchmark::State& state) {
    static int argc = 1;
    static char name[] = "bench_seekwell";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
    bench::TimeWorkerSearch<ModelResults>(state, TreeFolder(), kFiles);
}
BENCHMARK(BM_SearchTree)->Unit(benchmark::kMillisecond)->UseRealTime()->MinWarmUpTime(0.5);

}  // namespace

BENCHMARK_MAIN();
