// The desktop's frame loop and display check; the browser has its own in platform/web/.
#include <cstdlib>

#include "platform/window.h"

namespace engine {

bool HasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

void RunFrames(const std::function<bool()>& frame) {
    while (frame()) {
    }
}

}  // namespace engine
