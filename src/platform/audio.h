#pragma once
// Audio sources and clips by name. The backend (SDL mixer of our own, or the headless recorder)
// implements AudioDevice; sources only describe what should sound.
#include <memory>
#include <string>
#include <vector>

#include "platform/object.h"

namespace engine {

struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    std::vector<float> samples;  // mono
    float Length() const { return sampleRate > 0 ? float(samples.size()) / float(sampleRate) : 0.f; }
};
using AudioClipPtr = std::shared_ptr<const AudioClip>;

// What a backend does with sound. The headless one records every call.
class AudioDevice {
  public:
    virtual ~AudioDevice() = default;
    virtual void PlayOneShot(const void* source, const AudioClipPtr& clip, float volume) = 0;
    virtual void Play(const void* source, const AudioClipPtr& clip, bool loop, float volume) = 0;
    virtual void Stop(const void* source) = 0;
    virtual void SetVolume(const void* source, float volume) = 0;
};

class Audio {
  public:
    static void Install(std::shared_ptr<AudioDevice> device);
    static AudioDevice& Device();
    // The installed device itself, for a device that passes calls on to it.
    static std::shared_ptr<AudioDevice> Shared();
};

// Where a camera hears from; the first enabled one on an active object is the one in use.
class AudioListener : public Behaviour {};

// Records calls (the headless backend, and what tests read).
class RecordingAudioDevice : public AudioDevice {
  public:
    struct Call {
        std::string what;  // "oneshot", "play", "stop", "volume"
        const void* source;
        std::string clip;
        float volume;
    };
    void PlayOneShot(const void* s, const AudioClipPtr& c, float v) override {
        calls.push_back({"oneshot", s, c ? c->name : "", v});
    }
    void Play(const void* s, const AudioClipPtr& c, bool, float v) override {
        calls.push_back({"play", s, c ? c->name : "", v});
    }
    void Stop(const void* s) override { calls.push_back({"stop", s, "", 0.f}); }
    void SetVolume(const void* s, float v) override { calls.push_back({"volume", s, "", v}); }
    std::vector<Call> calls;
    int Count(const std::string& what, const std::string& clip = "") const {
        int n = 0;
        for (auto& c : calls)
            if (c.what == what && (clip.empty() || c.clip == clip)) ++n;
        return n;
    }
};

class AudioSource : public Component {
  public:
    ~AudioSource() override;
    AudioClipPtr clip;
    bool loop = false;
    void PlayOneShot(const AudioClipPtr& c, float volumeScale = 1.f);
    void Play();
    void Stop();
    float volume() const { return volume_; }
    void volume(float v);
    bool isPlaying() const { return playing_; }

  private:
    float volume_ = 1.f;
    bool playing_ = false;
};

}  // namespace engine
