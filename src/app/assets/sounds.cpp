// Sound clips, synthesized on first use or ahead on a worker: short effects and a calm music loop.
#include <cmath>
#include <functional>
#include <future>
#include <map>
#include <system_error>

#include <glm/gtc/constants.hpp>

#include "app/assets/assets.h"
#include "platform/log.h"

namespace decant::assets {
namespace {

constexpr int kRate = 22050;
constexpr float kTau = glm::two_pi<float>();

struct Synth {
    std::vector<float> s;
    uint32_t rng = 12345u;
    explicit Synth(float seconds) : s(size_t(seconds * kRate), 0.f) {}
    float Noise() {
        rng = rng * 1664525u + 1013904223u;
        return float(rng >> 8) / float(1u << 23) - 1.f;
    }
    // A note with a soft attack and exponential decay; `bright` adds overtones. The oscillator is a
    // rotating phasor (the 2nd and 3rd harmonics from its powers) and the decay a running product,
    // so a sample costs a few multiplies instead of three sines and an exp: the 23 s music loop is
    // made in milliseconds at start.
    void Tone(float at, float len, float f0, float f1, float amp, float decay, float bright = 0.3f) {
        size_t a = size_t(at * kRate), n = size_t(len * kRate);
        const double dt = 1.0 / kRate;
        double re = 1.0, im = 0.0;  // e^{i phase}
        double damp = 1.0;
        const double dampStep = std::exp(-double(decay) * dt);
        const bool sweep = f0 != f1;
        double rotRe = std::cos(double(kTau) * f0 * dt), rotIm = std::sin(double(kTau) * f0 * dt);
        for (size_t i = 0; i < n && a + i < s.size(); ++i) {
            const float t = float(i) / kRate;
            if (sweep) {  // only the short effects glide; they can afford the sines
                const double w = double(kTau) * (f0 + (f1 - f0) * (t / len)) * dt;
                rotRe = std::cos(w), rotIm = std::sin(w);
            }
            const double nr = re * rotRe - im * rotIm;
            im = re * rotIm + im * rotRe;
            re = nr;
            if ((i & 1023) == 1023) {  // keep the phasor on the unit circle
                const double m = 1.0 / std::sqrt(re * re + im * im);
                re *= m, im *= m;
            }
            const double s2 = 2.0 * re * im, s3 = im * (3.0 - 4.0 * im * im);  // sin 2x, sin 3x
            const float env = std::min(1.f, t / 0.006f) * float(damp) * std::min(1.f, (len - t) / 0.01f);
            damp *= dampStep;
            s[a + i] += amp * env * float(im + bright * s2 + bright * 0.4f * s3);
        }
    }
    void NoiseBurst(float at, float len, float amp, float smooth) {
        size_t a = size_t(at * kRate), n = size_t(len * kRate);
        float lp = 0.f;
        for (size_t i = 0; i < n && a + i < s.size(); ++i) {
            float t = float(i) / kRate;
            lp += (Noise() - lp) * smooth;
            float env = std::min(1.f, t / 0.01f) * std::exp(-6.f * t / len);
            s[a + i] += amp * env * lp;
        }
    }
    std::vector<float> Done(float peak = 0.8f) {
        float m = 1e-6f;
        for (float v : s) m = std::max(m, std::abs(v));
        for (float& v : s) v *= peak / m;
        return std::move(s);
    }
};

float Note(int semitonesFromA4) {
    return 440.f * std::pow(2.f, float(semitonesFromA4) / 12.f);
}

std::vector<float> Lift() {
    Synth s(0.16f);
    s.Tone(0.f, 0.15f, 520.f, 880.f, 1.f, 18.f, 0.15f);
    return s.Done(0.6f);
}
std::vector<float> Refused() {
    Synth s(0.3f);
    s.Tone(0.f, 0.12f, 220.f, 180.f, 1.f, 10.f, 0.6f);
    s.Tone(0.14f, 0.14f, 190.f, 150.f, 1.f, 10.f, 0.6f);
    return s.Done(0.55f);
}
std::vector<float> Pour() {
    Synth s(0.7f);
    s.NoiseBurst(0.f, 0.7f, 0.25f, 0.05f);
    for (int i = 0; i < 14; ++i) {
        float at = 0.04f * float(i) + 0.02f * (s.Noise() * 0.5f + 0.5f);
        float f = 300.f + 500.f * (s.Noise() * 0.5f + 0.5f);
        s.Tone(at, 0.06f, f, f * 1.6f, 0.5f, 40.f, 0.f);
    }
    return s.Done(0.5f);
}
std::vector<float> Complete() {
    Synth s(0.6f);
    s.Tone(0.f, 0.5f, Note(15), Note(15), 0.8f, 6.f);    // C6
    s.Tone(0.08f, 0.5f, Note(22), Note(22), 0.7f, 6.f);  // G6
    s.Tone(0.16f, 0.4f, Note(27), Note(27), 0.4f, 7.f);  // C7
    return s.Done(0.6f);
}
std::vector<float> Applause() {
    Synth s(2.4f);
    const int arp[] = {3, 7, 10, 15, 19, 22, 27};
    for (int i = 0; i < 7; ++i) s.Tone(0.09f * float(i), 0.6f, Note(arp[i]), Note(arp[i]), 0.6f, 4.f);
    s.Tone(0.7f, 1.2f, Note(15), Note(15), 0.5f, 2.f);
    s.Tone(0.7f, 1.2f, Note(19), Note(19), 0.4f, 2.f);
    for (int i = 0; i < 90; ++i) {
        float at = 0.5f + 1.7f * float(i) / 90.f + 0.02f * s.Noise();
        s.NoiseBurst(std::max(0.f, at), 0.03f, 0.35f * (1.f - float(i) / 110.f), 0.6f);
    }
    return s.Done(0.75f);
}
std::vector<float> Chest() {
    Synth s(0.9f);
    s.Tone(0.f, 0.2f, 140.f, 260.f, 0.5f, 8.f, 0.8f);
    const int arp[] = {10, 14, 17, 22, 26};
    for (int i = 0; i < 5; ++i)
        s.Tone(0.18f + 0.07f * float(i), 0.45f, Note(arp[i]), Note(arp[i]), 0.5f, 6.f, 0.1f);
    return s.Done(0.65f);
}
// Sixteen bars at 84 bpm on a pentatonic scale: soft pads and a sparse bell melody, seamless loop.
std::vector<float> Music() {
    const float beat = 60.f / 84.f, len = beat * 32.f;
    Synth s(len);
    const int chords[4][3] = {{-9, -5, -2}, {-14, -10, -5}, {-11, -7, -4}, {-16, -12, -9}};
    for (int bar = 0; bar < 8; ++bar)
        for (int k = 0; k < 3; ++k) {
            float f = Note(chords[bar % 4][k]);
            s.Tone(float(bar) * beat * 4.f, beat * 4.f, f, f, 0.14f, 0.4f, 0.05f);
        }
    const int scale[] = {3, 5, 7, 10, 12, 15, 17};
    const int tune[] = {0, 2, 4, 2, 3, 1, -1, 0, 4, 5, 6, 4, 3, 2,  -1, 1,
                        0, 2, 3, 5, 4, 2, -1, 0, 1, 3, 2, 1, 0, -1, -1, -1};
    for (int i = 0; i < 32; ++i) {
        if (tune[i] < 0) continue;
        float f = Note(scale[tune[i]]);
        s.Tone(float(i) * beat, beat * 1.5f, f, f, 0.22f, 2.5f, 0.2f);
    }
    return s.Done(0.35f);
}

const std::map<std::string, std::function<std::vector<float>()>, std::less<>>& Makers() {
    static const std::map<std::string, std::function<std::vector<float>()>, std::less<>> m = {
        {"ConnectingPeople", Lift},      {"merge_failed", Refused}, {"Pouring", Pour}, {"Eat", Complete},
        {"FinishWinApplause", Applause}, {"open_chest", Chest},     {"music", Music}};
    return m;
}

using Samples = std::map<std::string, std::vector<float>, std::less<>>;

// The clips PrepareClips is making; taken over by the first Clip call.
std::future<Samples>& Ahead() {
    // The makers are built first, so destroyed after the future: a worker still making clips at
    // exit (the future waits for it) finds them.
    Makers();
    static std::future<Samples> ahead;
    return ahead;
}

}  // namespace

void PrepareClips() {
    std::future<Samples>& ahead = Ahead();
    if (ahead.valid()) return;
    try {
        ahead = std::async(std::launch::async, [] {
            Samples made;
            for (const auto& [name, make] : Makers()) made.emplace(name, make());
            return made;
        });
    } catch (const std::system_error&) {
        // No threads here: each clip is made on first use.
    }
}

const std::vector<std::string>& ClipNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> v;
        for (auto& [k, f] : Makers()) v.push_back(k);
        return v;
    }();
    return names;
}

engine::AudioClipPtr Clip(std::string_view name) {
    static std::map<std::string, engine::AudioClipPtr, std::less<>> cache;
    if (std::future<Samples>& ahead = Ahead(); ahead.valid())
        for (auto& [n, samples] : ahead.get())
            cache.emplace(
                n, std::make_shared<engine::AudioClip>(engine::AudioClip{n, kRate, std::move(samples)}));
    auto it = cache.find(name);
    if (it != cache.end()) return it->second;
    auto maker = Makers().find(name);
    std::vector<float> samples;
    if (maker != Makers().end()) {
        samples = maker->second();
    } else {
        engine::Log::Warning("no sound clip named \"" + std::string(name) + "\"; using silence");
        samples.assign(kRate / 20, 0.f);
    }
    auto c =
        std::make_shared<engine::AudioClip>(engine::AudioClip{std::string(name), kRate, std::move(samples)});
    cache.emplace(std::string(name), c);
    return c;
}

}  // namespace decant::assets
