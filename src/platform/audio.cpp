/*
 * Forwards the play, stop and volume calls of sources to one shared device, a recording one until
 * Install replaces it. A source's own address is the key the device knows it by.
 */
#include "platform/audio.h"

namespace engine {
namespace {
std::shared_ptr<AudioDevice>& Installed() {
    static std::shared_ptr<AudioDevice> d = std::make_shared<RecordingAudioDevice>();
    return d;
}
}  // namespace

void Audio::Install(std::shared_ptr<AudioDevice> device) {
    Installed() = std::move(device);
}
AudioDevice& Audio::Device() {
    return *Installed();
}
std::shared_ptr<AudioDevice> Audio::Shared() {
    return Installed();
}

AudioSource::~AudioSource() {
    if (playing_) Audio::Device().Stop(this);
}
void AudioSource::PlayOneShot(const AudioClipPtr& c, float s) {
    if (c) Audio::Device().PlayOneShot(this, c, volume_ * s);
}
void AudioSource::Play() {
    // Without a clip this clears the flag and sends nothing to the device.
    playing_ = clip != nullptr;
    if (clip) Audio::Device().Play(this, clip, loop, volume_);
}
void AudioSource::Stop() {
    playing_ = false;
    Audio::Device().Stop(this);
}
void AudioSource::volume(float v) {
    volume_ = v;
    Audio::Device().SetVolume(this, v);
}

}  // namespace engine
