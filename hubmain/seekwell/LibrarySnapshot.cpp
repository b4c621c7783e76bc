/*
 * Keeps the library paths twice: a vector for positions and a multiset of path keys for quick
 * membership, and erase keeps the two in step.
 */
#include "hubmain/seekwell/LibrarySnapshot.h"

#include "platform/Paths.h"

namespace papyra {

LibrarySnapshot::LibrarySnapshot(const LibraryRows& library) {
    const std::size_t count = library.count();
    mPaths.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        mPaths.push_back(library.entryAt(i).fullPath());
        mKeys.insert(FilePathKey(mPaths.back()));
    }
}

bool LibrarySnapshot::contains(const std::string& fullPath) const {
    return mKeys.contains(FilePathKey(fullPath));
}

std::optional<std::size_t> LibrarySnapshot::find(const std::string& fullPath) const {
    for (std::size_t k = 0; k < mPaths.size(); ++k)
        if (SameFilePath(mPaths[k], fullPath)) return k;
    return std::nullopt;
}

void LibrarySnapshot::erase(std::size_t position) {
    const auto key = mKeys.find(FilePathKey(mPaths.at(position)));
    // Removes one key instance only, so a path listed twice stays contained after one of its rows
    // goes.
    if (key != mKeys.end()) mKeys.erase(key);
    mPaths.erase(mPaths.begin() + static_cast<std::ptrdiff_t>(position));
}

}  // namespace papyra
