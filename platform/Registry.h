#pragma once

#include <optional>
#include <string>
#include <vector>

namespace papyra {

// The current user's registry: keys holding string values, kept in one file
// ($XDG_CONFIG_HOME/papyra/registry.ini). Key and value names compare without
// regard to ASCII case. Every change rewrites the file atomically; nothing is
// cached, so programs see each other's writes.
//
// The key "SOFTWARE\Microsoft\Windows\CurrentVersion\Run" lives in XDG
// autostart instead: its value NAME is $XDG_CONFIG_HOME/autostart/NAME.desktop,
// whose Exec line starts the program named by the value's data.
class Registry {
  public:
    // Uses `configHome` instead of $XDG_CONFIG_HOME (~/.config) when given.
    explicit Registry(std::string configHome = {});

    const std::string& filePath() const { return mFile; }

    bool keyExists(const std::string& key) const;
    // Creates the key when missing; false when the file cannot be written.
    bool createKey(const std::string& key);
    // The value's data, or nothing when the key or value is missing.
    std::optional<std::string> readString(const std::string& key, const std::string& name) const;
    // Creates the key when missing. Throws PapyraError "Failed to set data for 'NAME'".
    void writeString(const std::string& key, const std::string& name, const std::string& data);
    // Several values of one key in one replacement of the file, so that no
    // reader sees some of them changed and others not. Throws as writeString,
    // naming the first value.
    struct NamedData {
        std::string name;
        std::string data;
    };
    void writeStrings(const std::string& key, const std::vector<NamedData>& values);
    // True when the value existed and is gone.
    bool deleteValue(const std::string& key, const std::string& name);

    static bool IsRunKey(const std::string& key);
    // Folds a-z / A-Z for key and value names.
    static bool SameName(const std::string& a, const std::string& b);

  private:
    struct Value {
        std::string name;
        std::string data;
    };
    struct Key {
        std::string name;
        std::vector<Value> values;
    };

    std::vector<Key> load() const;
    bool save(const std::vector<Key>& keys) const;
    std::string autostartFile(const std::string& name) const;

    std::string mConfigHome;
    std::string mFile;
};

// Registry keys and values the suite uses.
inline constexpr const char* kDesktopKey = "control panel\\desktop";
inline constexpr const char* kActiveDesktopKey =
    "Software\\Microsoft\\Internet Explorer\\Desktop\\General";
inline constexpr const char* kWindowMetricsKey = "Control Panel\\Desktop\\WindowMetrics";
inline constexpr const char* kRunKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";

// Desktop-entry quoting of one program path for an Exec line, and back.
std::string QuoteDesktopExec(const std::string& program);
std::string UnquoteDesktopExec(const std::string& exec);

}  // namespace papyra
