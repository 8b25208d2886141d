// Sound in the browser: OpenAL, which emscripten plays through Web Audio. One buffer per clip (16-bit
// mono), one source per playing voice; a source plays one main clip (music) with one-shots over it.
#include "platform/web/web_audio.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <emscripten.h>

#include <algorithm>
#include <map>
#include <vector>

#include "platform/log.h"

// clang-format off
EM_JS(void, decant_resume_audio, (), {
    if (typeof AL === "undefined" || !AL.contexts) return;
    for (const c of Object.values(AL.contexts)) {
        // A running context is passed over, so calling this repeatedly costs only the walk over
        // the contexts.
        if (c && c.audioCtx && c.audioCtx.state === "suspended") c.audioCtx.resume();
    }
});
// clang-format on

namespace engine::web {
namespace {

constexpr size_t kMaxVoices = 32;

class WebAudio final : public AudioDevice {
  public:
    // Sources go before buffers, because OpenAL refuses to delete a buffer that a source still
    // holds, and both need the context current. The context is then released before it is
    // destroyed, and the device closes last.
    ~WebAudio() override {
        for (auto& v : voices_) alDeleteSources(1, &v.id);
        for (auto& [clip, b] : buffers_) alDeleteBuffers(1, &b.id);
        alcMakeContextCurrent(nullptr);
        if (ctx_) alcDestroyContext(ctx_);
        if (dev_) alcCloseDevice(dev_);
    }
    // On failure the handles opened so far stay in the members, and the destructor releases them.
    bool Open() {
        dev_ = alcOpenDevice(nullptr);
        if (!dev_) return false;
        ctx_ = alcCreateContext(dev_, nullptr);
        if (!ctx_ || !alcMakeContextCurrent(ctx_)) return false;
        return true;
    }
    void PlayOneShot(const void* s, const AudioClipPtr& c, float v) override { Add(s, c, false, v, false); }
    void Play(const void* s, const AudioClipPtr& c, bool loop, float v) override { Add(s, c, loop, v, true); }
    // Silences the main clip and the one-shots of this source alike.
    void Stop(const void* s) override {
        Reap();
        std::erase_if(voices_, [&](Voice& x) {
            if (x.source != s) return false;
            alSourceStop(x.id);
            alDeleteSources(1, &x.id);
            return true;
        });
    }
    // Reaches one-shots too, replacing the volume each was started with: 0.5 becomes a gain of
    // 0.4.
    void SetVolume(const void* s, float v) override {
        for (Voice& x : voices_)
            if (x.source == s) alSourcef(x.id, AL_GAIN, v * kMix);
    }

  private:
    // The desktop mixer scales the sum by this; the same loudness here.
    static constexpr float kMix = 0.8f;
    struct Voice {
        // Only compared, to tell whose voice this is; never dereferenced.
        const void* source;
        ALuint id;
        bool main;
    };
    struct Buffer {
        ALuint id;
        std::weak_ptr<const AudioClip> clip;  // a clip freed and another made at its address is new
    };

    // The first play of a clip uploads it, and later plays share that buffer as long as the clip
    // the entry was made for still lives.
    ALuint BufferFor(const AudioClipPtr& c) {
        auto it = buffers_.find(c.get());
        if (it != buffers_.end() && !it->second.clip.expired()) return it->second.id;
        if (it != buffers_.end()) {
            alDeleteBuffers(1, &it->second.id);
            buffers_.erase(it);
        }
        std::vector<int16_t> pcm(c->samples.size());
        // Clamping keeps the cast in range: 1.5 gives 32767, 0.5 gives 16383 and -1 gives -32767.
        for (size_t i = 0; i < pcm.size(); ++i)
            pcm[i] = int16_t(std::clamp(c->samples[i], -1.f, 1.f) * 32767.f);
        ALuint b = 0;
        alGenBuffers(1, &b);
        alBufferData(b, AL_FORMAT_MONO16, pcm.data(), ALsizei(pcm.size() * sizeof(int16_t)), c->sampleRate);
        buffers_[c.get()] = {b, c};
        return b;
    }
    // Sources whose one-shot has ended are given back.
    void Reap() {
        std::erase_if(voices_, [](Voice& v) {
            ALint state = 0;
            alGetSourcei(v.id, AL_SOURCE_STATE, &state);
            // A looping voice stays in this state, so it goes only through Stop or the destructor.
            if (state == AL_PLAYING) return false;
            alDeleteSources(1, &v.id);
            return true;
        });
    }
    void Add(const void* s, const AudioClipPtr& c, bool loop, float v, bool main) {
        if (!c || c->samples.empty()) return;
        // Reaping and stopping the old main clip come before the limit test, so with 32 voices
        // playing a source can still swap its music, while a further one-shot is dropped.
        Reap();
        if (main) Stop(s, true);
        if (voices_.size() >= kMaxVoices) return;
        ALuint id = 0;
        alGenSources(1, &id);
        if (alGetError() != AL_NO_ERROR) return;
        alSourcei(id, AL_BUFFER, ALint(BufferFor(c)));
        alSourcei(id, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
        alSourcef(id, AL_GAIN, v * kMix);
        alSourcePlay(id);
        voices_.push_back({s, id, main});
    }
    void Stop(const void* s, bool mainOnly) {
        std::erase_if(voices_, [&](Voice& x) {
            // With mainOnly set, the one-shots of the source play on over the new main clip.
            if (x.source != s || (mainOnly && !x.main)) return false;
            alSourceStop(x.id);
            alDeleteSources(1, &x.id);
            return true;
        });
    }

    ALCdevice* dev_ = nullptr;
    ALCcontext* ctx_ = nullptr;
    std::vector<Voice> voices_;
    std::map<const AudioClip*, Buffer> buffers_;
};

}  // namespace

std::shared_ptr<AudioDevice> OpenAudio() {
    auto a = std::make_shared<WebAudio>();
    // Dropping `a` on failure runs the destructor, which closes whatever Open got.
    if (!a->Open()) {
        Log::Info("no audio output on this page; playing silently");
        return nullptr;
    }
    return a;
}

void ResumeAudio() {
    decant_resume_audio();
}

}  // namespace engine::web
