// hubmain as a user starts it: from the process start to the first pixels of
// its main window on the screen. Needs an X server, best a private one:
//   tests/x11/with-xvfb.sh build/bin/bench_hub_first_paint
// hubmain runs from a private portable folder holding Data.cfg (no tips at
// start) and a libfile.wlf of 0 or 100,000 entries. Every iteration starts it,
// watches a patch of the screen where the window opens (centred) until it
// changes, then ends it with SIGTERM and waits until the patch is as before.
#include <benchmark/benchmark.h>
#include <xcb/xcb.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "bench/QtBenchmarkMain.h"
#include "common/LibraryFile.h"
#include "common/Settings.h"

namespace papyra {
namespace {

using Clock = std::chrono::steady_clock;

// The benchmark's own X client: reads a patch of the root window's screen.
class ScreenPatch {
  public:
    ScreenPatch() : mConnection(xcb_connect(nullptr, nullptr)) {
        if (xcb_connection_has_error(mConnection)) return;
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(mConnection)).data;
        mRoot = screen->root;
        // Inside the 632x432 window wherever it is centred.
        mX = static_cast<std::int16_t>(screen->width_in_pixels / 2 - 100);
        mY = static_cast<std::int16_t>(screen->height_in_pixels / 2 - 100);
    }
    ~ScreenPatch() { xcb_disconnect(mConnection); }
    bool usable() const { return !xcb_connection_has_error(mConnection); }

    std::vector<std::uint8_t> read() const {
        auto* reply = xcb_get_image_reply(
            mConnection,
            xcb_get_image(mConnection, XCB_IMAGE_FORMAT_Z_PIXMAP, mRoot, mX, mY, 200, 200, ~0u),
            nullptr);
        if (!reply) return {};
        const std::uint8_t* data = xcb_get_image_data(reply);
        std::vector<std::uint8_t> pixels(data, data + xcb_get_image_data_length(reply));
        std::free(reply);
        return pixels;
    }

    // Polls every 2 ms until the patch differs from (or, with `same`, equals)
    // `reference`; false after the timeout.
    bool waitUntil(const std::vector<std::uint8_t>& reference, bool same,
                   std::chrono::seconds timeout) const {
        const auto deadline = Clock::now() + timeout;
        while (Clock::now() < deadline) {
            if ((read() == reference) == same) return true;
            QThread::usleep(2000);
        }
        return false;
    }

  private:
    xcb_connection_t* mConnection;
    xcb_window_t mRoot = 0;
    std::int16_t mX = 0;
    std::int16_t mY = 0;
};

void WriteLibrary(const std::string& path, int entries) {
    std::ofstream file(path, std::ios::binary);
    for (int i = 0; i < entries; ++i)
        file << "#FN#/home/user/Pictures/folder" << i % 300 << "/picture" << i
             << (i % 2 ? ".jpg" : ".bmp") << "#FN##DM#" << 640 + i % 1400 << "*" << 480 + i % 900
             << "#DM##CL#Truecolor#CL##IN#Auto#IN##DP#Auto#DP#\r\n";
}

void BM_HubFirstPaint(benchmark::State& state) {
    // One connection for the whole run: a server that has lost its last client
    // resets, and a connection made meanwhile fails.
    static ScreenPatch screen;
    if (!screen.usable()) {
        state.SkipWithError("needs an X server (see the comment at the top)");
        return;
    }
    QTemporaryDir dir;
    const QString root = dir.path();
    for (const char* folder : {"prog", "home/.config", "home/.local/share", "run"})
        QDir(root).mkpath(QString::fromLatin1(folder));
    QFile::setPermissions(root + "/run", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const std::string program = root.toStdString() + "/prog/";
    if (!QFile::copy(QStringLiteral(PAPYRA_HUBMAIN), QString::fromStdString(program + "hubmain"))) {
        state.SkipWithError("cannot copy hubmain");
        return;
    }
    TSettingsData settings{};
    DefaultSettings(settings);
    settings.ShowTipsOnStartup = false;
    settings.LaunchTrayAgentOnStartup = false;
    SaveSettings(settings, program + kSettingsFileName);
    const int entries = static_cast<int>(state.range(0));

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", root + "/home");
    env.insert("XDG_CONFIG_HOME", root + "/home/.config");
    env.insert("XDG_DATA_HOME", root + "/home/.local/share");
    env.insert("XDG_RUNTIME_DIR", root + "/run");
    env.insert("QT_QPA_PLATFORM", "xcb");
    const std::vector<std::uint8_t> background = screen.read();
    for (auto _ : state) {
        state.PauseTiming();
        WriteLibrary(program + kLibraryFileName, entries);  // shutdown rewrote it
        QProcess hub;
        hub.setProcessEnvironment(env);
        state.ResumeTiming();
        const auto start = Clock::now();
        hub.start(QString::fromStdString(program + "hubmain"), {});
        const bool painted = screen.waitUntil(background, false, std::chrono::seconds(30));
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        state.PauseTiming();
        hub.terminate();
        const bool ended = hub.waitForFinished(120000);
        const bool cleared = screen.waitUntil(background, true, std::chrono::seconds(10));
        state.ResumeTiming();
        if (!painted || !ended || !cleared) {
            state.SkipWithError(!painted ? "no window appeared" : "hubmain did not end");
            if (!ended) hub.kill();
            break;
        }
    }
}
BENCHMARK(BM_HubFirstPaint)
    ->Arg(0)
    ->Arg(100000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

}  // namespace
}  // namespace papyra

int main(int argc, char** argv) {
    return papyra::bench::RunBenchmarks<QCoreApplication>(argc, argv, false);
}
