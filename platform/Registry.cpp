/*
 * Stores string values under named keys in one INI-like file that is parsed whole on every read
 * and rewritten whole on every change. load turns "[name]" lines into Keys and "name=data" lines
 * into Values of the latest key; Escape and Unescape keep backslashes, line breaks, "=" and a
 * leading "[" or ";" from breaking that layout, and save writes the result through
 * WriteFileAtomically. Changes to ordinary keys take a WriteLock, then load, edit and save, so the
 * lock spans the whole read-modify-write. The Run key skips the file: each value is its own
 * autostart .desktop file, whose Exec line is built by QuoteDesktopExec and read back by
 * UnquoteDesktopExec.
 */
#include "platform/Registry.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "platform/DesktopEntryString.h"
#include "platform/Error.h"
#include "platform/Paths.h"
#include "platform/RegularFile.h"

namespace papyra {

namespace fs = std::filesystem;

namespace {

// Only ASCII a-z fold; bytes above 0x7F compare exactly.
char FoldCase(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// No trailing slash, since callers append "/papyra/..." or "/autostart/"; a relative
// XDG_CONFIG_HOME is ignored, and an unset HOME gives "/.config".
std::string ConfigHomeFromEnvironment() {
    const char* value = std::getenv("XDG_CONFIG_HOME");
    if (value && *value == '/') return value;
    const char* home = std::getenv("HOME");
    return std::string(home ? home : "") + "/.config";
}

// Escapes a value name (which must not read as a header or hold "=") or its data.
std::string Escape(const std::string& text, bool isName) {
    // Example: the name "[a=b" becomes "\[a\=b", which load neither takes for a header nor cuts at
    // the wrong "="; a leading ";" is escaped because load skips such lines as comments.
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if (isName && (c == '=' || (i == 0 && (c == '[' || c == ';'))))
            out += std::string("\\") + c;
        else
            out += c;
    }
    return out;
}

// Undoes Escape up to the first unescaped `stop` character; `pos` ends after it.
std::string Unescape(const std::string& line, std::size_t& pos, char stop) {
    std::string out;
    // The stop test comes before the escape test, so an escaped stop character is kept literally;
    // an unknown escape such as "\x" yields "x", and a lone trailing backslash stays.
    for (; pos < line.size(); ++pos) {
        char c = line[pos];
        if (stop && c == stop) {
            ++pos;
            return out;
        }
        if (c == '\\' && pos + 1 < line.size()) {
            c = line[++pos];
            out += c == 'n' ? '\n' : c == 'r' ? '\r' : c;
        } else {
            out += c;
        }
    }
    return out;
}

std::string ReadWholeFile(const std::string& path, bool& found) {
    // found tells a file that could not be read apart from an empty one.
    auto text = ReadRegularFile(path);
    found = text.has_value();
    return text ? std::move(*text) : std::string();
}

// Holds an exclusive lock on the registry for one read-modify-write, so that
// two programs changing different values never lose each other's change.
class WriteLock {
  public:
    explicit WriteLock(const std::string& file) {
        std::error_code ec;
        fs::create_directories(fs::path(file).parent_path(), ec);
        // The lock is a separate file because the registry itself is replaced by rename, which
        // would leave a lock on the old inode; if it cannot be opened, the work goes on unlocked.
        mFd = ::open((file + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (mFd >= 0)
            while (::flock(mFd, LOCK_EX) != 0 && errno == EINTR) {
            }
    }
    ~WriteLock() {
        // Closing the descriptor releases the flock.
        if (mFd >= 0) ::close(mFd);
    }
    WriteLock(const WriteLock&) = delete;
    WriteLock& operator=(const WriteLock&) = delete;

  private:
    int mFd = -1;
};

bool ValidKeyName(const std::string& key) {
    // Key names are written unescaped in "[name]", so a line break would split the header.
    return key.find_first_of("\r\n") == std::string::npos;
}

bool ValidRunValueName(const std::string& name) {
    // Run value names become file names under autostart: no slash to leave that folder, no leading
    // dot, not empty.
    return !name.empty() && name[0] != '.' && name.find_first_of("/\r\n") == std::string::npos;
}

}  // namespace

// Example: a"b%c becomes "a\"b%%c", and Escape then doubles the backslash to give "a\\"b%%c".
std::string QuoteDesktopExec(const std::string& program) {
    // Exec quoting: a double-quoted argument escapes " ` $ \ with a backslash,
    // and a literal % is %%. The value as a whole is a desktop-entry string,
    // which escapes the backslash once more.
    std::string quoted = "\"";
    for (const char c : program) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
        quoted += c;
        if (c == '%') quoted += '%';
    }
    quoted += '"';
    // The desktop-entry string escapes are the ones of our value data.
    return Escape(quoted, false);
}

// Reverses QuoteDesktopExec; an unquoted Exec keeps only the text up to the first space, and each
// "%%" becomes "%".
std::string UnquoteDesktopExec(const std::string& exec) {
    const std::string text = UnescapeDesktopString(exec);
    std::string argument;
    if (!text.empty() && text[0] == '"') {
        for (std::size_t i = 1; i < text.size() && text[i] != '"'; ++i) {
            if (text[i] == '\\' && i + 1 < text.size()) ++i;
            argument += text[i];
        }
    } else {
        argument = text.substr(0, text.find(' '));
    }
    std::string out;
    for (std::size_t i = 0; i < argument.size(); ++i) {
        out += argument[i];
        if (argument[i] == '%' && i + 1 < argument.size() && argument[i + 1] == '%') ++i;
    }
    return out;
}

// mFile is built from mConfigHome, which works because mConfigHome is declared first and so is
// initialized first.
Registry::Registry(std::string configHome)
    : mConfigHome(configHome.empty() ? ConfigHomeFromEnvironment() : std::move(configHome)),
      mFile(mConfigHome + "/papyra/registry.ini") {}

bool Registry::SameName(const std::string& a, const std::string& b) {
    // Folding is per byte, so strings of different lengths never match.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (FoldCase(a[i]) != FoldCase(b[i])) return false;
    return true;
}

bool Registry::IsRunKey(const std::string& key) {
    return SameName(key, kRunKey);
}

// Every caller checks name with ValidRunValueName first.
std::string Registry::autostartFile(const std::string& name) const {
    return mConfigHome + "/autostart/" + name + ".desktop";
}

// A missing file gives no keys; lines before the first header are dropped, a line without "="
// becomes a name with empty data, and repeated headers stay separate Keys.
std::vector<Registry::Key> Registry::load() const {
    bool found = false;
    const std::string text = ReadWholeFile(mFile, found);
    std::vector<Key> keys;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == ';') continue;
        if (line[0] == '[' && line.back() == ']') {
            keys.push_back({line.substr(1, line.size() - 2), {}});
            continue;
        }
        if (keys.empty()) continue;
        std::size_t pos = 0;
        Value value;
        value.name = Unescape(line, pos, '=');
        value.data = Unescape(line, pos, 0);
        keys.back().values.push_back(std::move(value));
    }
    return keys;
}

// Comments and dropped lines from load are not written back; a failed write returns false instead
// of throwing.
bool Registry::save(const std::vector<Key>& keys) const {
    std::string text;
    for (const Key& key : keys) {
        text += "[" + key.name + "]\n";
        for (const Value& value : key.values)
            text += Escape(value.name, true) + "=" + Escape(value.data, false) + "\n";
        text += "\n";
    }
    std::error_code ec;
    fs::create_directories(fs::path(mFile).parent_path(), ec);
    try {
        WriteFileAtomically(mFile, text);
    } catch (const PapyraError&) {
        return false;
    }
    return true;
}

bool Registry::keyExists(const std::string& key) const {
    // The Run key always exists; for another key, "A" exists when only "a\B" is stored.
    if (IsRunKey(key)) return true;
    for (const Key& k : load()) {
        // A key exists also when only its subkeys hold values.
        if (SameName(k.name, key) || (k.name.size() > key.size() && k.name[key.size()] == '\\' &&
                                      SameName(k.name.substr(0, key.size()), key)))
            return true;
    }
    return false;
}

bool Registry::createKey(const std::string& key) {
    if (!ValidKeyName(key)) return false;
    // Creating the Run key only makes the autostart folder.
    if (IsRunKey(key)) {
        std::error_code ec;
        fs::create_directories(mConfigHome + "/autostart", ec);
        return !ec;
    }
    const WriteLock lock(mFile);
    std::vector<Key> keys = load();
    for (const Key& k : keys)
        if (SameName(k.name, key)) return true;
    keys.push_back({key, {}});
    return save(keys);
}

std::optional<std::string> Registry::readString(const std::string& key,
                                                const std::string& name) const {
    if (IsRunKey(key)) {
        if (!ValidRunValueName(name)) return std::nullopt;
        bool found = false;
        // Without an Exec line the result is an empty string, not nothing.
        const std::string text = ReadWholeFile(autostartFile(name), found);
        if (!found) return std::nullopt;
        std::istringstream lines(text);
        std::string line;
        while (std::getline(lines, line))
            if (line.rfind("Exec=", 0) == 0) return UnquoteDesktopExec(line.substr(5));
        return std::string();
    }
    // With repeated headers, the first value found in file order wins.
    for (const Key& k : load()) {
        if (!SameName(k.name, key)) continue;
        for (const Value& value : k.values)
            if (SameName(value.name, name)) return value.data;
    }
    return std::nullopt;
}

void Registry::writeString(const std::string& key, const std::string& name,
                           const std::string& data) {
    writeStrings(key, {{name, data}});
}

void Registry::writeStrings(const std::string& key, const std::vector<NamedData>& values) {
    if (values.empty()) return;
    // Built first so that every failure names the first value.
    const PapyraError failure("Failed to set data for '" + values.front().name + "'");
    if (!ValidKeyName(key)) throw failure;
    if (IsRunKey(key)) {
        // Each value is a file of its own there.
        for (const NamedData& value : values) {
            // createKey makes sure the autostart folder exists before each file is written.
            if (!ValidRunValueName(value.name) || !createKey(key))
                throw PapyraError("Failed to set data for '" + value.name + "'");
            const std::string entry =
                "[Desktop Entry]\nType=Application\nName=" + Escape(value.name, false) +
                "\nExec=" + QuoteDesktopExec(value.data) + "\nX-GNOME-Autostart-enabled=true\n";
            try {
                WriteFileAtomically(autostartFile(value.name), entry);
            } catch (const PapyraError&) {
                throw PapyraError("Failed to set data for '" + value.name + "'");
            }
        }
        return;
    }
    const WriteLock lock(mFile);
    std::vector<Key> keys = load();
    Key* target = nullptr;
    // With repeated headers, the last key of that name is the one changed.
    for (Key& k : keys)
        if (SameName(k.name, key)) target = &k;
    if (!target) {
        keys.push_back({key, {}});
        target = &keys.back();
    }
    for (const NamedData& named : values) {
        bool replaced = false;
        // Every value of that name gets the new data, not only the first.
        for (Value& value : target->values) {
            if (SameName(value.name, named.name)) {
                value.data = named.data;
                replaced = true;
            }
        }
        if (!replaced) target->values.push_back({named.name, named.data});
    }
    if (!save(keys)) throw failure;
}

bool Registry::deleteValue(const std::string& key, const std::string& name) {
    if (IsRunKey(key)) {
        if (!ValidRunValueName(name)) return false;
        std::error_code ec;
        // fs::remove gives false when the file was not there.
        return fs::remove(autostartFile(name), ec);
    }
    const WriteLock lock(mFile);
    std::vector<Key> keys = load();
    bool removed = false;
    for (Key& k : keys) {
        if (!SameName(k.name, key)) continue;
        // Matching values are removed from every key of that name.
        std::erase_if(k.values, [&](const Value& value) {
            const bool match = SameName(value.name, name);
            removed = removed || match;
            return match;
        });
    }
    // Nothing is saved when nothing matched, so the file stays untouched.
    return removed && save(keys);
}

}  // namespace papyra
