/*
 * Finds a program that can edit a JPEG or bitmap file, using the XDG desktop entries and
 * mimeapps.list files. FindImageEditor turns the file's kind into MIME types, then tries the
 * user's preferred desktop file IDs in order, then every other installed entry in ID order. Each
 * candidate goes through EditorCall, which keeps only visible applications in the RasterGraphics
 * category that are not viewers, and turns their Exec line into a program path and arguments with
 * ExpandDesktopExec. A file that is missing or cannot be read simply contributes nothing.
 */
#include "platform/ImageEditor.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>
#include <map>
#include <optional>
#include <set>

#include "platform/DesktopEntryString.h"
#include "platform/ImageKind.h"
#include "platform/RegularFile.h"

namespace papyra {

namespace {

using KeyGroup = std::map<std::string, std::string>;

// The groups of a key file (desktop entry or mimeapps.list) by name, without
// comments and localised keys; the first of a repeated key counts.
std::map<std::string, KeyGroup> ReadKeyFile(const QString& path) {
    // Repeating a header such as "[Desktop Entry]" resumes the same map entry, because groups[]
    // reuses the existing one.
    std::map<std::string, KeyGroup> groups;
    // Only a regular file of a small file's size is read.
    const std::optional<std::string> text = ReadRegularFile(QFile::encodeName(path).toStdString());
    if (!text) return groups;
    KeyGroup* group = nullptr;
    for (const QByteArray& raw : QByteArray::fromStdString(*text).split('\n')) {
        const std::string line = raw.trimmed().toStdString();
        if (line.empty() || line[0] == '#') continue;
        if (line.front() == '[' && line.back() == ']') {
            group = &groups[line.substr(1, line.size() - 2)];
            continue;
        }
        const std::size_t equals = line.find('=');
        // Key lines before the first header, and lines without '=', are dropped. Only the first
        // '=' splits, so a value may itself contain '='.
        if (!group || equals == std::string::npos) continue;
        std::string key = line.substr(0, equals);
        while (!key.empty() && key.back() == ' ') key.pop_back();
        // A localised key such as "Name[de]" is skipped, so only the plain key is seen.
        if (key.find('[') != std::string::npos) continue;
        std::size_t start = equals + 1;
        while (start < line.size() && line[start] == ' ') ++start;
        // emplace does not overwrite, so a repeated key keeps its first value.
        group->emplace(std::move(key), line.substr(start));
    }
    return groups;
}

std::string Value(const KeyGroup& group, const std::string& key) {
    const auto found = group.find(key);
    return found == group.end() ? std::string() : found->second;
}

std::vector<std::string> SplitList(const std::string& value) {
    std::vector<std::string> items;
    std::size_t start = 0;
    // Using '<=' lets the last item count even without a trailing ';'. Empty items are dropped:
    // "a;;b;" gives "a" and "b", and the final pass at start == size adds nothing.
    while (start <= value.size()) {
        const std::size_t end = std::min(value.find(';', start), value.size());
        if (end > start) items.push_back(value.substr(start, end - start));
        start = end + 1;
    }
    return items;
}

bool Contains(const std::vector<std::string>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

bool ListsAny(const std::vector<std::string>& list, const std::vector<std::string>& items) {
    return std::any_of(items.begin(), items.end(),
                       [&](const std::string& item) { return Contains(list, item); });
}

// An installed program's full path, empty when it is not installed.
QString ResolveProgram(const std::string& program) {
    const QString name = QString::fromStdString(program);
    // A bare name is searched for in PATH. A name containing '/' must be an executable regular
    // file.
    if (!name.contains(QLatin1Char('/'))) return QStandardPaths::findExecutable(name);
    const QFileInfo info(name);
    return info.isFile() && info.isExecutable() ? info.absoluteFilePath() : QString();
}

// Installed desktop entries by desktop file ID ("kde-gwenview.desktop" for
// kde/gwenview.desktop); an entry of an earlier folder hides one of a later.
std::map<std::string, QString> InstalledEntries() {
    std::map<std::string, QString> entries;
    for (const QString& folder :
         QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation)) {
        QDirIterator it(folder, {QStringLiteral("*.desktop")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            // The ID is the path relative to its folder with '/' replaced by '-'. emplace keeps
            // the entry of the folder listed first.
            QString id = QDir(folder).relativeFilePath(path);
            id.replace(QLatin1Char('/'), QLatin1Char('-'));
            entries.emplace(id.toStdString(), path);
        }
    }
    return entries;
}

// The mimeapps.list files, the strongest first.
QStringList MimeAppsLists() {
    // "GNOME:ubuntu" gives gnome-mimeapps.list and ubuntu-mimeapps.list ahead of mimeapps.list in
    // each folder. Config folders come before application folders.
    QStringList desktops;
    for (const QString& name : qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(QLatin1Char(':')))
        if (!name.isEmpty()) desktops << name.toLower();
    QStringList folders = QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation);
    folders << QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation);
    QStringList lists;
    for (const QString& folder : folders) {
        for (const QString& desktop : desktops)
            lists << folder + QLatin1Char('/') + desktop + QStringLiteral("-mimeapps.list");
        lists << folder + QStringLiteral("/mimeapps.list");
    }
    return lists;
}

// Desktop file IDs in the order the user's choices give them: defaults, then
// added associations, file by file; removed associations never come back.
std::vector<std::string> PreferredEntries(const std::vector<std::string>& types,
                                          std::set<std::string>& removed) {
    std::vector<std::string> preferred;
    for (const QString& list : MimeAppsLists()) {
        std::map<std::string, KeyGroup> groups = ReadKeyFile(list);
        for (const char* group : {"Default Applications", "Added Associations"})
            for (const std::string& type : types)
                for (const std::string& id : SplitList(Value(groups[group], type)))
                    if (!removed.count(id)) preferred.push_back(id);
        // Removals are recorded only after this file's defaults and additions are taken, so they
        // affect weaker files and the fallback scan, not the current file. The list may hold
        // duplicates, which the caller's tried set skips.
        for (const std::string& type : types)
            for (const std::string& id : SplitList(Value(groups["Removed Associations"], type)))
                removed.insert(id);
    }
    return preferred;
}

std::optional<ProgramCall> EditorCall(const QString& entryPath, const std::string& file,
                                      const std::vector<std::string>& types, bool mustListType) {
    std::map<std::string, KeyGroup> groups = ReadKeyFile(entryPath);
    const KeyGroup& entry = groups["Desktop Entry"];
    // An entry marked Hidden=true is treated as deleted, as is anything that is not an
    // application.
    if (Value(entry, "Type") != "Application" || Value(entry, "Hidden") == "true") return {};
    if (mustListType && !ListsAny(SplitList(Value(entry, "MimeType")), types)) return {};
    const std::vector<std::string> categories = SplitList(Value(entry, "Categories"));
    // An entry must list RasterGraphics and must not list Viewer, so a viewer that also edits is
    // still refused.
    if (!Contains(categories, "RasterGraphics") || Contains(categories, "Viewer")) return {};
    const std::string tryExec = UnescapeDesktopString(Value(entry, "TryExec"));
    // When the TryExec program is not installed, the entry is skipped even if its Exec program
    // exists.
    if (!tryExec.empty() && ResolveProgram(tryExec).isEmpty()) return {};
    const std::optional<std::vector<std::string>> words =
        ExpandDesktopExec(UnescapeDesktopString(Value(entry, "Exec")),
                          {file, UnescapeDesktopString(Value(entry, "Name")),
                           UnescapeDesktopString(Value(entry, "Icon")), entryPath.toStdString()});
    if (!words) return {};
    // The first expanded word is the program, resolved to a full path. The remaining words become
    // its arguments unchanged.
    const QString program = ResolveProgram(words->front());
    if (program.isEmpty()) return {};
    return ProgramCall{program.toStdString(),
                       std::vector<std::string>(words->begin() + 1, words->end())};
}

// Expands the field codes of one Exec argument; `takesFile` tells whether one
// of them stood for the file.
std::string ExpandFieldCodes(const std::string& word, const DesktopExecFields& fields,
                             bool& takesFile) {
    std::string text;
    for (std::size_t i = 0; i < word.size(); ++i) {
        // A '%' as the last character is kept literally.
        if (word[i] != '%' || i + 1 == word.size()) {
            text += word[i];
            continue;
        }
        // The file and URL codes, single and list forms alike, all become the one file path.
        switch (word[++i]) {
            case 'f':
            case 'F':
            case 'u':
            case 'U':
                text += fields.file;
                takesFile = true;
                break;
            case 'c':
                text += fields.name;
                break;
            case 'k':
                text += fields.entryPath;
                break;
            case '%':
                text += '%';
                break;
            default:
                break;  // %i inside a word and the deprecated codes stand for nothing
        }
    }
    return text;
}

}  // namespace

std::optional<std::vector<std::string>> ExpandDesktopExec(const std::string& exec,
                                                          const DesktopExecFields& fields) {
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    for (std::size_t i = 0; i < exec.size(); ++i) {
        const char c = exec[i];
        // Inside quotes a backslash takes the next character literally. Quoted text joins whatever
        // is next to it, so a"b c"d gives the single word "ab cd".
        if (c == '"') {
            for (++i; i < exec.size() && exec[i] != '"'; ++i) {
                if (exec[i] == '\\' && i + 1 < exec.size()) ++i;
                word += exec[i];
            }
            // The loop ran to the end without finding a closing quote, so the line is rejected.
            if (i == exec.size()) return std::nullopt;
            // Marking the word here keeps an empty quoted argument "" as an empty word.
            inWord = true;
        } else if (c == ' ' || c == '\t') {
            if (inWord) words.push_back(std::move(word));
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord) words.push_back(std::move(word));

    std::vector<std::string> expanded;
    bool takesFile = false;
    for (const std::string& each : words) {
        // A standalone %i becomes two arguments, "--icon" and the icon name. It vanishes when the
        // entry names no icon.
        if (each == "%i") {
            if (!fields.icon.empty()) expanded.insert(expanded.end(), {"--icon", fields.icon});
            continue;
        }
        std::string text = ExpandFieldCodes(each, fields, takesFile);
        // An argument that was only field codes standing for nothing is left out.
        const bool onlyCodes = each.size() == 2 && each[0] == '%' && each[1] != '%';
        if (!(text.empty() && onlyCodes)) expanded.push_back(std::move(text));
    }
    // The line is refused when there is no program word or no code stood for the file, so every
    // call returned passes the file.
    if (expanded.empty() || expanded.front().empty() || !takesFile) return std::nullopt;
    return expanded;
}

std::optional<ProgramCall> FindImageEditor(const std::string& file) {
    // The suite's two kinds by extension, with the aliases desktop entries use.
    std::vector<std::string> types;
    // Only the kind from the extension counts. Any other kind has no types to match, so no editor
    // is searched for.
    switch (ImageKindOf(file)) {
        case kImageJpeg:
            types = {"image/jpeg", "image/pjpeg"};
            break;
        case kImageBitmap:
            types = {"image/bmp", "image/x-bmp", "image/x-ms-bmp", "image/x-MS-bmp"};
            break;
        case kImageNone:
            return std::nullopt;
    }

    const std::map<std::string, QString> installed = InstalledEntries();
    std::set<std::string> removed;
    std::set<std::string> tried;
    // The user's own choices need not list the type; other entries must.
    const auto tryEntry = [&](const std::string& id, bool chosen) -> std::optional<ProgramCall> {
        const auto found = installed.find(id);
        // The insert both records the ID and detects a repeat, so an ID is examined at most once
        // across both passes.
        if (found == installed.end() || !tried.insert(id).second) return {};
        return EditorCall(found->second, file, types, !chosen);
    };
    // Preferred entries are tried with chosen set, which waives the MimeType check in EditorCall.
    for (const std::string& id : PreferredEntries(types, removed))
        if (auto call = tryEntry(id, true)) return call;
    // The fallback scan skips any ID a mimeapps.list removed, and it requires the entry to list
    // one of the types.
    for (const auto& [id, path] : installed)
        if (!removed.count(id))
            if (auto call = tryEntry(id, false)) return call;
    return std::nullopt;
}

}  // namespace papyra
