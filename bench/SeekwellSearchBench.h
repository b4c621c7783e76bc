#pragma once

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QCoreApplication>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "common/Settings.h"
#include "hubmain/seekwell/TThreadSearch.h"
#include "hubmain/seekwell/UiHandOff.h"
#include "platform/Bitmap.h"
#include "platform/BmpWriter.h"
#include "platform/JpegWriter.h"

namespace papyra::bench {

// A plain picture of diagonal grey steps, cheap to encode.
inline Bitmap SteppedPicture(int width, int height) {
    Bitmap bitmap(width, height);
    for (int y = 0; y < height; ++y)
        for (std::size_t x = 0; x < bitmap.stride(); ++x)
            bitmap.row(y)[x] = static_cast<std::uint8_t>((x / 3 + static_cast<std::size_t>(y)) / 4);
    return bitmap;
}

// A tree of `files` pictures for Seekwell to search: top*/sub*/ folders of 100
// files each, half JPEG (64x48, 160x120 and largeWidth x largeHeight), half
// BMP (32x24, 96x64). Built once a run in `subfolder` (empty: the folder
// itself) of the folder PAPYRA_SEEKWELL_TREE names, where it is kept, or of a
// temporary folder removed at exit. Files already there are kept.
inline std::string SeekwellTree(int files, int largeWidth, int largeHeight,
                                const std::string& subfolder) {
    constexpr int kFilesPerFolder = 100, kSubFolders = 10;
    static std::map<std::string, std::string> built;
    if (const auto it = built.find(subfolder); it != built.end()) return it->second;
    const char* chosen = std::getenv("PAPYRA_SEEKWELL_TREE");
    static const std::filesystem::path temporary =
        std::filesystem::temp_directory_path() /
        ("papyra-seekwell-bench-" + std::to_string(::getpid()));
    const std::filesystem::path base = chosen ? std::filesystem::path(chosen) : temporary;
    const std::string folder = (subfolder.empty() ? base : base / subfolder).string();
    const std::vector<std::string> jpegs = {EncodeJpeg(SteppedPicture(64, 48)),
                                            EncodeJpeg(SteppedPicture(160, 120)),
                                            EncodeJpeg(SteppedPicture(largeWidth, largeHeight))};
    const std::vector<std::string> bitmaps = {EncodeBmp(SteppedPicture(32, 24)),
                                              EncodeBmp(SteppedPicture(96, 64))};
    for (int n = 0; n < files; ++n) {
        const int folderNumber = n / kFilesPerFolder;
        const std::string dir = folder + "/top" + std::to_string(folderNumber / kSubFolders) +
                                "/sub" + std::to_string(folderNumber % kSubFolders) + "/";
        if (n % kFilesPerFolder == 0) std::filesystem::create_directories(dir);
        const bool jpeg = n % 2 == 0;
        const std::string name =
            dir + "wall" + std::to_string(n % kFilesPerFolder) + (jpeg ? ".jpg" : ".bmp");
        if (std::filesystem::exists(name)) continue;
        std::ofstream(name, std::ios::binary) << (jpeg ? jpegs[n % 3] : bitmaps[n % 2]);
    }
    if (!chosen && built.empty()) std::atexit([] { std::filesystem::remove_all(temporary); });
    built[subfolder] = folder;
    return folder;
}

// Seekwell's controls with nothing to show.
class NoControls : public SeekwellControls {
  public:
    void resetProgress(int) override {}
    void stepProgress() override {}
    void setProgressVisible(bool) override {}
    void setFoundText(const std::string&) override {}
};

// Times the search worker over `tree`, all criteria at their defaults, its rows
// handed to a fresh `Results` each round through the UI thread's hand-off;
// every one of `files` files must be found.
template <typename Results>
void TimeWorkerSearch(benchmark::State& state, const std::string& tree, int files) {
    TSearchFlags flags;
    flags.StartFolder = tree;
    TSettingsData settings{};
    DefaultSettings(settings);
    std::vector<LibraryEntry> entries;
    VectorLibraryRows library(entries);
    UiHandOff ui;
    NoControls controls;
    for (auto _ : state) {
        Results results;
        bool done = false;
        TThreadSearch worker(flags, settings.Display,
                             SeekwellLinks{ui, library, results, controls,
                                           [&done](SeekwellWorker) { done = true; }, nullptr});
        while (!done) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        worker.wait();
        if (results.count() != static_cast<std::size_t>(files))
            state.SkipWithError("the search did not find every file");
    }
    state.SetItemsProcessed(state.iterations() * files);
}

}  // namespace papyra::bench
