#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "common/LibraryRows.h"

namespace papyra {

// The full paths of the library rows in library order, taken on the UI thread
// when a worker is created. Paths compare as file paths (SameFilePath).
class LibrarySnapshot {
  public:
    LibrarySnapshot() = default;
    explicit LibrarySnapshot(const LibraryRows& library);

    std::size_t size() const { return mPaths.size(); }
    // Whether a path is one of the snapshot's paths (hashed).
    bool contains(const std::string& fullPath) const;
    // The first position holding the path (a linear search, so that position k
    // stays library row k while rows are removed).
    std::optional<std::size_t> find(const std::string& fullPath) const;
    void erase(std::size_t position);

  private:
    std::vector<std::string> mPaths;
    std::unordered_multiset<std::string> mKeys;
};

}  // namespace papyra
