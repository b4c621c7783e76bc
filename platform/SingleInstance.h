#pragma once

#include <optional>
#include <string>

namespace papyra {

// The claim of one window title by one process: an exclusive flock on a lock
// file beside the title's socket. Two programs starting at once cannot both
// win, and the lock ends with its process, so a crash leaves no claim behind.
class SingleInstance {
  public:
    // The claim, or nothing when another process holds the title. Throws
    // PapyraError when the lock file cannot be opened.
    static std::optional<SingleInstance> Claim(const std::string& title);

    SingleInstance(SingleInstance&& other) noexcept;
    SingleInstance& operator=(SingleInstance&& other) noexcept;
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;
    ~SingleInstance();

    const std::string& title() const { return mTitle; }
    // The folder of the title's socket and lock, with a trailing "/".
    const std::string& folder() const { return mFolder; }

  private:
    SingleInstance(int fd, std::string title, std::string folder);

    int mFd = -1;
    std::string mTitle;
    std::string mFolder;
};

}  // namespace papyra
