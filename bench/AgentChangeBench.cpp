// The running agent's wallpaper change as a user meets it: from the change
// hotkey (Alt+C) to the new root pixmap. Needs an X server with XTEST, best a
// private one of the size to measure:
//   PAPYRA_XVFB_SCREEN=1920x1080x24 tests/x11/with-xvfb.sh build/bin/bench_agent_change
// PAPYRA_BENCH_TRAYTOOL names another traytool to measure (an older build).
// traytool runs from a private portable folder with a library of two
// 1920x1080 JPEGs; every iteration presses the hotkey and waits until
// _XROOTPMAP_ID names a new pixmap.
#include <X11/keysym.h>
#include <benchmark/benchmark.h>
#include <poll.h>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>
#include <xcb/xtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "bench/BenchPictures.h"
#include "bench/QtBenchmarkMain.h"
#include "common/Settings.h"
#include "platform/Bitmap.h"
#include "platform/ImageFile.h"

namespace papyra {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The benchmark's own X client: presses keys and watches the root.
class Observer {
  public:
    // Connects to the display named by DISPLAY and looks up everything the benchmark needs: the
    // first screen's root window, the _XROOTPMAP_ID atom, and the keycodes for Alt and C.
    Observer() : mConnection(xcb_connect(nullptr, nullptr)) {
        // On a failed connection the atom and keycodes stay 0, so usable() reports false.
        if (xcb_connection_has_error(mConnection)) return;
        mRoot = xcb_setup_roots_iterator(xcb_get_setup(mConnection)).data->root;
        const char* name = "_XROOTPMAP_ID";
        auto* atom = xcb_intern_atom_reply(
            mConnection, xcb_intern_atom(mConnection, 0, std::strlen(name), name), nullptr);
        // A failed intern leaves mAtom at 0, which usable() rejects; std::free on a null reply
        // does nothing.
        mAtom = atom ? atom->atom : 0;
        std::free(atom);
        const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        // Selecting property-change events on the root is what lets waitForNewPixmap see every
        // rewrite of _XROOTPMAP_ID.
        xcb_change_window_attributes(mConnection, mRoot, XCB_CW_EVENT_MASK, &mask);
        xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(mConnection);
        mAlt = First(xcb_key_symbols_get_keycode(symbols, XK_Alt_L));
        mC = First(xcb_key_symbols_get_keycode(symbols, XK_c));
        xcb_key_symbols_free(symbols);
        // Flushing now makes the event mask take effect before the agent is started, so its first
        // wallpaper is not missed.
        xcb_flush(mConnection);
    }
    ~Observer() { xcb_disconnect(mConnection); }
    bool usable() const { return !xcb_connection_has_error(mConnection) && mAtom && mAlt && mC; }

    void pressChangeHotkey() {
        // Faked in the order Alt down, C down, C up, Alt up, so the server sees C pressed while
        // Alt is held, as a user's chord.
        for (const auto& [type, code] : {std::pair{XCB_KEY_PRESS, mAlt},
                                         {XCB_KEY_PRESS, mC},
                                         {XCB_KEY_RELEASE, mC},
                                         {XCB_KEY_RELEASE, mAlt}})
            xcb_test_fake_input(mConnection, type, code, XCB_CURRENT_TIME, mRoot, 0, 0, 0);
        // Without the flush the fake input would stay buffered and no change would start.
        xcb_flush(mConnection);
    }
    // Waits for a change of _XROOTPMAP_ID; false after `timeout`.
    bool waitForNewPixmap(std::chrono::milliseconds timeout) {
        const auto deadline = Clock::now() + timeout;
        while (Clock::now() < deadline) {
            // Drains every queued event before sleeping; events other than a notify for the atom
            // are dropped.
            while (xcb_generic_event_t* event = xcb_poll_for_event(mConnection)) {
                // Masking off the 0x80 bit also accepts events delivered through SendEvent. A
                // notify for the atom counts whatever its state.
                const bool ours =
                    (event->response_type & 0x7F) == XCB_PROPERTY_NOTIFY &&
                    reinterpret_cast<xcb_property_notify_event_t*>(event)->atom == mAtom;
                std::free(event);
                if (ours) return true;
            }
            // Stops at once on a broken connection instead of spinning until the deadline.
            if (xcb_connection_has_error(mConnection)) return false;
            pollfd ready{xcb_get_file_descriptor(mConnection), POLLIN, 0};
            // Sleeps until the connection has data or 5 ms pass, so the deadline is still checked
            // without busy looping.
            poll(&ready, 1, 5);
        }
        return false;
    }

  private:
    // Takes the list returned by xcb_key_symbols_get_keycode, frees it, and keeps only its first
    // keycode, or 0 when there is none.
    static xcb_keycode_t First(xcb_keycode_t* codes) {
        const xcb_keycode_t code = codes ? codes[0] : 0;
        std::free(codes);
        return code;
    }
    xcb_connection_t* mConnection;
    xcb_window_t mRoot = 0;
    xcb_atom_t mAtom = 0;
    xcb_keycode_t mAlt = 0, mC = 0;
};

void BM_AgentChangeOnHotkey(benchmark::State& state) {
    Observer observer;
    if (!observer.usable()) {
        state.SkipWithError("needs an X server with XTEST (see the comment at the top)");
        return;
    }
    // The folder is removed when the function returns, after the agent has been terminated.
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString() + "/";
    const char* other = std::getenv("PAPYRA_BENCH_TRAYTOOL");
    fs::copy_file(other ? other : PAPYRA_TRAYTOOL, folder + "traytool");
    // Seeds 1 and 2 make the two pictures' noise differ.
    for (int i = 0; i < 2; ++i)
        SavePictureAsJpeg(bench::PhotoPicture(1920, 1080, static_cast<std::uint32_t>(i + 1)),
                          folder + "photo" + std::to_string(i) + ".jpg");
    // One record per picture: path, dimensions, colours, inscription and display manner between
    // paired tags, each line ending in CRLF.
    std::ofstream library(folder + "libfile.wlf", std::ios::binary);
    for (int i = 0; i < 2; ++i)
        library << "#FN#" << folder << "photo" << i
                << ".jpg#FN##DM#1920*1080#DM##CL#Truecolor#CL##IN#Auto#IN##DP#Centered#DP#\r\n";
    library.close();
    TSettingsData settings{};
    DefaultSettings(settings);
    settings.ChangerMode = 1;  // one change at start: then the hotkeys are bound
    SaveSettings(settings, folder + "Data.cfg");

    QProcess agent;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Points the agent's home, config and runtime folders into the temporary folder, so no user
    // files are read or changed.
    env.insert("HOME", QString::fromStdString(folder));
    env.insert("XDG_CONFIG_HOME", QString::fromStdString(folder + "config"));
    env.insert("XDG_RUNTIME_DIR", QString::fromStdString(folder));
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.remove("XDG_CURRENT_DESKTOP");
    agent.setProcessEnvironment(env);
    agent.start(QString::fromStdString(folder + "traytool"), {});
    // This wait absorbs start-up and the change at start, so the timed loop measures only hotkey
    // changes.
    if (!observer.waitForNewPixmap(std::chrono::seconds(30))) {
        state.SkipWithError("the agent did not set its first wallpaper");
        return;
    }
    for (auto _ : state) {
        // Each iteration is timed from just before the key presses to the notify.
        const auto start = Clock::now();
        observer.pressChangeHotkey();
        // After a timeout the loop stops, but the agent is still terminated below.
        if (!observer.waitForNewPixmap(std::chrono::seconds(10))) {
            state.SkipWithError("no new root pixmap after the hotkey");
            break;
        }
        // With UseManualTime this figure, in seconds, replaces the loop's own timing.
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
    // Sends SIGTERM, then waits up to 10 s for the agent to exit.
    agent.terminate();
    agent.waitForFinished(10000);
}
// A fixed 30 hotkey presses keeps the run length bounded by the 10 s timeout per press.
BENCHMARK(BM_AgentChangeOnHotkey)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace
}  // namespace papyra

int main(int argc, char** argv) {
    return papyra::bench::RunBenchmarks<QCoreApplication>(argc, argv, false);
}
