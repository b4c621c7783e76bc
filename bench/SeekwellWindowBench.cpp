// Seekwell's disk search as the user sees it: the real search window, shown
// with its result list, started from its "Start search" action and timed to
// its completion, beside the same search through the worker alone as the
// papyra tool runs it (rows counted, nothing shown). Trees of 20,000 and
// 100,000 JPEG and BMP files, warm cache. Runs on the offscreen platform
// unless QT_QPA_PLATFORM names another. Set PAPYRA_SEEKWELL_TREE to a folder
// to build the trees there and keep them (for timing `papyra search` over the
// same files).
#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "bench/QtBenchmarkMain.h"
#include "bench/SeekwellSearchBench.h"
#include "common/Settings.h"
#include "hubmain/seekwell/TFrmSearch.h"
#include "hubmain/seekwell/TThreadSearch.h"
#include "hubmain/seekwell/UiHandOff.h"

using namespace papyra;

namespace {

// Answers every box with Yes.
class YesToAll final : public MessagePresenter {
  public:
    int showMessage(int, const std::string& = {}) override { return 6; }
    int showBox(const CatalogueMessage&) override { return 6; }
};

// The tree of `files` files in files<N>, its largest JPEGs 1280*1024
// truecolour pictures, the widest cells of the list.
std::string TreeFolder(int files) {
    return bench::SeekwellTree(files, 1280, 1024, "files" + std::to_string(files));
}

// The search window, shown, searching the tree from its own start action;
// the time runs from the start to the completion, as the user waits for it.
void BM_WindowSearch(benchmark::State& state) {
    const int files = static_cast<int>(state.range(0));
    const std::string tree = TreeFolder(files);
    std::vector<LibraryEntry> entries;
    VectorLibraryRows library(entries);
    YesToAll yes;
    for (auto _ : state) {
        TFrmSearch form(TFrmSearch::Owner{{}, library, nullptr, yes});
        form.show();
        form.findChild<QLineEdit*>("EdtDir")->setText(QString::fromStdString(tree));
        QApplication::processEvents();
        // From the click on "Start search" to the completion message handled.
        const auto start = std::chrono::steady_clock::now();
        form.action(SeekwellAction::StartSearch)->trigger();
        while (form.state().anyRunning())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (form.results().count() != static_cast<std::size_t>(files) ||
            form.resultList()->model()->rowCount() != files)
            state.SkipWithError("the window did not list every file");
    }
    state.SetItemsProcessed(state.iterations() * files);
}

class CountedResults : public ResultRows {
  public:
    std::size_t count() const override { return mCount; }
    LibraryEntry entryAt(std::size_t) const override { return {}; }
    void replaceAt(std::size_t, const LibraryEntry&) override {}
    void append(const LibraryEntry&) override { ++mCount; }
    bool isSelected(std::size_t) const override { return false; }

  private:
    std::size_t mCount = 0;
};

// The worker alone over the same tree, as `papyra search` runs it.
void BM_WorkerSearch(benchmark::State& state) {
    const int files = static_cast<int>(state.range(0));
    bench::TimeWorkerSearch<CountedResults>(state, TreeFolder(files), files);
}

BENCHMARK(BM_WorkerSearch)
    ->Arg(20000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinWarmUpTime(0.5);
BENCHMARK(BM_WindowSearch)
    ->Arg(20000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->MinWarmUpTime(0.5);

}  // namespace

int main(int argc, char** argv) {
    return papyra::bench::RunBenchmarks<QApplication>(argc, argv, true);
}
