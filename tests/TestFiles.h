#pragma once

// Whole files as bytes, for tests that lay out fixtures and read back results.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace papyra {

// The file's bytes; empty when it cannot be read.
inline std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

inline void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace papyra
