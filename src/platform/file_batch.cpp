#include "platform/file_batch.h"

#include <fcntl.h>
#include <cerrno>
#include <unistd.h>

#include <set>

namespace engine::file {
namespace fs = std::filesystem;

namespace {
bool WriteWhole(const fs::path& p, std::string_view text) {
    const int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) return false;
    size_t off = 0;
    while (off < text.size()) {
        const ssize_t n = ::write(fd, text.data() + off, text.size() - off);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ::close(fd);
            return false;
        }
        off += static_cast<size_t>(n);
    }
    return ::close(fd) == 0;
}

// fsync on the folder itself makes its renames durable; syncfs on it flushes every file of that
// file system in one call instead of one fsync per file.
bool SyncFolder(const fs::path& folder, bool wholeFileSystem) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
#ifdef __linux__
    const bool ok = (wholeFileSystem ? ::syncfs(fd) : ::fsync(fd)) == 0;
#else
    // No syncfs (the browser's file system is flushed to its store by the web layer).
    (void)wholeFileSystem;
    const bool ok = ::fsync(fd) == 0;
#endif
    ::close(fd);
    return ok;
}
}  // namespace

FileBatch::~FileBatch() {
    if (committed_) return;
    std::error_code ec;
    for (const Entry& e : entries_) fs::remove(e.temp, ec);
}

bool FileBatch::Add(const fs::path& target, std::string_view text) {
    std::error_code ec;
    fs::create_directories(target.parent_path(), ec);
    fs::path temp = target;
    temp += ".tmp";
    entries_.push_back({target, temp});
    return WriteWhole(temp, text);
}

bool FileBatch::Commit() {
    if (entries_.empty()) {
        committed_ = true;
        return true;
    }
    std::set<fs::path> folders;
    for (const Entry& e : entries_) folders.insert(e.target.parent_path());
    if (!SyncFolder(*folders.begin(), true)) return false;
    committed_ = true;
    bool ok = true;
    std::error_code ec;
    for (const Entry& e : entries_) {
        fs::rename(e.temp, e.target, ec);
        if (ec) {
            ok = false;
            fs::remove(e.temp, ec);
        }
    }
    for (const fs::path& f : folders) ok = SyncFolder(f, false) && ok;
    return ok;
}

}  // namespace engine::file
