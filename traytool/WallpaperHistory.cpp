/*
 * Keeps a bounded list of applied picture paths with a cursor on the one shown, and converts it to
 * and from the text of History.cfg. record and stepBack move the cursor, while text and FromText
 * give the file form, and FromText returns an empty history for any malformed input. Read and
 * write wrap these with a size-limited read and an atomic write.
 */
#include "traytool/WallpaperHistory.h"

#include <charconv>

#include "platform/Paths.h"
#include "platform/RegularFile.h"

namespace papyra {

namespace {

bool Storable(const std::string& path) {
    // Line breaks are refused because each path takes one line of the file.
    return !path.empty() && path.size() <= WallpaperHistory::kMaxPathBytes &&
           path.find_first_of("\r\n") == std::string::npos;
}

// The lines of a text ended by CR LF, LF or CR; a last line without an end counts.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        // CR LF skips two characters and a lone CR or LF skips one; for example "a\r\rb" gives
        // "a", "" and "b".
        start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    return lines;
}

}  // namespace

void WallpaperHistory::record(const std::string& fullPath) {
    if (!Storable(fullPath)) return;
    // Example: with [A, B, C] and position 0 after stepping back, recording A again trims the list
    // to [A] and keeps position 0.
    if (mPosition >= 0 && mEntries[static_cast<std::size_t>(mPosition)] == fullPath) {
        // The picture shown again: the pictures after it are no longer ahead.
        mEntries.resize(static_cast<std::size_t>(mPosition) + 1);
        return;
    }
    // Drops the entries after the cursor; with position -1 this empties the list. When the list
    // passes 20 entries, the oldest are erased, so the new entry stays last and the position
    // points at it.
    mEntries.resize(static_cast<std::size_t>(mPosition + 1));
    mEntries.push_back(fullPath);
    if (mEntries.size() > kMaxEntries)
        mEntries.erase(mEntries.begin(),
                       mEntries.begin() + static_cast<long>(mEntries.size() - kMaxEntries));
    mPosition = static_cast<int>(mEntries.size()) - 1;
}

std::optional<std::string> WallpaperHistory::stepBack(
    const std::function<bool(const std::string&)>& stillThere) {
    // Searches backwards from the entry just before the cursor, so the nearest remaining picture
    // wins.
    for (int i = mPosition - 1; i >= 0; --i) {
        if (!stillThere(mEntries[static_cast<std::size_t>(i)])) continue;
        mPosition = i;
        return mEntries[static_cast<std::size_t>(i)];
    }
    return std::nullopt;
}

std::string WallpaperHistory::text() const {
    std::string out = std::to_string(mPosition) + "\r\n";
    for (const std::string& entry : mEntries) out += entry + "\r\n";
    return out;
}

WallpaperHistory WallpaperHistory::FromText(const std::string& text) {
    if (text.size() > kMaxFileBytes) return {};
    std::vector<std::string> lines = Lines(text);
    if (lines.empty() || lines.size() - 1 > kMaxEntries) return {};
    int position = -1;
    const std::string& first = lines.front();
    const auto [stop, error] = std::from_chars(first.data(), first.data() + first.size(), position);
    if (error != std::errc() || stop != first.data() + first.size()) return {};
    WallpaperHistory history;
    history.mEntries.assign(lines.begin() + 1, lines.end());
    for (const std::string& entry : history.mEntries)
        if (!Storable(entry)) return {};
    const int count = static_cast<int>(history.mEntries.size());
    // An empty list needs position -1, and otherwise the position must lie in 0..count-1; for
    // example "1\r\n/a" is rejected because its only index is 0.
    if (count == 0 ? position != -1 : position < 0 || position >= count) return {};
    history.mPosition = position;
    return history;
}

WallpaperHistory WallpaperHistory::Read(const std::string& path) {
    const auto text = ReadRegularFile(path, kMaxFileBytes);
    return text ? FromText(*text) : WallpaperHistory{};
}

void WallpaperHistory::write(const std::string& path) const {
    WriteFileAtomically(path, text());
}

}  // namespace papyra
