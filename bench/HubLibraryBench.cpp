// The library manager's list with 100,000 entries: the table model with its
// selection shown in a table view, and the whole main window starting on such
// a library (offscreen). Loading reports the longest gap between two rounds of
// event handling.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <ctime>
#include <fstream>
#include <numeric>
#include <random>
#include <string>

#include "bench/QtBenchmarkMain.h"
#include "common/EntrySort.h"
#include "common/EventSlices.h"
#include "common/LibraryFile.h"
#include "common/Settings.h"
#include "common/gui/GuiServices.h"
#include "hubmain/LibraryManager.h"
#include "hubmain/LibraryManagerHost.h"
#include "hubmain/TFrmMain.h"

using namespace papyra;
using namespace papyra::hub;

namespace {

constexpr int kRows = 100000;

class QuietMessages : public MessagePresenter {
  public:
    int showMessage(int, const std::string&) override { return 1; }
};

class QuietHost : public LibraryManagerHost {
  public:
    void showNotice(const std::string&) override {}
    std::vector<std::string> chooseImageFiles() override { return {}; }
    std::string chooseLibraryFile(bool) override { return {}; }
    void setWallpaper(const WallpaperChoice&, const TInscriptionSettings&) override {}
    void clearWallpaper() override {}
};

// A library of varied entries in random order, written once.
const std::string& LibraryFolder() {
    static QTemporaryDir folder;
    static const std::string path = [] {
        const std::string data = folder.path().toStdString() + "/";
        std::mt19937 random(7);
        const char* const colors[] = {"Unknown",    "2 colors",  "16 colors",
                                      "256 colors", "Highcolor", "Truecolor"};
        const char* const displays[] = {"Auto", "Centered", "Tiled", "Stretched"};
        std::string text;
        for (int i = 0; i < kRows; ++i) {
            const int width = 320 + static_cast<int>(random() % 1700);
            const int height = 200 + static_cast<int>(random() % 1000);
            text += "#FN#/home/user/Pictures/folder" + std::to_string(random() % 300) + "/picture" +
                    std::to_string(random()) + (random() % 2 ? ".jpg" : ".bmp") + "#FN##DM#" +
                    std::to_string(width) + "*" + std::to_string(height) + "#DM##CL#" +
                    colors[random() % 6] + "#CL##IN#" +
                    (random() % 4 ? std::string("Auto") : "Text " + std::to_string(random())) +
                    "#IN##DP#" + displays[random() % 4] + "#DP#\r\n";
        }
        std::ofstream(data + kLibraryFileName, std::ios::binary) << text;
        return data;
    }();
    return path;
}

double ThreadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

struct ShownLibrary {
    QuietHost host;
    PlatformServices services = [] {
        PlatformServices system = MakeSystemServices();
        system.messages = std::make_unique<QuietMessages>();
        return system;
    }();
    LibraryManager manager{host, services, {LibraryFolder(), LibraryFolder()}};
    QTableView view;
    // The longest stretch between two rounds of event handling, in wall time
    // (which includes waiting for a busy machine's processors) and in this
    // thread's processor time.
    double longestGapMs = 0;
    double longestCpuGapMs = 0;
    QElapsedTimer sinceEvents;
    double cpuAtEvents = 0;

    ShownLibrary() {
        manager.loadSettingsAtStart();  // no Data.cfg yet: the defaults
        view.setModel(&manager.viewModel());
        view.setSelectionModel(&manager.viewSelection());
        view.resize(615, 210);
        view.show();
        // The window's busy mode: events once per slice of time.
        auto slices = std::make_shared<EventSlices>([this] { handleEvents(); });
        BusyHooks hooks;
        hooks.begin = [slices] { slices->restart(); };
        hooks.processEvents = [slices] { slices->poll(); };
        manager.setBusyHooks(hooks);
    }

    void handleEvents() {
        longestGapMs = std::max(longestGapMs, sinceEvents.nsecsElapsed() / 1e6);
        longestCpuGapMs = std::max(longestCpuGapMs, ThreadCpuMs() - cpuAtEvents);
        QCoreApplication::processEvents();
        sinceEvents.restart();
        cpuAtEvents = ThreadCpuMs();
    }

    void load() {
        sinceEvents.start();
        cpuAtEvents = ThreadCpuMs();
        manager.loadLibraryAtStart();
        handleEvents();  // the view takes the rows in
    }
};

void BM_LoadLibrary100k(benchmark::State& state) {
    double longest = 0;
    double longestCpu = 0;
    for (auto _ : state) {
        ShownLibrary shown;
        shown.load();
        if (shown.manager.rowCount() != kRows) state.SkipWithError("rows missing");
        longest = std::max(longest, shown.longestGapMs);
        longestCpu = std::max(longestCpu, shown.longestCpuGapMs);
    }
    state.counters["longest_gap_ms"] = longest;
    state.counters["longest_cpu_gap_ms"] = longestCpu;
}
BENCHMARK(BM_LoadLibrary100k)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SortLibrary100k(benchmark::State& state) {
    ShownLibrary shown;
    shown.load();
    shown.manager.selectAll();  // the selection moves with the rows
    const int key = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        shown.manager.sort(6);  // a different order before every sort
        state.ResumeTiming();
        shown.manager.sort(key);
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_SortLibrary100k)->DenseRange(-1, 7)->Unit(benchmark::kMillisecond)->UseRealTime();

// For comparison: the order found by a stable sort that calls the one row
// comparison on every comparison (letters folded, dimensions parsed each time),
// on the same rows; moving them is not included.
void BM_OrderByComparisons100k(benchmark::State& state) {
    ShownLibrary shown;
    shown.load();
    shown.manager.sort(6);
    std::vector<LibraryEntry> rows;
    shown.manager.model().forEachRow(
        [&rows](std::size_t, const LibraryEntry& row) { rows.push_back(row); });
    const int key = static_cast<int>(state.range(0));
    for (auto _ : state) {
        std::vector<std::size_t> order(rows.size());
        std::iota(order.begin(), order.end(), std::size_t{0});
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            return CompareEntries(rows[a], rows[b], key) < 0;
        });
        benchmark::DoNotOptimize(order.data());
    }
}
BENCHMARK(BM_OrderByComparisons100k)->Arg(0)->Arg(1)->Arg(6)->Unit(benchmark::kMillisecond);

void BM_SaveLibrary100k(benchmark::State& state) {
    ShownLibrary shown;
    shown.load();
    for (auto _ : state) shown.manager.saveWallpaperLibrary();
}
BENCHMARK(BM_SaveLibrary100k)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SelectAndRemoveHalf100k(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        ShownLibrary shown;
        shown.load();
        shown.manager.selectAll();
        state.ResumeTiming();
        shown.manager.invertSelection();
        shown.manager.selectAll();
        shown.manager.removeSelected();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_SelectAndRemoveHalf100k)->Unit(benchmark::kMillisecond)->UseRealTime();

// The main window as hubmain starts it on a data folder holding Data.cfg (no
// tips) and the 100,000-entry libfile.wlf: from construction to its first
// paint, and to the end of create() with every row loaded. A zero-interval
// timer stands for the user's events: the longest stretch between two of its
// rounds is the longest the window did not answer.
void BM_WindowStart100k(benchmark::State& state) {
    const std::string data = LibraryFolder();
    TSettingsData settings{};
    DefaultSettings(settings);
    settings.ShowTipsOnStartup = false;
    SaveSettings(settings, data + kSettingsFileName);
    double firstPaint = 0;
    double longestGap = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        QuietHost host;
        double painted = -1;
        struct PaintWatch : QObject {
            std::function<void()> seen;
            bool eventFilter(QObject*, QEvent* event) override {
                if (event->type() == QEvent::Paint && seen) seen();
                return false;
            }
        } watch;
        watch.seen = [&] {
            if (painted < 0) painted = clock.nsecsElapsed() / 1e6;
        };
        double gap = 0;
        QElapsedTimer sinceTick;
        QTimer probe;
        probe.setInterval(0);
        QObject::connect(&probe, &QTimer::timeout, [&] {
            gap = std::max(gap, sinceTick.nsecsElapsed() / 1e6);
            sinceTick.restart();
        });
        {
            PlatformServices services = MakePlatformServices();
            TFrmMain window({data, data}, services, &host);
            window.installEventFilter(&watch);
            sinceTick.start();
            probe.start();
            window.create();
            probe.stop();
            if (window.manager().rowCount() != kRows) state.SkipWithError("rows missing");
            state.PauseTiming();
        }
        state.ResumeTiming();
        firstPaint = std::max(firstPaint, painted);
        longestGap = std::max(longestGap, gap);
    }
    state.counters["first_paint_ms"] = firstPaint;
    state.counters["longest_gap_ms"] = longestGap;
}
BENCHMARK(BM_WindowStart100k)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    return papyra::bench::RunBenchmarks<QApplication>(argc, argv, true);
}
