#include "platform/thread_priority.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace engine {

void LowerThisThreadPriority() {
#ifdef __linux__
    // On Linux a nice value belongs to the thread named by its id, not to the whole process.
    (void)::setpriority(PRIO_PROCESS, static_cast<id_t>(::syscall(SYS_gettid)), 19);
#endif
}

}  // namespace engine
