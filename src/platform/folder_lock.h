#pragma once
// One running copy per data folder: an advisory lock (flock) on a lock file inside it, held for as
// long as the FolderLock lives and dropped by the kernel when the process ends, however it ends.
#include <string>

namespace engine {

class FolderLock {
  public:
    enum class State {
        Held,         // this process owns the folder
        Busy,         // another process holds it
        Unavailable,  // no lock file can be made (a read-only folder): nothing here can be written
    };

    // Takes the lock on dir (created if missing) without waiting.
    explicit FolderLock(const std::string& dir);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    State state() const { return state_; }
    // Why the lock is Busy or Unavailable, in words for the player (names the folder, and the other
    // copy's process id when it wrote one).
    const std::string& message() const { return message_; }

    static constexpr const char* kFileName = "decant.lock";

  private:
    int fd_ = -1;
    State state_ = State::Unavailable;
    std::string message_;
};

}  // namespace engine
