#include "platform/sdl/sdl_audio.h"

#include <algorithm>
#include <thread>
#include <vector>

#include <SDL.h>

#include "platform/log.h"

namespace engine::sdl {
namespace {

constexpr int kRate = 44100;

class SdlAudio : public AudioDevice {
  public:
    ~SdlAudio() override {
        if (dev_) SDL_CloseAudioDevice(dev_);
    }
    bool Open() {
        SDL_AudioSpec want{}, have{};
        want.freq = kRate;
        want.format = AUDIO_F32SYS;
        want.channels = 1;
        want.samples = 1024;
        want.callback = &SdlAudio::Callback;
        want.userdata = this;
        dev_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (!dev_) return false;
        SDL_PauseAudioDevice(dev_, 0);
        return true;
    }
    void PlayOneShot(const void* s, const AudioClipPtr& c, float v) override { Add(s, c, false, v, false); }
    void Play(const void* s, const AudioClipPtr& c, bool loop, float v) override { Add(s, c, loop, v, true); }
    void Stop(const void* s) override {
        SDL_LockAudioDevice(dev_);
        std::erase_if(voices_, [&](const Voice& x) { return x.source == s; });
        SDL_UnlockAudioDevice(dev_);
    }
    void SetVolume(const void* s, float v) override {
        SDL_LockAudioDevice(dev_);
        for (Voice& x : voices_)
            if (x.source == s) x.volume = v;
        SDL_UnlockAudioDevice(dev_);
    }

  private:
    struct Voice {
        const void* source;
        AudioClipPtr clip;
        double pos = 0.0, step = 1.0;
        bool loop = false, main = false;
        float volume = 1.f;
    };
    void Add(const void* s, const AudioClipPtr& c, bool loop, float v, bool main) {
        if (!c || c->samples.empty()) return;
        SDL_LockAudioDevice(dev_);
        // A source plays one main clip at a time (music); one-shots layer over it.
        if (main) std::erase_if(voices_, [&](const Voice& x) { return x.source == s && x.main; });
        if (voices_.size() < 32) voices_.push_back({s, c, 0.0, double(c->sampleRate) / kRate, loop, main, v});
        SDL_UnlockAudioDevice(dev_);
    }
    static void Callback(void* user, Uint8* stream, int len) {
        auto* self = static_cast<SdlAudio*>(user);
        auto* out = reinterpret_cast<float*>(stream);
        int n = len / int(sizeof(float));
        std::fill(out, out + n, 0.f);
        for (Voice& v : self->voices_) {
            const auto& s = v.clip->samples;
            double size = double(s.size());
            for (int i = 0; i < n; ++i) {
                if (v.pos >= size - 1) {
                    if (!v.loop) break;
                    v.pos -= size - 1;
                }
                size_t k = size_t(v.pos);
                float f = float(v.pos - double(k));
                out[i] += (s[k] * (1.f - f) + s[k + 1] * f) * v.volume;
                v.pos += v.step;
            }
        }
        std::erase_if(self->voices_,
                      [](const Voice& v) { return !v.loop && v.pos >= double(v.clip->samples.size()) - 1; });
        for (int i = 0; i < n; ++i) out[i] = std::clamp(out[i] * 0.8f, -1.f, 1.f);
    }
    SDL_AudioDeviceID dev_ = 0;
    std::vector<Voice> voices_;
};

// Closes the subsystem left without a device (never destroyed, so a process that ends without
// waiting for it does not stop on a joinable thread).
std::thread* closing = nullptr;

}  // namespace

std::shared_ptr<AudioDevice> OpenAudio() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Info(std::string("no audio: ") + SDL_GetError());
        return nullptr;
    }
    auto a = std::make_shared<SdlAudio>();
    if (!a->Open()) {
        Log::Info(std::string("no audio device: ") + SDL_GetError() + "; playing silently");
        // Without a device SDL still watches for one: ALSA's thread wakes ten times a second and
        // reads the whole sound configuration every five, a tenth of a core's idle time. Closing
        // the subsystem stops it, but joins that thread, which sleeps in 100 ms steps: done off the
        // main thread, where it would hold up the first frame.
        if (!closing) closing = new std::thread([] { SDL_QuitSubSystem(SDL_INIT_AUDIO); });
        return nullptr;
    }
    return a;
}

void CloseAudio() {
    if (closing && closing->joinable()) closing->join();
}

}  // namespace engine::sdl
