/*
 * Reads a whole file into a string, but only when it is a regular file no larger than a byte
 * limit. The type and size are checked on the open descriptor, and the size again while reading.
 * Failures come back as nothing, with a message through an optional out-parameter.
 */
#include "platform/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace papyra {

namespace {

// Gives the limit in MiB only when it is a whole number of MiB of at least one. For example,
// 1048576 gives "larger than 1 MiB" and 1500000 gives "larger than 1500000 bytes".
std::string TooLarge(std::uint64_t maxBytes) {
    if (maxBytes >= (std::uint64_t{1} << 20) && maxBytes % (std::uint64_t{1} << 20) == 0)
        return "larger than " + std::to_string(maxBytes >> 20) + " MiB";
    return "larger than " + std::to_string(maxBytes) + " bytes";
}

}  // namespace

std::optional<std::string> ReadRegularFile(const std::string& path, std::uint64_t maxBytes,
                                           std::string* problem) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (problem) *problem = "Cannot open " + path + ": " + std::strerror(errno);
        return std::nullopt;
    }
    struct stat st {};
    std::string why;
    // Checking the open descriptor rather than the path means the type and size belong to the very
    // file that is read below.
    if (::fstat(fd, &st) != 0)
        why = std::strerror(errno);
    else if (!S_ISREG(st.st_mode))
        why = "not a regular file";
    else if (static_cast<std::uint64_t>(st.st_size) > maxBytes)
        why = TooLarge(maxBytes);
    std::string text;
    char buffer[1 << 16];
    // The loop runs only while no failure reason is set. An EINTR retries the read, and any other
    // error ends the loop by setting why.
    while (why.empty()) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno != EINTR) why = std::strerror(errno);
            continue;
        }
        // Checked before appending, so text never holds more than maxBytes.
        if (text.size() + static_cast<std::uint64_t>(n) > maxBytes) {
            why = TooLarge(maxBytes);  // it grew while being read
            break;
        }
        text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    // The descriptor is closed on every path before returning.
    if (why.empty()) return text;
    if (problem) *problem = "Cannot read " + path + ": " + why;
    return std::nullopt;
}

}  // namespace papyra
