#include "platform/DesktopSetting.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryFile>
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

#include "platform/Bitmap.h"
#include "platform/BitmapImage.h"
#include "platform/BmpWriter.h"
#include "platform/Error.h"
#include "platform/ImageFile.h"
#include "platform/x11/RootWallpaper.h"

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
    // No picture: Plasma's plain-colour wallpaper, in the colour it keeps.
    if (path.empty())
        return "var all = desktops();\n"
               "for (var i = 0; i < all.length; i++)\n"
               "  all[i].wallpaperPlugin = \"org.kde.color\";\n";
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

// The calls that write the picture keys, then the style key (none when its
// name is empty) of one GSettings schema: one dconf write of all of them, or
// gsettings one key at a time. A clear writes the style "none" first: an empty
// picture under a picture style makes the shell try to load a folder.
std::vector<ToolCall> GSettingsCalls(
    const std::string& schema, const std::string& dconfFolder,
    const std::vector<std::pair<std::string, std::string>>& pictures,
    const std::pair<std::string, std::string>& style, bool viaDconf) {
    std::vector<std::pair<std::string, std::string>> keys = pictures;
    if (!style.first.empty()) {
        if (style.second == "'none'")
            keys.insert(keys.begin(), style);
        else
            keys.push_back(style);
    }
    if (viaDconf) {
        std::string input = "[/]\n";
        for (const auto& [key, value] : keys) input += key + "=" + value + "\n";
        return {{"dconf", {"load", dconfFolder}, false, input}};
    }
    std::vector<ToolCall> calls;
    for (const auto& [key, value] : keys)
        calls.push_back({"gsettings", {"set", schema, key, value}, key == "picture-uri-dark"});
    return calls;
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
    if (!call.input.empty())
        process.write(call.input.data(), static_cast<qint64>(call.input.size()));
    process.closeWriteChannel();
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

std::vector<ToolCall> LxqtScreenPictureCalls(const std::string& path) {
    // pcmanfm-qt 1.2 applies a mode only when it differs from the one saved in
    // its settings, which it never updates: after "center" then "stretch" the
    // picture shows whole whatever was saved, also after a clear's colour mode.
    return {{"pcmanfm-qt", {"--set-wallpaper", path, "--wallpaper-mode", "center"}},
            {"pcmanfm-qt", {"--wallpaper-mode", "stretch"}}};
}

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
                                            const std::vector<std::string>& xfceProperties,
                                            bool viaDconf) {
    const std::string option = GVariantString(GnomeOption(path, manner));
    switch (kind) {
        case DesktopKind::Gnome: {
            const std::string uri = GVariantString(FileUri(path));
            return GSettingsCalls("org.gnome.desktop.background", "/org/gnome/desktop/background/",
                                  {{"picture-uri", uri}, {"picture-uri-dark", uri}},
                                  {"picture-options", option}, viaDconf);
        }
        case DesktopKind::Cinnamon:
            return GSettingsCalls("org.cinnamon.desktop.background",
                                  "/org/cinnamon/desktop/background/",
                                  {{"picture-uri", GVariantString(FileUri(path))}},
                                  {"picture-options", option}, viaDconf);
        case DesktopKind::Mate: {
            // Its styles have no "none": the empty picture alone shows the colour.
            std::pair<std::string, std::string> style{"picture-options", option};
            if (path.empty()) style = {};
            return GSettingsCalls("org.mate.background", "/org/mate/desktop/background/",
                                  {{"picture-filename", GVariantString(path)}}, style, viaDconf);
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

std::string NextSnapshotName(const std::string& path, const std::string& shown) {
    const fs::path target(path);
    long long largest = std::max(0LL, SnapshotNumber(target, fs::path(shown)));
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(target.parent_path(), ec))
        largest = std::max(largest, SnapshotNumber(target, entry.path()));
    const std::string stem = target.stem().string() + "-";
    const std::string extension = target.extension().string();
    return (target.parent_path() / (stem + std::to_string(largest + 1) + extension)).string();
}

std::string AlternateSnapshotName(const std::string& path, const std::string& shown) {
    const fs::path target(path);
    const std::string stem = target.stem().string() + "-";
    const std::string extension = target.extension().string();
    for (int n = 1;; ++n) {
        const fs::path name = target.parent_path() / (stem + std::to_string(n) + extension);
        std::error_code ec;
        if (name != fs::path(shown) && !fs::exists(fs::symlink_status(name, ec)))
            return name.string();
    }
}

std::string MakeWallpaperSnapshot(const std::string& path, const std::string& name) {
    // A name that exists already, however it came to, is never replaced.
    std::error_code ec;
    std::string snapshot = name.empty() ? NextSnapshotName(path) : name;
    for (int attempt = 0; attempt < 100; ++attempt) {
        fs::create_hard_link(path, snapshot, ec);
        if (ec && ec != std::errc::file_exists) fs::copy_file(path, snapshot, ec);
        if (!ec) return snapshot;
        if (ec != std::errc::file_exists) break;
        snapshot = NextSnapshotName(path, snapshot);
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

    // The copy recorded last (full path; it may be gone after a clear), or empty.
    std::string shown() const {
        const std::string previous = recorded();
        return previous.empty() ? previous : (fs::path(mPath).parent_path() / previous).string();
    }

    // Records `shown` as the copy the desktop shows and removes the one
    // recorded before; only a name of our copies' form in the same folder.
    void replace(const std::string& shown) {
        const std::string previous = recorded();
        const std::string name = fs::path(shown).filename().string() + "\n";
        if (::ftruncate(mFd, 0) != 0 ||
            ::pwrite(mFd, name.data(), name.size(), 0) != static_cast<ssize_t>(name.size()))
            return;  // unrecorded, the previous copy stays: never lose track of one shown
        if (previous + "\n" != name) remove(previous);
    }

    // Removes the copy recorded last; its name stays recorded, so that the
    // next copy gets another (a desktop may keep the old picture by its name).
    void forget() { remove(recorded()); }

  private:
    std::string recorded() const {
        char text[256] = {};
        const ssize_t length = ::pread(mFd, text, sizeof text - 1, 0);
        const std::string all(text, static_cast<std::size_t>(std::max<ssize_t>(0, length)));
        return all.substr(0, all.find('\n'));
    }

    void remove(const std::string& name) const {
        const fs::path folder = fs::path(mPath).parent_path();
        if (!name.empty() && name.find('/') == std::string::npos &&
            SnapshotNumber(mPath, folder / name) >= 0) {
            std::error_code ec;
            fs::remove(folder / name, ec);
        }
    }

  private:
    std::string mPath;
    int mFd = -1;
};

// Set while a change talks to the desktop: a second change started from the
// event loop meanwhile would wait for the first, which cannot go on.
thread_local bool tChanging = false;

// Whether the desktop's GSettings live in dconf, where one write of several
// keys is one change for the desktop.
bool SettingsInDconf() {
    const char* backend = std::getenv("GSETTINGS_BACKEND");
    if (backend && *backend && std::strcmp(backend, "dconf") != 0) return false;
    return !QStandardPaths::findExecutable(QStringLiteral("dconf")).isEmpty();
}

// Writes `path`'s picture as the screen shows it in `manner` (the primary
// monitor's size) to the fresh name `name`; false without an X11 display.
bool MakeScreenPicture(const std::string& path, std::uint8_t manner, std::uint32_t background,
                       const std::string& name) {
    const QSize size = PrimaryMonitorSize();
    if (size.isEmpty()) return false;
    Bitmap loaded;
    LoadImageAsBitmap(path, loaded);
    if (loaded.empty())
        throw PapyraError("Cannot hand " + path + " to the desktop: not a picture.");
    Bitmap converted;
    QImage picture = BitmapAsImage(loaded);
    if (picture.isNull()) {
        converted = loaded.toBgr24();
        picture = BitmapAsImage(converted);
    }
    Bitmap screen(size.width(), size.height(), PixelFormat::Bpp24);
    QImage view = BitmapAsImage(screen);
    PaintDesktopImage(view, picture, manner, 0xFF000000u | (background & 0xFFFFFFu));
    SavePictureAsBitmap(screen, name, Durability::Derived);
    return true;
}

// pcmanfm-qt 1.2 never reaches the colour mode when its settings have it
// saved already: it gets a picture of the plain colour first, then the mode.
// The picture is a temporary file: pcmanfm-qt has read it when its call ends.
std::vector<ToolCall> LxqtClearCalls(QTemporaryFile& plain, std::uint32_t background) {
    const QSize size = PrimaryMonitorSize();
    std::vector<ToolCall> calls;
    plain.setFileTemplate(QDir::tempPath() + QStringLiteral("/papyra-colour-XXXXXX.bmp"));
    if (!size.isEmpty() && plain.open()) {
        Bitmap screen(size.width(), size.height(), PixelFormat::Bpp24);
        BitmapAsImage(screen).fill(QColor::fromRgb(0xFF000000u | (background & 0xFFFFFFu)));
        const std::string bytes = EncodeBmp(screen);
        if (plain.write(bytes.data(), static_cast<qint64>(bytes.size())) ==
                static_cast<qint64>(bytes.size()) &&
            plain.flush())
            calls = LxqtScreenPictureCalls(plain.fileName().toStdString());
    }
    const auto clear = DesktopWallpaperCalls(DesktopKind::Lxqt, "", 0);
    calls.insert(calls.end(), clear.begin(), clear.end());
    return calls;
}

}  // namespace

void SetDesktopEnvironmentWallpaper(const std::string& path, std::uint8_t manner,
                                    std::uint32_t background) {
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
    const bool viaDconf = (kind == DesktopKind::Gnome || kind == DesktopKind::Cinnamon ||
                           kind == DesktopKind::Mate) &&
                          SettingsInDconf();
    if (path.empty()) {
        QTemporaryFile plain;
        RunDesktopCalls(kind == DesktopKind::Lxqt
                            ? LxqtClearCalls(plain, background)
                            : DesktopWallpaperCalls(kind, path, manner, xfceProperties, viaDconf),
                        deadline);
        return;
    }
    // Desktops ignore an unchanged setting: they get a fresh copy each time.
    // GNOME's and Cinnamon's shells keep every picture file they loaded:
    // there two names in turn.
    ShownCopyRecord record(path, deadline);
    const bool alternate = kind == DesktopKind::Gnome || kind == DesktopKind::Cinnamon;
    const std::string name = alternate ? AlternateSnapshotName(path, record.shown())
                                       : NextSnapshotName(path, record.shown());
    std::string copy;
    bool screenPicture = false;
    try {
        screenPicture =
            kind == DesktopKind::Lxqt && MakeScreenPicture(path, manner, background, name);
        copy = screenPicture ? name : MakeWallpaperSnapshot(path, name);
    } catch (...) {
        std::error_code ec;
        fs::remove(name, ec);
        throw;
    }
    try {
        RunDesktopCalls(screenPicture
                            ? LxqtScreenPictureCalls(copy)
                            : DesktopWallpaperCalls(kind, copy, manner, xfceProperties, viaDconf),
                        deadline);
    } catch (...) {
        std::error_code ec;
        fs::remove(copy, ec);  // refused: the desktop still shows the one before
        throw;
    }
    record.replace(copy);
}

void RemoveDesktopCopy(const std::string& path) {
    ShownCopyRecord record(path, Clock::now() + kDesktopChangeTime);
    record.forget();
}

}  // namespace papyra
