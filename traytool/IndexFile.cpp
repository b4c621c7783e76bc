#include "traytool/IndexFile.h"

#include <charconv>
#include <fstream>

#include "platform/Paths.h"

namespace papyra {

int ReadIndexFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::string line;
    // A line longer than any integer is no integer; do not read it all.
    char buffer[32];
    file.read(buffer, sizeof(buffer));
    line.assign(buffer, static_cast<std::size_t>(file.gcount()));
    const std::size_t end = line.find_first_of("\r\n");
    if (end != std::string::npos)
        line.resize(end);
    else if (line.size() == sizeof(buffer))
        return -1;
    const char* first = line.data();
    const char* last = line.data() + line.size();
    if (first != last && *first == '+') ++first;  // a sign is allowed, as in "-1"
    int value = 0;
    const auto [stop, error] = std::from_chars(first, last, value);
    if (error != std::errc() || stop != last || first == last) return -1;
    return value;
}

void WriteIndexFile(const std::string& path, int index) {
    WriteFileAtomically(path, std::to_string(index) + "\r\n");
}

}  // namespace papyra
