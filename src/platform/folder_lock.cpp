/*
 * Claims a data folder through a lock on a file inside it. The constructor does all the work and
 * ends in one of three states. The descriptor stays open only when the lock is held, and the
 * destructor closes it, which gives the lock up but leaves the file behind.
 */
#include "platform/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace engine {

FolderLock::FolderLock(const std::string& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    const std::string path = (std::filesystem::path(dir) / kFileName).string();
    // Opened without O_TRUNC, since the file may hold the id of the copy that has the lock.
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd_ < 0) {
        message_ = "cannot make the lock file " + path + " (" + std::strerror(errno) + ")";
        return;
    }
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        // Saved before pread and close can overwrite errno.
        const int err = errno;
        char buf[32] = {};
        const ssize_t n = ::pread(fd_, buf, sizeof buf - 1, 0);
        std::string pid = n > 0 ? std::string(buf, static_cast<size_t>(n)) : "";
        while (!pid.empty() && (pid.back() == '\n' || pid.back() == ' ')) pid.pop_back();
        ::close(fd_);
        fd_ = -1;
        if (err == EWOULDBLOCK) {
            state_ = State::Busy;
            message_ = "another copy of the game" + (pid.empty() ? std::string() : " (process " + pid + ")") +
                       " is using the data folder " + dir +
                       "; close it first, or give this one its own folder with --data-dir";
        } else {
            message_ = "cannot lock " + path + " (" + std::strerror(err) + ")";
        }
        return;
    }
    state_ = State::Held;
    // The owner's process id, so a second copy can say who holds the folder.
    const std::string self = std::to_string(::getpid()) + "\n";
    // Truncated first, or a shorter id would keep the tail of a longer one. A failure here costs
    // only the id in the other copy's message.
    if (::ftruncate(fd_, 0) == 0) (void)!::pwrite(fd_, self.data(), self.size(), 0);
}

FolderLock::~FolderLock() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace engine
