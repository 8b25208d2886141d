// Builds without the SDL backend have no window: the game runs headless.
#ifndef DECANT_WITH_SDL
#include "platform/log.h"
#include "platform/window.h"

namespace engine {
std::unique_ptr<Window> CreateWindow(const WindowDef&) {
    Log::Warning("built without a window backend; running headless");
    return nullptr;
}
}  // namespace engine
#endif
