#pragma once
// The single owner of the music source and the effect source; plays effects by clip name and obeys
// the sound switch (PrefsUtils::SoundOn).
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio.h"
#include "platform/object.h"
#include "platform/single_instance.h"

namespace decant {

class SoundManager : public engine::SingleInstance<SoundManager> {
  public:
    SoundManager() : SingleInstance(this) {}

    engine::AudioSource* audioSource = nullptr;  // music
    engine::AudioSource* soundSource = nullptr;  // effects
    std::vector<engine::AudioClipPtr> clips;
    std::map<std::string, engine::AudioClipPtr, std::less<>> allCips;

    void PlayOneShot(std::string_view key);
    void PlayMusic();
    void StopSound();
    void StopAudio();

    void Start() override;
};

}  // namespace decant
