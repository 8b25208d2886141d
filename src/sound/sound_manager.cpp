/*
 * Plays music and effects through two sources. Start indexes the clips by name before it starts
 * the music, and PlayOneShot looks effects up in that index. The volumes tie the methods together:
 * the stop calls set them to 0, so the play calls have to set 1 again.
 */
#include "sound/sound_manager.h"

#include "platform/log.h"
#include "save/prefs_utils.h"

namespace decant {

void SoundManager::Start() {
    for (const auto& c : clips) {
        if (!c) continue;
        if (!allCips.emplace(c->name, c).second)
            engine::Log::Warning("SoundManager: two clips named \"" + c->name + "\"; the first one plays");
    }
    PlayMusic();
}

void SoundManager::PlayOneShot(std::string_view key) {
    if (!PrefsUtils::SoundOn() || !soundSource) return;
    auto it = allCips.find(key);
    if (it == allCips.end()) {
        engine::Log::Warning("SoundManager: no clip named \"" + std::string(key) + "\"");
        return;
    }
    // Effects always sound at full volume: a stop silences what plays now, never what plays next.
    if (soundSource->volume() != 1.f) soundSource->volume(1.f);
    soundSource->PlayOneShot(it->second, 1.f);
}

void SoundManager::PlayMusic() {
    if (PrefsUtils::SoundOn()) {
        if (!audioSource) return;
        audioSource->volume(1.f);
        audioSource->Stop();
        audioSource->Play();
    } else {
        // With the sound switch off this call silences instead: both sources stop, effects
        // included.
        if (audioSource) audioSource->Stop();
        if (soundSource) soundSource->Stop();
    }
}

void SoundManager::StopSound() {
    if (!soundSource) return;
    soundSource->volume(0.f);
    soundSource->Stop();
}

// Mutes without stopping: music that is playing runs on unheard until PlayMusic restores its
// volume and restarts it.
void SoundManager::StopAudio() {
    if (audioSource) audioSource->volume(0.f);
    if (soundSource) soundSource->volume(0.f);
}

}  // namespace decant
