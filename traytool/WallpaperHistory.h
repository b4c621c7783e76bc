#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace papyra {

inline constexpr const char* kHistoryFileName = "History.cfg";

// The pictures the agent applied last, oldest first, and which of them the
// desktop shows: the newest, or an earlier one after stepping back. A change
// after stepping back drops the pictures after the one shown and goes on
// from there, as a browser's history does.
class WallpaperHistory {
  public:
    static constexpr std::size_t kMaxEntries = 20;
    // Longer paths are not kept (PATH_MAX on Linux).
    static constexpr std::size_t kMaxPathBytes = 4096;
    // The largest file read: 20 paths of the longest length with their line ends.
    static constexpr std::size_t kMaxFileBytes = 32 + kMaxEntries * (kMaxPathBytes + 2);

    // Records a picture just applied; the same picture as the one shown adds
    // nothing. A path that cannot be stored (empty, too long, a line break) is
    // not kept.
    void record(const std::string& fullPath);
    // The nearest picture before the one shown that `stillThere` accepts (the
    // others have left the library and are passed over); it becomes the one
    // shown. Nothing when there is none, and then nothing changes.
    std::optional<std::string> stepBack(const std::function<bool(const std::string&)>& stillThere);

    const std::vector<std::string>& entries() const { return mEntries; }
    // Index in entries() of the picture shown; -1 when empty.
    int position() const { return mPosition; }

    // The file's text: the position on the first line, then one full path a
    // line, oldest first, each line ended by CR LF.
    std::string text() const;
    // The history a file's text describes; an empty history for anything
    // malformed (no position, a position out of range, an empty or too long
    // path, more than 20 paths, more than kMaxFileBytes).
    static WallpaperHistory FromText(const std::string& text);

    // Reads the file; a missing, unreadable, oversized or corrupt file gives
    // an empty history.
    static WallpaperHistory Read(const std::string& path);
    // Replaces the file atomically. Throws PapyraError.
    void write(const std::string& path) const;

    friend bool operator==(const WallpaperHistory&, const WallpaperHistory&) = default;

  private:
    std::vector<std::string> mEntries;
    int mPosition = -1;
};

}  // namespace papyra
