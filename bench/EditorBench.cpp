// The editor as a user meets it, on the offscreen platform: opening a
// 4000x3000 JPEG until the picture is painted, and a scripted drag of the
// filter dialog's slider over a 1920x1080 picture with the preview on.
// Figures: bench/README.md.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QSlider>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <ctime>

#include "BenchPictures.h"
#include "bench/QtBenchmarkMain.h"
#include "common/gui/GuiServices.h"
#include "effects/EffectTable.h"
#include "pixtool/EffectImageView.h"
#include "pixtool/TFrmMain.h"
#include "pixtool/TFrmScale.h"
#include "platform/ImageFile.h"

namespace {

using namespace papyra;
using namespace papyra::editor;

// Counts the paints of the watched widget.
class PaintCounter : public QObject {
  public:
    int paints = 0;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++paints;
        }
        return false;
    }
};

// CPU time of the whole process (the preview's thread and Qt's helpers), in
// ns: on a machine shared with other work it shows what the wall time hides.
qint64 ProcessCpuNs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<qint64>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

// Runs the event loop until `done` holds. The loop sleeps between events, as
// a program's does, so that a preview's worker threads have the processors;
// a tick every millisecond makes sure it looks at `done` often enough.
template <class Done>
void ProcessUntil(Done done) {
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    tick.start(1);
    while (!done()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// Start-up with a 4000x3000 JPEG on the command line until its picture is
// painted in the window.
void BM_OpenJpeg4000x3000(benchmark::State& state) {
    QTemporaryDir folder;
    const std::string file = folder.filePath("large.jpg").toStdString();
    SavePictureAsJpeg(bench::MakePicture(4000, 3000), file);
    BoxMessagePresenter boxes;
    for (auto _ : state) {
        TFrmMain window(boxes);
        PaintCounter paints;
        window.imageView()->installEventFilter(&paints);
        QElapsedTimer clock;
        const qint64 cpuStart = ProcessCpuNs();
        clock.start();
        window.FormCreate({file});
        ProcessUntil([&] { return paints.paints > 0; });
        state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) / 1e9);
        state.counters["cpu ms"] = static_cast<double>(ProcessCpuNs() - cpuStart) / 1e6;
        if (window.imageView()->image().picture().width() != 4000)
            state.SkipWithError("not loaded");
        window.hide();
    }
}
BENCHMARK(BM_OpenJpeg4000x3000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// One paint of the effect image with a picture shrunk into the design-size
// image area (every preview ends with one).
void BM_PaintShrunkPicture(benchmark::State& state) {
    EffectImageView view;
    view.resize(500, 348);
    view.image().setPicture(
        bench::MakePicture(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))));
    PaintCounter paints;
    view.installEventFilter(&paints);
    view.show();
    ProcessUntil([&] { return paints.paints > 0; });
    for (auto _ : state) view.repaint();
    if (paints.paints < state.iterations()) state.SkipWithError("not painted");
}
BENCHMARK(BM_PaintShrunkPicture)
    ->Args({1920, 1080})
    ->Args({4000, 3000})
    ->Unit(benchmark::kMillisecond);

// A one-second drag of the slider (2 to 98, or 99 to 3) with the preview on,
// the mouse holding it and moving every 10 ms (the event loop sleeping
// between events); then a last move (99, or 2)
// starts computing and the last move (100, or 1) with the release arrives
// just after it, the slowest case.
// Counters: previews painted per second during the drag and the CPU time
// per preview; the time from the release until the released position is
// painted, in wall and CPU time.
void BM_SliderDrag(benchmark::State& state) {
    const int number = static_cast<int>(state.range(0));
    const bool rightwards = state.range(1) != 0;
    state.SetLabel(FindEffectByNumber(number)->caption);
    static const Bitmap picture = bench::MakePicture(1920, 1080);

    double previewsPerSecond = 0;
    double releaseMs = 0;
    double cpuPerPreviewMs = 0;
    double releaseCpuMs = 0;
    for (auto _ : state) {
        EffectImageView view;
        view.resize(500, 348);
        view.image().setPicture(picture);
        view.show();
        TFrmScale dialog;
        dialog.setEffectName(QString::fromLatin1(FindEffectByNumber(number)->caption));
        dialog.setEffectIndex(number);
        dialog.setEffectBmp(view.image());
        dialog.trackBar()->setValue(rightwards ? 1 : 100);
        dialog.show();
        ProcessUntil([&] { return !dialog.previewPending(); });

        QElapsedTimer clock;
        PaintCounter paints;
        view.installEventFilter(&paints);
        const qint64 dragCpu = ProcessCpuNs();
        dialog.trackBar()->setSliderDown(true);
        clock.start();
        constexpr qint64 kDragNs = 1'000'000'000;
        QTimer mouse;
        mouse.setTimerType(Qt::PreciseTimer);
        QObject::connect(&mouse, &QTimer::timeout, [&] {
            const int step = static_cast<int>(97 * clock.nsecsElapsed() / kDragNs);
            dialog.trackBar()->setValue(rightwards ? 2 + std::min(step, 96)
                                                   : 99 - std::min(step, 96));
        });
        mouse.start(10);
        ProcessUntil([&] { return clock.nsecsElapsed() >= kDragNs; });
        mouse.stop();
        const int dragPaints = paints.paints;
        const qint64 dragEnd = clock.nsecsElapsed();
        const qint64 dragCpuEnd = ProcessCpuNs();

        // The last move of the drag starts computing; the release comes just after.
        dialog.trackBar()->setValue(rightwards ? 99 : 2);
        ProcessUntil([&] { return dialog.previewComputingNewest(); });
        const qint64 release = clock.nsecsElapsed();
        const qint64 releaseCpu = ProcessCpuNs();
        dialog.trackBar()->setValue(rightwards ? 100 : 1);
        dialog.trackBar()->setSliderDown(false);
        ProcessUntil([&] { return !dialog.previewPending(); });
        // Painted now, whether or not the loop painted it already (counted twice then).
        view.repaint();
        const qint64 shown = clock.nsecsElapsed();
        const qint64 shownCpu = ProcessCpuNs();

        previewsPerSecond = dragPaints * 1e9 / static_cast<double>(dragEnd);
        releaseMs = static_cast<double>(shown - release) / 1e6;
        cpuPerPreviewMs = static_cast<double>(dragCpuEnd - dragCpu) / 1e6 / std::max(dragPaints, 1);
        releaseCpuMs = static_cast<double>(shownCpu - releaseCpu) / 1e6;
        state.SetIterationTime(static_cast<double>(shown) / 1e9);
        dialog.reject();
    }
    state.counters["previews/s"] = previewsPerSecond;
    state.counters["release ms"] = releaseMs;
    state.counters["cpu ms/preview"] = cpuPerPreviewMs;
    state.counters["release cpu ms"] = releaseCpuMs;
}
BENCHMARK(BM_SliderDrag)
    ->ArgsProduct({benchmark::CreateDenseRange(0, 20, 1), {1, 0}})
    ->ArgNames({"effect", "right"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    return papyra::bench::RunBenchmarks<QApplication>(argc, argv, true);
}
