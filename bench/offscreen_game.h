#pragma once
// What the offscreen frame benchmarks set up before building the game scene: the simulated clock,
// a save in memory, a data folder of the run's own, silent audio, a fixed seed and level 21 of
// the new mode (seven tubes of five colours); then a 540x960 offscreen window.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/assets/assets.h"
#include "platform/audio.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/resources.h"
#include "platform/time.h"
#include "platform/window.h"

namespace benchgame {

// Plays nothing and keeps nothing: a frame's sounds cost the game code only (the recording device
// of the tests keeps a growing list of every call).
struct SilentAudio final : engine::AudioDevice {
    void PlayOneShot(const void*, const engine::AudioClipPtr&, float) override {}
    void Play(const void*, const engine::AudioClipPtr&, bool, float) override {}
    void Stop(const void*) override {}
    void SetVolume(const void*, float) override {}
};

// Returns the data folder (the caller removes it).
inline std::filesystem::path PrepareSave(const std::string& name) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    engine::Log::SetEcho(engine::Log::Echo::Silent);
    engine::Time::Install(std::make_shared<engine::SimulatedClock>());
    engine::Prefs::Install(engine::MakeMemoryPrefStore());
    auto dir = std::filesystem::temp_directory_path() / ("decant_" + name + "_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    engine::Resources::SetPersistentDataPath(dir);
    engine::Audio::Install(std::make_shared<SilentAudio>());
    engine::Random::Seed(5);
    engine::Prefs::SetInt("Level", 21);
    return dir;
}

// Null when there is no GL ES 3 context (SDL offscreen + Mesa); the art is installed otherwise.
inline std::unique_ptr<engine::Window> OpenWindow() {
    auto window = engine::CreateWindow({.mode = engine::WindowMode::Offscreen, .width = 540, .height = 960});
    if (window) decant::assets::InstallArt();
    return window;
}

}  // namespace benchgame
