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

#include "common/Settings.h"
#include "hubmain/seekwell/SearchResultModel.h"
#include "hubmain/seekwell/TThreadSearch.h"
#include "hubmain/seekwell/UiHandOff.h"
#include "platform/Bitmap.h"
#include "platform/BmpWriter.h"
#include "platform/JpegWriter.h"

using namespace papyra;

namespace {

constexpr int kTopFolders = 20;
constexpr int kSubFolders = 10;
constexpr int kFilesPerFolder = 100;
constexpr int kFiles = kTopFolders * kSubFolders * kFilesPerFolder;

Bitmap Picture(int width, int height) {
    Bitmap bitmap(width, height);
    for (int y = 0; y < height; ++y)
        for (std::size_t x = 0; x < bitmap.stride(); ++x)
            bitmap.row(y)[x] = static_cast<std::uint8_t>((x / 3 + static_cast<std::size_t>(y)) / 4);
    return bitmap;
}

// Folders top/sub/ with 100 files each, half JPEG, half BMP, of a few sizes.
std::string TreeFolder() {
    static const std::string root = [] {
        const char* chosen = std::getenv("PAPYRA_SEEKWELL_TREE");
        const std::string folder = chosen
                                       ? std::string(chosen)
                                       : (std::filesystem::temp_directory_path() /
                                          ("papyra-seekwell-bench-" + std::to_string(::getpid())))
                                             .string();
        const std::vector<std::string> jpegs = {EncodeJpeg(Picture(64, 48)),
                                                EncodeJpeg(Picture(160, 120)),
                                                EncodeJpeg(Picture(1024, 768))};
        const std::vector<std::string> bitmaps = {EncodeBmp(Picture(32, 24)),
                                                  EncodeBmp(Picture(96, 64))};
        int n = 0;
        for (int t = 0; t < kTopFolders; ++t)
            for (int s = 0; s < kSubFolders; ++s) {
                const std::string dir =
                    folder + "/top" + std::to_string(t) + "/sub" + std::to_string(s) + "/";
                std::filesystem::create_directories(dir);
                for (int f = 0; f < kFilesPerFolder; ++f, ++n) {
                    const bool jpeg = n % 2 == 0;
                    const std::string& bytes = jpeg ? jpegs[n % 3] : bitmaps[n % 2];
                    std::ofstream(dir + "wall" + std::to_string(f) + (jpeg ? ".jpg" : ".bmp"),
                                  std::ios::binary)
                        << bytes;
                }
            }
        if (!chosen) std::atexit([] { std::filesystem::remove_all(TreeFolder()); });
        return folder;
    }();
    return root;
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
