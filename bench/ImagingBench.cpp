// Image codec speed: JPEG header inspection by picture size, JPEG decoding,
// BMP reading (against plainly reading the file's bytes) and writing.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchPictures.h"
#include "platform/BmpReader.h"
#include "platform/BmpWriter.h"
#include "platform/Error.h"
#include "platform/ImageFile.h"
#include "platform/JpegReader.h"
#include "platform/JpegWriter.h"

using namespace papyra;
namespace fs = std::filesystem;

namespace {

// Input files, made once per run in a private temporary folder.
class Inputs {
  public:
    // The instance is built on first call and destroyed at program exit, so every benchmark shares
    // one folder and its removal runs once after all of them.
    static Inputs& Get() {
        static Inputs inputs;
        return inputs;
    }
    // The error_code overload reports a failure instead of throwing, so an incomplete removal at
    // exit is silently ignored.
    ~Inputs() {
        std::error_code ignored;
        fs::remove_all(mFolder, ignored);
    }

    // Caches one file per size: the first call encodes the picture and writes it, and later calls
    // return the stored path. The returned reference stays valid because inserting into a std::map
    // never moves existing entries.
    const std::string& jpeg(int width, int height) {
        const std::string name = "photo" + std::to_string(width) + "x" + std::to_string(height);
        auto it = mFiles.find(name);
        if (it == mFiles.end()) {
            const std::string path = (mFolder / (name + ".jpg")).string();
            // Encoding happens here, before the caller's timed loop starts, so it never counts
            // toward a measurement.
            Write(path, EncodeJpeg(bench::PhotoPicture(width, height)));
            it = mFiles.emplace(name, path).first;
        }
        return it->second;
    }
    // Same caching as jpeg, under a different name prefix, so a JPEG and a BMP of one size never
    // share an entry.
    const std::string& bmp(int width, int height) {
        const std::string name = "picture" + std::to_string(width) + "x" + std::to_string(height);
        auto it = mFiles.find(name);
        if (it == mFiles.end()) {
            const std::string path = (mFolder / (name + ".bmp")).string();
            Write(path, EncodeBmp(bench::PhotoPicture(width, height)));
            it = mFiles.emplace(name, path).first;
        }
        return it->second;
    }
    // Only forms a path inside the run's folder; nothing is created or cached.
    std::string scratch(const std::string& name) const { return (mFolder / name).string(); }

  private:
    Inputs() {
        // The process id in the name keeps concurrent runs from sharing or deleting each other's
        // files.
        mFolder = fs::temp_directory_path() / ("papyra-bench-" + std::to_string(::getpid()));
        fs::create_directories(mFolder);
    }
    static void Write(const std::string& path, const std::string& bytes) {
        // The temporary stream is closed at the end of the statement, so the file is complete
        // before any benchmark reads it.
        std::ofstream(path, std::ios::binary)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    fs::path mFolder;
    // Maps a name such as photo320x240 to that file's full path.
    std::map<std::string, std::string> mFiles;
};

// Header inspection: the cost must not grow with the pixel count.
void BM_InspectJpegHeader(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    // Height is three quarters of the width: 320 gives 240, 1600 gives 1200 and 4000 gives 3000.
    // The largest case therefore reuses the file of the decode benchmark.
    const int height = width * 3 / 4;
    const std::string& path = Inputs::Get().jpeg(width, height);
    for (auto _ : state) {
        const ImageInfo info = InspectImage(path);
        benchmark::DoNotOptimize(info.width);
    }
    state.SetLabel(std::to_string(width) + "x" + std::to_string(height));
}
BENCHMARK(BM_InspectJpegHeader)->Arg(320)->Arg(1600)->Arg(4000)->Unit(benchmark::kMicrosecond);

void BM_DecodeJpeg4000x3000(benchmark::State& state) {
    const std::string& path = Inputs::Get().jpeg(4000, 3000);
    for (auto _ : state) {
        Bitmap b = ReadJpegFile(path);
        benchmark::DoNotOptimize(b.data());
    }
    // Items are pixels, 12,000,000 per round, so the report reads as pixels per second.
    state.SetItemsProcessed(state.iterations() * 4000 * 3000);
}
BENCHMARK(BM_DecodeJpeg4000x3000)->Unit(benchmark::kMillisecond);

void BM_EncodeJpeg4000x3000(benchmark::State& state) {
    // The picture is generated once outside the loop, so only encoding is timed.
    const Bitmap picture = bench::PhotoPicture(4000, 3000);
    for (auto _ : state) {
        std::string file = EncodeJpeg(picture);
        benchmark::DoNotOptimize(file.data());
    }
}
BENCHMARK(BM_EncodeJpeg4000x3000)->Unit(benchmark::kMillisecond);

// The floor for BMP reading: the file's bytes copied from the page cache.
void BM_ReadBytes4000x3000(benchmark::State& state) {
    const std::string& path = Inputs::Get().bmp(4000, 3000);
    // The buffer is sized once and reused, so each round times only open, read and close.
    std::vector<std::uint8_t> buffer(fs::file_size(path));
    for (auto _ : state) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        std::size_t done = 0;
        // read may return fewer bytes than asked, so the loop keeps going. An error or an early
        // end stops it with done short of the size.
        while (done < buffer.size()) {
            const ssize_t n = ::read(fd, buffer.data() + done, buffer.size() - done);
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
        ::close(fd);
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(buffer.size()));
}
BENCHMARK(BM_ReadBytes4000x3000)->Unit(benchmark::kMillisecond);

// The same into a buffer allocated for each read, as a decoder must.
void BM_ReadBytesFreshBuffer4000x3000(benchmark::State& state) {
    const std::string& path = Inputs::Get().bmp(4000, 3000);
    const std::size_t size = fs::file_size(path);
    for (auto _ : state) {
        // A new allocation each round adds its cost, which BM_ReadBytes4000x3000 leaves out.
        std::unique_ptr<std::uint8_t[]> buffer(new std::uint8_t[size]);
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        std::size_t done = 0;
        while (done < size) {
            const ssize_t n = ::read(fd, buffer.get() + done, size - done);
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
        ::close(fd);
        benchmark::DoNotOptimize(buffer.get());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(size));
}
BENCHMARK(BM_ReadBytesFreshBuffer4000x3000)->Unit(benchmark::kMillisecond);

void BM_ReadBmp4000x3000(benchmark::State& state) {
    const std::string& path = Inputs::Get().bmp(4000, 3000);
    for (auto _ : state) {
        Bitmap b = ReadBmpFile(path);
        benchmark::DoNotOptimize(b.data());
    }
    // Bytes are counted as the file size, the same measure as the two raw-read benchmarks, so
    // their rates compare directly.
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(fs::file_size(path)));
}
BENCHMARK(BM_ReadBmp4000x3000)->Unit(benchmark::kMillisecond);

void BM_EncodeBmp4000x3000(benchmark::State& state) {
    const Bitmap picture = bench::PhotoPicture(4000, 3000);
    for (auto _ : state) {
        std::string file = EncodeBmp(picture);
        benchmark::DoNotOptimize(file.data());
    }
    // Counts three bytes per pixel, 36,000,000 per round, without the file header.
    state.SetBytesProcessed(state.iterations() * 4000 * 3000 * 3);
}
BENCHMARK(BM_EncodeBmp4000x3000)->Unit(benchmark::kMillisecond);

// The editor's save: encode, write a temporary file, flush it to disk, rename.
void BM_SavePictureAsBitmap4000x3000(benchmark::State& state) {
    const Bitmap picture = bench::PhotoPicture(4000, 3000);
    const std::string path = Inputs::Get().scratch("saved.bmp");
    // Each round overwrites the same scratch file.
    for (auto _ : state) SavePictureAsBitmap(picture, path);
    state.SetBytesProcessed(state.iterations() * 4000 * 3000 * 3);
}
BENCHMARK(BM_SavePictureAsBitmap4000x3000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
