#pragma once

#include <string>

namespace papyra {

inline constexpr const char* kIndexFileName = "Index.cfg";

// The agent's position in the library: the first line of the file as a
// decimal integer; -1 when the file is missing or empty or the line is not an
// integer of 32 bits.
int ReadIndexFile(const std::string& path);

// Writes the index and CR LF, replacing the file atomically. Throws PapyraError.
void WriteIndexFile(const std::string& path, int index);

}  // namespace papyra
