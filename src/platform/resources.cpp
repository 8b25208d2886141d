/*
 * Locates packaged texts and the per-user data folder, and does the file reads and writes beneath
 * them. Both folders are process-wide state: each can be set by a call and otherwise gets its
 * default when first asked for. A packaged text goes from its name, through the root folder, to a
 * bounded read that accepts nothing but a regular file. Failures come back as an empty optional or
 * false.
 */
#include "platform/resources.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/log.h"

#ifndef DECANT_RESOURCE_DIR
#define DECANT_RESOURCE_DIR "resources"
#endif

namespace engine {
namespace fs = std::filesystem;
namespace {
fs::path gRoot;
std::string gData;
// Kept apart from gData because an empty path is a possible answer. It turns true even when
// creating the folder failed, so persistentDataPath tries its default once.
bool gDataSet = false;
}  // namespace

void Resources::SetRoot(fs::path root) {
    gRoot = std::move(root);
}

const fs::path& Resources::Root() {
    // An empty root counts as unset, so SetRoot with an empty path brings the default back here.
    if (gRoot.empty()) gRoot = DECANT_RESOURCE_DIR;
    return gRoot;
}

fs::path Resources::ExecutableDir() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::current_path(ec) : exe.parent_path();
}

std::optional<std::string> Resources::LoadText(std::string_view name) {
    if (name.find("..") != std::string_view::npos) return std::nullopt;
    // Packaged texts are small; anything else in their place (a huge file, a pipe) is not read.
    constexpr size_t kMaxResourceBytes = 16 << 20;
    std::string why;
    auto text = file::ReadRegularFile(Root() / (std::string(name) + ".txt"), kMaxResourceBytes, &why);
    // A text that does not exist is an ordinary result and stays out of the log. The reader gives
    // its reason as text, so it is compared with the system's wording for ENOENT.
    if (!text && why != std::strerror(ENOENT))
        Log::Error("resource " + std::string(name) + " not read: " + why);
    return text;
}

bool Resources::TextExists(std::string_view name) {
    if (name.find("..") != std::string_view::npos) return false;
    return file::Exists(Root() / (std::string(name) + ".txt"));
}

fs::path Resources::DefaultPersistentDataPath() {
    // An empty variable is passed over like an unset one; joined as it is, it would give the
    // relative path "decant".
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return fs::path(x) / "decant";
    if (const char* h = std::getenv("HOME"); h && *h) return fs::path(h) / ".local" / "share" / "decant";
    // Without HOME, the account's home directory; never the current directory.
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && *pw->pw_dir)
        return fs::path(pw->pw_dir) / ".local" / "share" / "decant";
    return {};
}

void Resources::SetPersistentDataPath(fs::path dir) {
    gData = dir.string();
    gDataSet = true;
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) Log::Error("data folder " + gData + " cannot be created: " + ec.message());
}

const std::string& Resources::persistentDataPath() {
    if (!gDataSet) SetPersistentDataPath(DefaultPersistentDataPath());
    return gData;
}

namespace file {
bool Exists(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

std::optional<std::string> ReadAllText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    // For an empty file this sets the fail bit on ss, not on in, so the result is an empty string
    // rather than nothing.
    ss << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return ss.str();
}

std::optional<std::string> ReadRegularFile(const fs::path& p, size_t maxBytes, std::string* why) {
    auto fail = [&](std::string text) -> std::optional<std::string> {
        if (why) *why = std::move(text);
        return std::nullopt;
    };
    // Non-blocking, so opening a pipe with no writer does not hang; the type is checked on the
    // opened file, so nothing can swap it in between.
    const int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return fail(std::strerror(errno));
    // Closes the descriptor on each return below. The strerror text is built before this
    // destructor runs, so close cannot change errno first.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0) return fail(std::strerror(errno));
    if (!S_ISREG(st.st_mode)) return fail("not a regular file");
    // Refuses a large file before reading any of it; a size of exactly maxBytes still passes.
    if (static_cast<unsigned long long>(st.st_size) > maxBytes)
        return fail(std::to_string(st.st_size) + " bytes, more than the " + std::to_string(maxBytes) +
                    " any such file can need");
    std::string text;
    char buf[16384];
    while (true) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return fail(std::strerror(errno));
        if (n == 0) break;
        text.append(buf, static_cast<size_t>(n));
        // The file may grow while it is read.
        if (text.size() > maxBytes)
            return fail("grew past " + std::to_string(maxBytes) + " bytes while read");
    }
    return text;
}

bool WriteAllText(const fs::path& p, std::string_view text) {
    std::error_code ec;
    // The error is not looked at: a bare file name has an empty parent and needs no folder, and a
    // folder that is really missing makes the open below fail.
    fs::create_directories(p.parent_path(), ec);
    fs::path tmp = p;
    tmp += ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    size_t off = 0;
    while (off < text.size()) {
        ssize_t n = ::write(fd, text.data() + off, text.size() - off);
        if (n <= 0) {
            ::close(fd);
            fs::remove(tmp, ec);
            return false;
        }
        off += static_cast<size_t>(n);
    }
    bool ok = ::fsync(fd) == 0;
    // The close stands left of the && so that the descriptor is released even when fsync failed.
    ok = ::close(fd) == 0 && ok;
    // A successful rename clears ec, so an error left by create_directories does not turn a good
    // write into a failure.
    if (ok) fs::rename(tmp, p, ec);
    if (!ok || ec) {
        fs::remove(tmp, ec);
        return false;
    }
    return true;
}

bool AppendLine(const fs::path& p, std::string_view line) {
    std::ofstream out(p, std::ios::binary | std::ios::app);
    if (!out) return false;
    out << line << '\n';
    return static_cast<bool>(out);
}
}  // namespace file

}  // namespace engine
