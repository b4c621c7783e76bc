// Composing a wallpaper: a 4000 x 3000 JPEG decoded, inscribed and written as BMP.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QGuiApplication>
#include <string>

#include "bench/QtBenchmarkMain.h"
#include "common/Compose.h"
#include "common/Inscription.h"
#include "platform/Bitmap.h"
#include "platform/ImageFile.h"

namespace papyra {
namespace {

const std::string kLargeJpeg = std::string(PAPYRA_LARGE_TESTDATA) + "/jpeg/large_4000x3000.jpg";

TInscriptionSettings BenchSettings() {
    TInscriptionSettings settings;
    settings.FontName = "DejaVu Sans";
    settings.FontSize = 14;
    settings.FontColor = 0x00FFFFFF;
    settings.Position = 2;
    settings.Margin = 20;
    settings.LineSpacing = 10;
    settings.DayStyle = 2;
    settings.DateStyle = 15;
    settings.Lines[0] = "[Calendar]";
    settings.Lines[1] = "[Filename]";
    settings.Lines[2] = "A line of text of our own";
    return settings;
}

std::string OutPath() {
    return QDir::tempPath().toStdString() + "/papyra-bench-wallpaper.bmp";
}

// The whole of ComposeWallpaper: decode, draw three lines, write the BMP.
void BM_ComposeLargeJpeg(benchmark::State& state) {
    const TInscriptionSettings settings = BenchSettings();
    for (auto _ : state)
        ComposeWallpaper(kLargeJpeg, settings, kStretched, true, false, "", OutPath());
    std::remove(OutPath().c_str());
}
BENCHMARK(BM_ComposeLargeJpeg)->Unit(benchmark::kMillisecond);

// Its parts: decoding alone, and drawing the inscription on the decoded bitmap.
void BM_DecodeLargeJpeg(benchmark::State& state) {
    for (auto _ : state) {
        Bitmap bitmap;
        LoadImageAsBitmap(kLargeJpeg, bitmap);
        benchmark::DoNotOptimize(bitmap.data());
    }
}
BENCHMARK(BM_DecodeLargeJpeg)->Unit(benchmark::kMillisecond);

void BM_DrawInscriptionOnLargeBitmap(benchmark::State& state) {
    const TInscriptionSettings settings = BenchSettings();
    Bitmap bitmap;
    LoadImageAsBitmap(kLargeJpeg, bitmap);
    const std::vector<std::string> lines =
        BuildInscriptionLines(settings, kLargeJpeg, true, false, "");
    for (auto _ : state) DrawInscription(bitmap, lines, settings);
}
BENCHMARK(BM_DrawInscriptionOnLargeBitmap)->Unit(benchmark::kMillisecond);

// A 1600x1200 picture placed zoomed (arg 3) or fitted (arg 4) on a 1920x1080
// screen: the scaling and copies a zoomed or fitted composition adds.
void BM_PlaceOnScreen(benchmark::State& state) {
    Bitmap picture(1600, 1200, PixelFormat::Bpp24);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < 3 * picture.width(); ++x)
            picture.row(y)[x] = static_cast<std::uint8_t>(x * 7 + y);
    const ScreenFrame frame{{1920, 1080}, 0xFF000000};
    const auto manner = static_cast<DisplayManner>(state.range(0));
    for (auto _ : state) {
        Bitmap placed = PlaceOnScreen(picture, manner, frame);
        benchmark::DoNotOptimize(placed.data());
    }
}
BENCHMARK(BM_PlaceOnScreen)->Arg(kZoomed)->Arg(kFitted)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace papyra

int main(int argc, char** argv) {
    return papyra::bench::RunBenchmarks<QGuiApplication>(argc, argv, true);
}
