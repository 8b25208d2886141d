// The data side of rendering.
//
// Sections: Texture · Mesh · Material · MeshRenderer · ParticleSystem · Animator.
#include "platform/render.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "platform/time.h"

namespace engine {

// ---- Texture -----------------------------------------------------------------------------------

namespace {
// Clamping comes before the cast, so values outside 0..1 saturate instead of wrapping. Rounds to
// nearest: 0.5 gives 127.5, stored as 128.
uint8_t ToByte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
}
}  // namespace

// Sizes below 1 are raised to 1, so at least one pixel exists and the clamp to w_ - 1 and h_ - 1
// in GetPixel has a valid range.
Texture::Texture(std::string name, int width, int height, glm::vec4 fill)
    : name_(std::move(name)), w_(std::max(1, width)), h_(std::max(1, height)) {
    rgba_.resize(static_cast<size_t>(w_) * static_cast<size_t>(h_) * 4);
    const uint8_t px[4] = {ToByte(fill.r), ToByte(fill.g), ToByte(fill.b), ToByte(fill.a)};
    for (size_t i = 0; i < rgba_.size(); ++i) rgba_[i] = px[i % 4];
}

// Coordinates outside the texture read the nearest edge pixel, whereas SetPixel ignores them.
glm::vec4 Texture::GetPixel(int x, int y) const {
    x = std::clamp(x, 0, w_ - 1);
    y = std::clamp(y, 0, h_ - 1);
    // Rows lie one after another, four bytes a pixel: x = 2, y = 1 at width 4 starts at byte (4 +
    // 2) * 4 = 24.
    const uint8_t* p =
        &rgba_[(static_cast<size_t>(y) * static_cast<size_t>(w_) + static_cast<size_t>(x)) * 4];
    return glm::vec4(p[0], p[1], p[2], p[3]) / 255.f;
}

void Texture::SetPixel(int x, int y, glm::vec4 c) {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
    uint8_t* p = &rgba_[(static_cast<size_t>(y) * static_cast<size_t>(w_) + static_cast<size_t>(x)) * 4];
    p[0] = ToByte(c.r);
    p[1] = ToByte(c.g);
    p[2] = ToByte(c.b);
    p[3] = ToByte(c.a);
    // Counts the writes that landed, even one that stores the same colour; a rejected write leaves
    // it alone.
    ++version_;
}

// ---- Mesh --------------------------------------------------------------------------------------

void Mesh::RecalculateBounds() {
    if (positions.empty()) {
        boundsMin = boundsMax = glm::vec3(0.f);
        return;
    }
    // Starts from a real vertex, not from zero: otherwise the box of a mesh far from the origin
    // would stretch to include it.
    boundsMin = boundsMax = positions.front();
    for (const glm::vec3& p : positions) {
        boundsMin = glm::min(boundsMin, p);
        boundsMax = glm::max(boundsMax, p);
    }
}

// ---- Material ----------------------------------------------------------------------------------

Material::Material(std::string shader, std::string name)
    : shader_(std::move(shader)), name_(std::move(name)) {}

// The suffix is added on each call, so a clone of a clone carries it twice.
std::shared_ptr<Material> Material::Clone() const {
    auto copy = std::make_shared<Material>(*this);
    copy->name_ += " (Instance)";
    return copy;
}

// Tells a property stored as 0 or null from one never set, which the getters cannot.
bool Material::HasProperty(std::string_view n) const {
    return floats_.contains(n) || textures_.contains(n);
}

float Material::GetFloat(std::string_view n) const {
    auto it = floats_.find(n);
    return it == floats_.end() ? 0.f : it->second;
}

void Material::SetFloat(std::string_view n, float v) {
    // Looked up by view first, so a string key is built only for a new name.
    auto it = floats_.find(n);
    if (it == floats_.end())
        floats_.emplace(std::string(n), v);
    else
        it->second = v;
}

TexturePtr Material::GetTexture(std::string_view n) const {
    auto it = textures_.find(n);
    return it == textures_.end() ? nullptr : it->second;
}

void Material::SetTexture(std::string_view n, TexturePtr t) {
    auto it = textures_.find(n);
    if (it == textures_.end())
        textures_.emplace(std::string(n), std::move(t));
    else
        it->second = std::move(t);
}

// ---- MeshRenderer ------------------------------------------------------------------------------

void MeshRenderer::InstantiateMaterials() {
    for (MaterialPtr& m : sharedMaterials) {
        // Slots that already hold a copy are skipped, so repeated calls clone nothing new. Two
        // slots sharing one material each get their own copy.
        if (!m || std::find(instances_.begin(), instances_.end(), m.get()) != instances_.end()) continue;
        m = m->Clone();
        instances_.push_back(m.get());
    }
    // Forget copies that were replaced since; a freed address may be reused by a shared material.
    std::erase_if(instances_, [&](const Material* p) {
        // Addresses are only compared, never dereferenced, since the material behind an entry may
        // be gone.
        return std::none_of(sharedMaterials.begin(), sharedMaterials.end(),
                            [&](const MaterialPtr& m) { return m.get() == p; });
    });
}

// ---- ParticleSystem ----------------------------------------------------------------------------

float ParticleSystem::Random01() {
    // xorshift32: cheap, and separate from the engine generator.
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // The top 24 bits fit a float exactly, so the result stays below 1: at most 16777215 /
    // 16777216.
    return static_cast<float>(rng_ >> 8) / static_cast<float>(1u << 24);
}

void ParticleSystem::Awake() {
    // Mixes in the object's index so that systems starting from the same seed diverge; the + 1
    // makes index 0 count too.
    rng_ ^= (gameObject().Id().index + 1u) * 2654435761u;
    // Zero is a fixed point of xorshift: every later draw would be 0.
    if (rng_ == 0) rng_ = 1;
}

void ParticleSystem::OnEnable() {
    if (main.playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    playing_ = false;
    Clear();
}

// Restarts the clock and the emission remainder but keeps live particles, so a second call adds
// its burst to them.
void ParticleSystem::Play() {
    playing_ = true;
    elapsed_ = 0.f;
    emitAccum_ = 0.f;
    Emit(burstCount);
}

void ParticleSystem::Stop() {
    // Live particles stay and age out in Update; OnDisable removes them at once.
    playing_ = false;
}

void ParticleSystem::Clear() {
    particles_.clear();
}

void ParticleSystem::Emit(int n) {
    // With a maximum of 100 and 95 alive, a request for 10 yields 5; the rest are dropped, not
    // owed. The difference turns negative if the maximum was lowered below the live count.
    n = std::min(n, main.maxParticles - static_cast<int>(particles_.size()));
    if (n <= 0) return;
    // Room for the most it may hold at once, in one allocation: emitting never grows it again.
    if (particles_.capacity() < static_cast<size_t>(main.maxParticles))
        particles_.reserve(static_cast<size_t>(main.maxParticles));
    // The transform is read at birth only; Update does not carry live particles along when the
    // object moves.
    const Transform& t = transform();
    glm::vec3 origin = t.Position();
    glm::quat rot = t.Rotation();
    for (int i = 0; i < n; ++i) {
        glm::vec3 dir{0.f, 1.f, 0.f};
        glm::vec3 offset{0.f};
        float phi = Random01() * glm::two_pi<float>();
        switch (shape) {
            case ParticleShape::Point:
                break;
            case ParticleShape::Cone: {
                // Uniform over the cone's cap around local +y.
                float cosMax = std::cos(glm::radians(std::clamp(shapeAngle, 0.f, 90.f)));
                // A cosine drawn evenly gives equal areas equal chances. At 60 degrees cosMax is
                // 0.5, so a draw of 0.5 gives c = 0.75.
                float c = 1.f - Random01() * (1.f - cosMax);
                float s = std::sqrt(std::max(0.f, 1.f - c * c));
                dir = {s * std::cos(phi), c, s * std::sin(phi)};
                // The square root spreads starts evenly over the disc: a draw of 0.25 lands at
                // half the radius, which encloses a quarter of the area.
                float r = shapeRadius * std::sqrt(Random01());
                offset = {r * std::cos(phi), 0.f, r * std::sin(phi)};
                break;
            }
            case ParticleShape::Sphere: {
                // Bands of equal height on a sphere have equal area, so an even z does not crowd
                // the poles.
                float z = Random01() * 2.f - 1.f;
                float s = std::sqrt(std::max(0.f, 1.f - z * z));
                dir = {s * std::cos(phi), z, s * std::sin(phi)};
                offset = dir * shapeRadius;
                break;
            }
        }
        Particle p;
        p.position = origin + rot * offset;
        p.velocity = rot * dir * main.startSpeed;
        p.lifetime = main.startLifetime;
        p.size = main.startSize;
        p.color = main.startColor;
        particles_.push_back(p);
    }
}

// Moves, then removes, then emits: expired particles free their places under the maximum first,
// and new ones start moving next frame.
void ParticleSystem::Update() {
    float dt = Time::deltaTime();
    glm::vec3 g = main.gravity * main.gravityModifier;
    for (Particle& p : particles_) {
        p.velocity += g * dt;
        p.position += p.velocity * dt;
        p.age += dt;
    }
    // A thousandth of a frame of slack: float sums of frame times fall just short of the lifetime.
    const float slack = dt * 1e-3f;
    std::erase_if(particles_, [&](const Particle& p) { return p.age >= p.lifetime - slack; });
    // Comes after the ageing above, so a stopped system still finishes its particles.
    if (!playing_) return;
    // With duration 1, before = 0.9 and dt = 0.25, only 0.1 s emits; past the end the difference
    // is negative and clamps to 0.
    float before = elapsed_;
    elapsed_ += dt;
    // Only the part of the frame inside the duration emits, unless it loops.
    float emitting = main.loop ? dt : std::clamp(main.duration - before, 0.f, dt);
    emitAccum_ += rateOverTime * emitting;
    // The fraction carries over: rate 10 at dt 0.25 gives 2.5, so 2 now and 3 next frame.
    int n = static_cast<int>(emitAccum_);
    emitAccum_ -= static_cast<float>(n);
    Emit(n);
    // A finished one-shot system plays until its last particle is gone.
    if (!main.loop && elapsed_ >= main.duration && particles_.empty()) playing_ = false;
}

// ---- Animator ----------------------------------------------------------------------------------

const Animator::State* Animator::Find(std::string_view name) const {
    // The returned pointer goes into states_, so AddState may invalidate it.
    for (const State& s : states_)
        if (s.name == name) return &s;
    return nullptr;
}

void Animator::AddState(State s) {
    // Names stay unique. The current state is kept by name, so replacing it takes effect at the
    // next lookup.
    for (State& existing : states_)
        if (existing.name == s.name) {
            existing = std::move(s);
            return;
        }
    states_.push_back(std::move(s));
}

void Animator::AddTransition(std::string trigger, std::string toState, std::string fromState) {
    // An empty fromState matches any state. Among equal matches Update takes the one added first.
    transitions_.push_back({std::move(trigger), std::move(toState), std::move(fromState)});
}

void Animator::SetTrigger(std::string_view trigger) {
    // The history records every call, while pending_ holds a name once: setting a trigger twice
    // before an Update causes one transition.
    history_.emplace_back(trigger);
    if (std::find(pending_.begin(), pending_.end(), trigger) == pending_.end())
        pending_.emplace_back(trigger);
}

void Animator::ResetTrigger(std::string_view trigger) {
    std::erase(pending_, trigger);
}

void Animator::Play(std::string_view state) {
    // The name is not checked: in an unknown state time runs on, NormalizedTime gives 0, and only
    // a trigger or another Play leads out.
    current_ = std::string(state);
    time_ = 0.f;
}

float Animator::NormalizedTime() const {
    const State* s = Find(current_);
    // Can pass 1 for a state that neither loops nor exits: length 2 at time 3 gives 1.5.
    return s && s->length > 0.f ? time_ / s->length : 0.f;
}

void Animator::Start() {
    // A state played before the first frame (by another component's Awake) wins over the default.
    if (current_.empty() && Find(defaultState)) Play(defaultState);
}

void Animator::Update() {
    time_ += Time::deltaTime();
    // A loop keeps the excess (length 1, time 2.25 becomes 0.25), while an exit starts at 0. This
    // runs before the triggers, so they are matched against the state just entered.
    if (const State* s = Find(current_); s && s->length > 0.f && time_ >= s->length) {
        if (s->loop)
            time_ = std::fmod(time_, s->length);
        else if (!s->exitState.empty())
            Play(s->exitState);
    }
    // A trigger stays set until a transition from the current state takes it (as the engine's
    // animators do); a transition from this very state wins over one from any state.
    for (size_t i = 0; i < pending_.size();) {
        const Transition* pick = nullptr;
        for (const Transition& t : transitions_)
            if (t.trigger == pending_[i] && t.from == current_) {
                pick = &t;
                break;
            }
        if (!pick)
            for (const Transition& t : transitions_)
                if (t.trigger == pending_[i] && t.from.empty()) {
                    pick = &t;
                    break;
                }
        if (!pick) {
            ++i;
            continue;
        }
        Play(pick->to);
        pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(i));
        // Each restart follows an erase, so the loop ends even when transitions form a cycle.
        i = 0;  // the new state may take a trigger that the old one could not
    }
}

}  // namespace engine
