// A browser page starts no programs: the desktop's opener call (xdg-open) fails cleanly here, and
// the page's device plugin opens addresses in a new tab instead.
#include <spawn.h>

#include <cerrno>

extern "C" int posix_spawnp(pid_t*, const char*, const posix_spawn_file_actions_t*, const posix_spawnattr_t*,
                            char* const[], char* const[]) {
    return ENOSYS;
}
