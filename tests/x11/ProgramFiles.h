#pragma once

// Files the program tests hand to a started program or read back from it.
#include <cstdint>
#include <string>

#include "tests/TestFiles.h"

namespace papyra {

// A 24-bit bitmap of width x 4 pixels: the width tells the images apart.
inline void WriteBitmap(const std::string& path, int width) {
    const int height = 4;
    const int stride = (width * 3 + 3) & ~3;
    const int size = 54 + stride * height;
    std::string bytes(static_cast<std::size_t>(size), '\0');
    auto put = [&](int offset, std::uint32_t value, int count) {
        for (int i = 0; i < count; ++i)
            bytes[static_cast<std::size_t>(offset + i)] = static_cast<char>(value >> (8 * i));
    };
    bytes[0] = 'B';
    bytes[1] = 'M';
    put(2, static_cast<std::uint32_t>(size), 4);
    put(10, 54, 4);
    put(14, 40, 4);
    put(18, static_cast<std::uint32_t>(width), 4);
    put(22, height, 4);
    put(26, 1, 2);
    put(28, 24, 2);
    for (int i = 54; i < size; ++i) bytes[static_cast<std::size_t>(i)] = static_cast<char>(i * 7);
    WriteBytes(path, bytes);
}

}  // namespace papyra
