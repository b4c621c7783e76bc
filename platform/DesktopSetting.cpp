#include "platform/DesktopSetting.h"

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "platform/Error.h"

namespace papyra {

namespace fs = std::filesystem;

namespace {

constexpr int kToolTimeoutMs = 20000;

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
    return manner == 1 ? "wallpaper" : manner == 2 ? "stretched" : "centered";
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
    // image-style: 0 none, 1 centred, 2 tiled, 3 stretched.
    const int style = path.empty() ? 0 : manner == 1 ? 2 : manner == 2 ? 3 : 1;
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
    // FillMode: 6 centred (pad), 3 tiled, 0 stretched.
    const int fill = manner == 1 ? 3 : manner == 2 ? 0 : 6;
    return "var all = desktops();\n"
           "for (var i = 0; i < all.length; i++) {\n"
           "  var d = all[i];\n"
           "  d.wallpaperPlugin = \"org.kde.image\";\n"
           "  d.currentConfigGroup = [\"Wallpaper\", \"org.kde.image\", \"General\"];\n"
           "  d.writeConfig(\"Image\", " +
           ScriptString(FileUri(path)) + ");\n  d.writeConfig(\"FillMode\", " +
           std::to_string(fill) + ");\n}\n";
}

std::string RunTool(const ToolCall& call, bool& ok) {
    QProcess process;
    QStringList args;
    for (const std::string& a : call.args) args << QString::fromStdString(a);
    process.start(QString::fromStdString(call.program), args);
    ok = process.waitForStarted(kToolTimeoutMs) && process.waitForFinished(kToolTimeoutMs) &&
         process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(1000);
    }
    return process.readAllStandardOutput().toStdString();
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
            return {
                {"dbus-send",
                 {"--session", "--type=method_call", "--dest=org.kde.plasmashell", "/PlasmaShell",
                  "org.kde.PlasmaShell.evaluateScript", "string:" + KdeScript(path, manner)}}};
        case DesktopKind::Lxqt: {
            const std::string mode = path.empty()  ? "color"
                                     : manner == 1 ? "tile"
                                     : manner == 2 ? "stretch"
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
    const std::string snapshot = NextSnapshotName(path);
    std::error_code ec;
    fs::create_hard_link(path, snapshot, ec);
    if (ec && !fs::copy_file(path, snapshot, ec))
        throw PapyraError("Cannot copy " + path + " for the desktop: " + ec.message());
    // Older snapshots are no longer shown by anybody.
    const fs::path target(path);
    std::vector<fs::path> older;
    for (const auto& entry : fs::directory_iterator(target.parent_path(), ec))
        if (SnapshotNumber(target, entry.path()) >= 0 && entry.path().string() != snapshot)
            older.push_back(entry.path());
    for (const fs::path& file : older) fs::remove(file, ec);
    return snapshot;
}

void SetDesktopEnvironmentWallpaper(const std::string& path, std::uint8_t manner) {
    const DesktopKind kind = CurrentDesktopKind();
    if (kind == DesktopKind::Unknown) {
        const char* value = std::getenv("XDG_CURRENT_DESKTOP");
        throw PapyraError(
            "The desktop's own wallpaper setting cannot be reached: XDG_CURRENT_DESKTOP \"" +
            std::string(value ? value : "") + "\" names no known desktop.");
    }
    std::vector<std::string> xfceProperties;
    if (kind == DesktopKind::Xfce) {
        bool ok = false;
        const std::string list = RunTool({"xfconf-query", {"-c", "xfce4-desktop", "-l"}}, ok);
        std::size_t start = 0;
        while (ok && start < list.size()) {
            const std::size_t end = std::min(list.find('\n', start), list.size());
            xfceProperties.push_back(list.substr(start, end - start));
            start = end + 1;
        }
    }
    std::string failed;
    for (const ToolCall& call : DesktopWallpaperCalls(kind, path, manner, xfceProperties)) {
        bool ok = false;
        RunTool(call, ok);
        if (!ok && !call.optional && failed.empty()) failed = call.program;
    }
    if (!failed.empty())
        throw PapyraError("The desktop's wallpaper setting failed: " + failed +
                          " did not run or reported an error.");
}

}  // namespace papyra
