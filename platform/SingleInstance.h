#pragma once

#include <optional>
#include <string>
#include <vector>

namespace papyra {

// The claim of one window title by one process: an exclusive flock on a lock
// file beside the title's socket, in every message folder of the user (see
// MessageSocketFolders). Two programs starting at once cannot both win, and
// the lock ends with its process, so a crash leaves no claim behind.
class SingleInstance {
  public:
    // The claim, or nothing when another process holds the title. Throws
    // PapyraError when no lock can be taken at all (no usable folder, a lock
    // path that is not a file): the caller must then not run as the title's
    // owner, since it cannot know that nobody else does.
    static std::optional<SingleInstance> Claim(const std::string& title);

    SingleInstance(SingleInstance&& other) noexcept;
    SingleInstance& operator=(SingleInstance&& other) noexcept;
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;
    ~SingleInstance();

    const std::string& title() const { return mTitle; }
    // The folders the title is claimed in, in order of preference, each with
    // a trailing "/"; the window listens in the first one where it can.
    const std::vector<std::string>& folders() const { return mFolders; }
    const std::string& folder() const { return mFolders.front(); }

  private:
    SingleInstance(std::vector<int> fds, std::string title, std::vector<std::string> folders);
    void release();

    std::vector<int> mFds;
    std::string mTitle;
    std::vector<std::string> mFolders;
};

}  // namespace papyra
