#pragma once
// Private to the browser backend: sound through OpenAL, which emscripten plays on Web Audio.
#include <memory>

#include "platform/audio.h"

namespace engine::web {

// Null when the page has no audio output (the game then stays silent, not an error).
std::shared_ptr<AudioDevice> OpenAudio();
// Browsers start audio suspended until the player touches the page: called on every press.
void ResumeAudio();

}  // namespace engine::web
