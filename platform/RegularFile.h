#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace papyra {

// The suite's small files (Data.cfg, Index.cfg, registry.ini, Tips.cfg,
// .desktop entries) are a few KiB at most.
inline constexpr std::uint64_t kMaxSmallFileBytes = std::uint64_t{1} << 20;

// The whole content of `path` when it is a regular file of at most maxBytes.
// Opens without blocking, so a FIFO in the file's place cannot stall the
// caller, and reads nothing from a device, a folder or a larger file. On
// failure returns nothing and, when `problem` is given, sets it to
// "Cannot open PATH: REASON" or "Cannot read PATH: REASON".
std::optional<std::string> ReadRegularFile(const std::string& path,
                                           std::uint64_t maxBytes = kMaxSmallFileBytes,
                                           std::string* problem = nullptr);

}  // namespace papyra
