#include "platform/DesktopSetting.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

#include "platform/Error.h"

namespace papyra {

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

// One deadline for all a change asks of the desktop's own tools: a hung
// settings daemon costs a change this long at most, as the channel's failure.
constexpr std::chrono::seconds kDesktopChangeTime{5};

std::string Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// A GVariant text literal of a string, as gsettings parses it.
std::string GVariantString(const std::string& text) {
    std::string out = "'";
    for (const char c : text) {
        if (c == '\'' || c == '\\') out += '\\';
        out += c;
    }
    return out + "'";
}

// A JavaScript string literal.
std::string ScriptString(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\')
            out += std::string("\\") + c;
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else
            out += c;
    }
    return out + "\"";
}

std::string FileUri(const std::string& path) {
    if (path.empty()) return {};
    return QUrl::fromLocalFile(QString::fromStdString(path))
        .toString(QUrl::FullyEncoded)
        .toStdString();
}

// The GNOME-family picture-options name of a manner.
std::string GnomeOption(const std::string& path, std::uint8_t manner) {
    if (path.empty()) return "none";
    switch (manner) {
        case 1:
            return "wallpaper";
        case 2:
            return "stretched";
        case 3:
            return "zoom";
        case 4:
            return "scaled";
        default:
            return "centered";
    }
}

std::vector<ToolCall> XfceCalls(const std::string& path, std::uint8_t manner,
                                const std::vector<std::string>& properties) {
    std::vector<std::string> images;
    const std::string suffix = "/last-image";
    for (const std::string& p : properties)
        if (p.rfind("/backdrop/", 0) == 0 && p.size() > suffix.size() &&
            p.compare(p.size() - suffix.size(), suffix.size(), suffix) == 0)
            images.push_back(p);
    if (images.empty()) images.push_back("/backdrop/screen0/monitor0/workspace0/last-image");
    // image-style: 0 none, 1 centred, 2 tiled, 3 stretched, 4 scaled (fitted), 5 zoomed.
    constexpr int kStyles[] = {1, 2, 3, 5, 4};
    const int style = path.empty() ? 0 : manner < 5 ? kStyles[manner] : 1;
    std::vector<ToolCall> calls;
    for (const std::string& image : images) {
        const std::string styleProperty =
            image.substr(0, image.size() - suffix.size()) + "/image-style";
        calls.push_back({"xfconf-query",
                         {"-c", "xfce4-desktop", "-p", styleProperty, "-n", "-t", "int", "-s",
                          std::to_string(style)}});
        calls.push_back({"xfconf-query",
                         {"-c", "xfce4-desktop", "-p", image, "-n", "-t", "string", "-s", path}});
    }
    return calls;
}

std::string KdeScript(const std::string& path, std::uint8_t manner) {
    // FillMode (QtQuick's Image.fillMode): 6 centred (pad), 3 tiled, 0 stretched,
    // 2 zoomed (preserve aspect, crop), 1 fitted (preserve aspect, fit).
    // desktops() is every desktop containment, one per screen and activity:
    // each places the picture on its own monitor.
    constexpr int kFillModes[] = {6, 3, 0, 2, 1};
    const int fill = manner < 5 ? kFillModes[manner] : 6;
    return "var all = desktops();\n"
           "for (var i = 0; i < all.length; i++) {\n"
           "  var d = all[i];\n"
           "  d.wallpaperPlugin = \"org.kde.image\";\n"
           "  d.currentConfigGroup = [\"Wallpaper\", \"org.kde.image\", \"General\"];\n"
           "  d.writeConfig(\"Image\", " +
           ScriptString(FileUri(path)) + ");\n  d.writeConfig(\"FillMode\", " +
           std::to_string(fill) + ");\n}\n";
}

// Whether waiting may run the thread's event loop: only on the application's
// own thread, where the agent's menu, hotkeys and messages are handled.
bool CanRunEventLoop() {
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

int MillisecondsLeft(Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return static_cast<int>(std::max<long long>(0, left));
}

// Pauses for a moment, handling events meanwhile where that is allowed.
// False when the application is quitting.
bool PauseBriefly() {
    constexpr int kPauseMs = 10;
    if (!CanRunEventLoop()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(kPauseMs));
        return true;
    }
    QEventLoop loop;
    QTimer::singleShot(kPauseMs, &loop, &QEventLoop::quit);
    return loop.exec() == 0;
}

struct ToolRun {
    bool ok = false;
    bool finished = false;
    std::string output;
};

// Runs one program until it ends or the deadline passes (then it is killed).
// On the application's thread the event loop runs meanwhile.
ToolRun RunTool(const ToolCall& call, Clock::time_point deadline) {
    QProcess process;
    QStringList args;
    for (const std::string& a : call.args) args << QString::fromStdString(a);
    process.start(QString::fromStdString(call.program), args);
    if (CanRunEventLoop()) {
        QEventLoop loop;
        QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
        QObject::connect(&process, &QProcess::errorOccurred, &loop,
                         [&](QProcess::ProcessError error) {
                             if (error == QProcess::FailedToStart) loop.quit();
                         });
        QTimer::singleShot(MillisecondsLeft(deadline), &loop, &QEventLoop::quit);
        if (process.state() != QProcess::NotRunning) loop.exec();
    } else {
        process.waitForFinished(std::max(1, MillisecondsLeft(deadline)));
    }
    ToolRun run;
    run.finished = process.state() == QProcess::NotRunning;
    run.ok = run.finished && process.error() != QProcess::FailedToStart &&
             process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    if (!run.finished) {
        process.kill();
        process.waitForFinished(1000);
    }
    run.output = process.readAllStandardOutput().toStdString();
    return run;
}

// Runs the calls of one change; throws naming the first that failed.
void RunDesktopCalls(const std::vector<ToolCall>& calls, Clock::time_point deadline) {
    for (const ToolCall& call : calls) {
        const ToolRun run = RunTool(call, deadline);
        if (!run.finished)
            throw PapyraError("The desktop's wallpaper setting failed: " + call.program +
                              " did not finish within " +
                              std::to_string(kDesktopChangeTime.count()) + " seconds.");
        if (!run.ok && !call.optional)
            throw PapyraError("The desktop's wallpaper setting failed: " + call.program +
                              " did not run or reported an error.");
    }
}

}  // namespace

DesktopKind DesktopKindOf(const std::string& xdgCurrentDesktop) {
    std::size_t start = 0;
    while (start <= xdgCurrentDesktop.size()) {
        const std::size_t end =
            std::min(xdgCurrentDesktop.find(':', start), xdgCurrentDesktop.size());
        const std::string name = Lower(xdgCurrentDesktop.substr(start, end - start));
        if (name == "gnome" || name == "gnome-classic" || name == "gnome-flashback" ||
            name == "unity" || name == "budgie" || name == "budgie-desktop" || name == "pantheon")
            return DesktopKind::Gnome;
        if (name == "x-cinnamon" || name == "cinnamon") return DesktopKind::Cinnamon;
        if (name == "mate") return DesktopKind::Mate;
        if (name == "xfce") return DesktopKind::Xfce;
        if (name == "kde") return DesktopKind::Kde;
        if (name == "lxqt") return DesktopKind::Lxqt;
        start = end + 1;
    }
    return DesktopKind::Unknown;
}

DesktopKind CurrentDesktopKind() {
    const char* value = std::getenv("XDG_CURRENT_DESKTOP");
    return DesktopKindOf(value ? value : "");
}

std::vector<ToolCall> DesktopWallpaperCalls(DesktopKind kind, const std::string& path,
                                            std::uint8_t manner,
                                            const std::vector<std::string>& xfceProperties) {
    const std::string option = GVariantString(GnomeOption(path, manner));
    switch (kind) {
        case DesktopKind::Gnome: {
            const std::string schema = "org.gnome.desktop.background";
            const std::string uri = GVariantString(FileUri(path));
            return {{"gsettings", {"set", schema, "picture-options", option}},
                    {"gsettings", {"set", schema, "picture-uri", uri}},
                    {"gsettings", {"set", schema, "picture-uri-dark", uri}, true}};
        }
        case DesktopKind::Cinnamon: {
            const std::string schema = "org.cinnamon.desktop.background";
            return {{"gsettings", {"set", schema, "picture-options", option}},
                    {"gsettings", {"set", schema, "picture-uri", GVariantString(FileUri(path))}}};
        }
        case DesktopKind::Mate: {
            const std::string schema = "org.mate.background";
            return {{"gsettings", {"set", schema, "picture-options", option}},
                    {"gsettings", {"set", schema, "picture-filename", GVariantString(path)}}};
        }
        case DesktopKind::Xfce:
            return XfceCalls(path, manner, xfceProperties);
        case DesktopKind::Kde:
            return {{"dbus-send",
                     {"--session", "--print-reply", "--type=method_call",
                      "--dest=org.kde.plasmashell", "/PlasmaShell",
                      "org.kde.PlasmaShell.evaluateScript", "string:" + KdeScript(path, manner)}}};
        case DesktopKind::Lxqt: {
            constexpr const char* kModes[] = {"center", "tile", "stretch", "zoom", "fit"};
            const std::string mode = path.empty() ? "color"
                                     : manner < 5 ? kModes[manner]
                                                  : "center";
            std::vector<std::string> args;
            if (!path.empty()) args = {"--set-wallpaper", path};
            args.insert(args.end(), {"--wallpaper-mode", mode});
            return {{"pcmanfm-qt", args}};
        }
        case DesktopKind::Unknown:
            break;
    }
    return {};
}

namespace {

// n of a file named "<stem>-<n><ext>" beside `path`, or -1 for any other name.
long long SnapshotNumber(const fs::path& path, const fs::path& file) {
    const std::string stem = path.stem().string() + "-";
    const std::string extension = path.extension().string();
    const std::string name = file.filename().string();
    if (name.size() <= stem.size() + extension.size() || name.rfind(stem, 0) != 0 ||
        name.compare(name.size() - extension.size(), extension.size(), extension) != 0)
        return -1;
    const std::string number =
        name.substr(stem.size(), name.size() - stem.size() - extension.size());
    if (number.size() > 15 ||
        !std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return -1;
    return std::stoll(number);
}

}  // namespace

std::string NextSnapshotName(const std::string& path) {
    const fs::path target(path);
    long long largest = 0;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(target.parent_path(), ec))
        largest = std::max(largest, SnapshotNumber(target, entry.path()));
    const std::string stem = target.stem().string() + "-";
    const std::string extension = target.extension().string();
    return (target.parent_path() / (stem + std::to_string(largest + 1) + extension)).string();
}

std::string MakeWallpaperSnapshot(const std::string& path) {
    // A name that exists already, however it came to, is never replaced.
    std::error_code ec;
    std::string snapshot = NextSnapshotName(path);
    for (int attempt = 0; attempt < 100; ++attempt) {
        fs::create_hard_link(path, snapshot, ec);
        if (ec && ec != std::errc::file_exists) fs::copy_file(path, snapshot, ec);
        if (!ec) return snapshot;
        if (ec != std::errc::file_exists) break;
        const fs::path name(snapshot);
        snapshot = (name.parent_path() / (fs::path(path).stem().string() + "-" +
                                          std::to_string(SnapshotNumber(path, name) + 1) +
                                          fs::path(path).extension().string()))
                       .string();
    }
    throw PapyraError("Cannot copy " + path + " for the desktop: " + ec.message());
}

namespace {

// The record of the copy the desktop shows, ".<name>.desktop" beside the
// file: its name, one line. Holding it locked, a program has the desktop's
// wallpaper setting to itself; two changing at once take turns.
class ShownCopyRecord {
  public:
    ShownCopyRecord(const std::string& path, Clock::time_point deadline) : mPath(path) {
        const fs::path file(path);
        const std::string record =
            (file.parent_path() / ("." + file.filename().string() + ".desktop")).string();
        mFd = ::open(record.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (mFd < 0)
            throw PapyraError("Cannot hand " + path + " to the desktop: " + std::strerror(errno));
        while (::flock(mFd, LOCK_EX | LOCK_NB) != 0) {
            if (errno != EWOULDBLOCK || Clock::now() >= deadline || !PauseBriefly()) {
                ::close(mFd);
                throw PapyraError(
                    "The desktop's wallpaper setting failed: another change of "
                    "it did not end in time.");
            }
        }
    }
    ~ShownCopyRecord() { ::close(mFd); }  // also releases the lock
    ShownCopyRecord(const ShownCopyRecord&) = delete;
    ShownCopyRecord& operator=(const ShownCopyRecord&) = delete;

    // Records `shown` as the copy the desktop shows and removes the one
    // recorded before; only a name of our copies' form in the same folder.
    void replace(const std::string& shown) {
        char text[256] = {};
        const ssize_t length = ::pread(mFd, text, sizeof text - 1, 0);
        std::string previous(text, static_cast<std::size_t>(std::max<ssize_t>(0, length)));
        previous = previous.substr(0, previous.find('\n'));
        const fs::path folder = fs::path(mPath).parent_path();
        const std::string name = fs::path(shown).filename().string() + "\n";
        if (::ftruncate(mFd, 0) != 0 ||
            ::pwrite(mFd, name.data(), name.size(), 0) != static_cast<ssize_t>(name.size()))
            return;  // unrecorded, the previous copy stays: never lose track of one shown
        if (!previous.empty() && previous.find('/') == std::string::npos &&
            previous + "\n" != name && SnapshotNumber(mPath, folder / previous) >= 0) {
            std::error_code ec;
            fs::remove(folder / previous, ec);
        }
    }

  private:
    std::string mPath;
    int mFd = -1;
};

// Set while a change talks to the desktop: a second change started from the
// event loop meanwhile would wait for the first, which cannot go on.
thread_local bool tChanging = false;

}  // namespace

void SetDesktopEnvironmentWallpaper(const std::string& path, std::uint8_t manner) {
    const DesktopKind kind = CurrentDesktopKind();
    if (kind == DesktopKind::Unknown) {
        const char* value = std::getenv("XDG_CURRENT_DESKTOP");
        throw PapyraError(
            "The desktop's own wallpaper setting cannot be reached: XDG_CURRENT_DESKTOP \"" +
            std::string(value ? value : "") + "\" names no known desktop.");
    }
    if (tChanging) throw PapyraError("The desktop's wallpaper setting is being changed already.");
    tChanging = true;
    struct Reset {
        ~Reset() { tChanging = false; }
    } reset;
    const Clock::time_point deadline = Clock::now() + kDesktopChangeTime;

    std::vector<std::string> xfceProperties;
    if (kind == DesktopKind::Xfce) {
        const ToolRun run = RunTool({"xfconf-query", {"-c", "xfce4-desktop", "-l"}}, deadline);
        std::size_t start = 0;
        while (run.ok && start < run.output.size()) {
            const std::size_t end = std::min(run.output.find('\n', start), run.output.size());
            xfceProperties.push_back(run.output.substr(start, end - start));
            start = end + 1;
        }
    }
    if (path.empty()) {
        RunDesktopCalls(DesktopWallpaperCalls(kind, path, manner, xfceProperties), deadline);
        return;
    }
    // Desktops ignore an unchanged setting: they get a fresh copy each time.
    ShownCopyRecord record(path, deadline);
    const std::string copy = MakeWallpaperSnapshot(path);
    try {
        RunDesktopCalls(DesktopWallpaperCalls(kind, copy, manner, xfceProperties), deadline);
    } catch (...) {
        std::error_code ec;
        fs::remove(copy, ec);  // refused: the desktop still shows the one before
        throw;
    }
    record.replace(copy);
}

}  // namespace papyra
