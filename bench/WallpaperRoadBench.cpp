// Where the time of one wallpaper change goes, step by step, for a 1920x1080
// JPEG on a 1920x1080 screen: decoding, writing wallpaper.bmp (waiting for the
// disk or not), the registry values, and painting the root window (needs an X
// server of that size, else that step is skipped):
//   PAPYRA_XVFB_SCREEN=1920x1080x24 tests/x11/with-xvfb.sh build/bin/bench_wallpaper_road
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/BenchPictures.h"
#include "platform/Bitmap.h"
#include "platform/BitmapImage.h"
#include "platform/Error.h"
#include "platform/ImageFile.h"
#include "platform/Registry.h"
#include "platform/x11/RootWallpaper.h"

namespace papyra {
namespace {

namespace fs = std::filesystem;

// A private folder with the picture as a JPEG, made once per run.
struct Scene {
    static Scene& Get() {
        static Scene scene;
        return scene;
    }
    ~Scene() {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
    fs::path folder;
    std::string jpeg;
    Bitmap picture;

  private:
    Scene() {
        folder = fs::temp_directory_path() / ("papyra-road-" + std::to_string(::getpid()));
        fs::create_directories(folder);
        jpeg = (folder / "photo.jpg").string();
        SavePictureAsJpeg(bench::PhotoPicture(1920, 1080), jpeg);
        LoadImageAsBitmap(jpeg, picture);
    }
};

void BM_DecodeJpeg1920x1080(benchmark::State& state) {
    Scene& scene = Scene::Get();
    for (auto _ : state) {
        Bitmap bitmap;
        LoadImageAsBitmap(scene.jpeg, bitmap);
        benchmark::DoNotOptimize(bitmap.data());
    }
}
BENCHMARK(BM_DecodeJpeg1920x1080)->Unit(benchmark::kMillisecond)->UseRealTime();

// Arg 1: wait for the disk (fsync of the file and its folder), as for the
// user's files; 0: as wallpaper.bmp is written now.
void BM_SaveWallpaperBmp(benchmark::State& state) {
    Scene& scene = Scene::Get();
    const std::string path = (scene.folder / "wallpaper.bmp").string();
    const Durability durability = state.range(0) ? Durability::Synced : Durability::Derived;
    for (auto _ : state) SavePictureAsBitmap(scene.picture, path, durability);
}
BENCHMARK(BM_SaveWallpaperBmp)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// The three values of channel 1 in one replacement of registry.ini.
void BM_RegistryWallpaperValues(benchmark::State& state) {
    Scene& scene = Scene::Get();
    Registry registry((scene.folder / "config").string());
    bool tiled = false;
    for (auto _ : state) {
        tiled = !tiled;
        registry.writeStrings(kDesktopKey, {{"Wallpaper", "/a/wallpaper.bmp"},
                                            {"WallpaperStyle", "0"},
                                            {"TileWallpaper", tiled ? "1" : "0"}});
    }
}
BENCHMARK(BM_RegistryWallpaperValues)->Unit(benchmark::kMillisecond)->UseRealTime();

// Channel 2 from the picture in memory: render for the screen, hand it to the
// server, publish and release the previous pixmap.
void BM_PaintRoot(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("needs an X server (see the comment at the top)");
        return;
    }
    Scene& scene = Scene::Get();
    const QImage picture = BitmapAsImage(scene.picture);
    for (auto _ : state) PaintRootWallpaper(picture, 0, qRgb(0, 0, 0));
}
BENCHMARK(BM_PaintRoot)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace papyra

BENCHMARK_MAIN();
