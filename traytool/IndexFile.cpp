/*
 * Reads and writes the agent's library position as one decimal line. A failed read yields -1,
 * which NextIndex treats as out of range and restarts.
 */
#include "traytool/IndexFile.h"

#include <charconv>
#include <string>

#include "platform/Paths.h"
#include "platform/RegularFile.h"

namespace papyra {

int ReadIndexFile(const std::string& path) {
    auto text = ReadRegularFile(path);
    if (!text) return -1;
    std::string& line = *text;
    // A line longer than any integer is no integer.
    constexpr std::size_t kLongestLine = 32;
    const std::size_t end = line.find_first_of("\r\n");
    // Only the first line counts: "12\r\nx" is cut to "12".
    if (end != std::string::npos) line.resize(end);
    if (line.size() >= kLongestLine) return -1;
    const char* first = line.data();
    const char* last = line.data() + line.size();
    // from_chars takes a leading minus but not a plus, so a plus is skipped here and "+7" reads as
    // 7.
    if (first != last && *first == '+') ++first;  // a sign is allowed, as in "-1"
    int value = 0;
    const auto [stop, error] = std::from_chars(first, last, value);
    // first == last rejects empty text and a lone "+"; stop != last rejects trailing text such as
    // "7x".
    if (error != std::errc() || stop != last || first == last) return -1;
    return value;
}

void WriteIndexFile(const std::string& path, int index) {
    WriteFileAtomically(path, std::to_string(index) + "\r\n");
}

}  // namespace papyra
