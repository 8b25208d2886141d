#pragma once
// The SDL audio device: mixes the clips of every playing source into one float stream.
#include <memory>

#include "platform/audio.h"

namespace engine::sdl {

// Opens the default output; null when there is none (the game then stays silent, not an error).
std::shared_ptr<AudioDevice> OpenAudio();
// Waits for the audio subsystem that OpenAudio found without a device to finish closing; before SDL
// itself closes.
void CloseAudio();

}  // namespace engine::sdl
