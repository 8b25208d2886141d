#pragma once
// The data side of rendering: textures, sprites, meshes, materials and the renderers, particle
// systems and animators that carry them. Nothing here needs a GPU; the GL backend only reads it.
//
// Sections: Texture/Sprite/Mesh assets · Material · MeshRenderer/SpriteRenderer · ParticleSystem ·
// Animator.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/object.h"

namespace engine {

// ---- assets ----------------------------------------------------------------------------------

class Texture {
  public:
    Texture(std::string name, int width, int height, glm::vec4 fill = glm::vec4(1.f));
    const std::string& Name() const { return name_; }
    int width() const { return w_; }
    int height() const { return h_; }
    glm::vec4 GetPixel(int x, int y) const;  // clamped to the edges
    void SetPixel(int x, int y, glm::vec4 c);
    const std::vector<uint8_t>& Rgba() const { return rgba_; }
    uint64_t Version() const { return version_; }  // bumps on every change, for GPU re-upload

  private:
    std::string name_;
    int w_, h_;
    std::vector<uint8_t> rgba_;
    uint64_t version_ = 1;
};
using TexturePtr = std::shared_ptr<Texture>;

// A sprite is a named picture; the renderer draws it from the procedural atlas by name.
struct Sprite {
    std::string name{};
    glm::vec2 size{1.f, 1.f};  // world units at scale 1
    glm::vec4 tint{1.f};
    std::shared_ptr<Texture> texture{};  // a picture decoded from a file, when it is not an atlas entry
};
using SpritePtr = std::shared_ptr<const Sprite>;

struct Mesh {
    std::string name;
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uvs;
    std::vector<uint32_t> indices;
    glm::vec3 boundsMin{0.f}, boundsMax{0.f};
    void RecalculateBounds();
    // Coarser versions of the same shape, finest last: each is drawn while one local unit at the
    // mesh's centre covers at most `maxPixelsPerUnit` screen pixels (past every one, this mesh).
    struct Lod {
        float maxPixelsPerUnit = 0.f;
        std::shared_ptr<const Mesh> mesh;
    };
    std::vector<Lod> lods;
};
using MeshPtr = std::shared_ptr<const Mesh>;

// ---- material --------------------------------------------------------------------------------

class Material {
  public:
    explicit Material(std::string shader = "lit", std::string name = "");
    // Copy for a per-renderer instance; the name gets " (Instance)" appended.
    std::shared_ptr<Material> Clone() const;

    const std::string& shader() const { return shader_; }
    const std::string& name() const { return name_; }
    glm::vec4 color{1.f};
    int renderQueue = 2000;  // 3000 and above draw as transparent, back to front

    bool HasProperty(std::string_view name) const;
    float GetFloat(std::string_view name) const;  // 0 when absent
    void SetFloat(std::string_view name, float v);
    TexturePtr GetTexture(std::string_view name) const;
    void SetTexture(std::string_view name, TexturePtr t);
    const std::map<std::string, float, std::less<>>& Floats() const { return floats_; }
    const std::map<std::string, TexturePtr, std::less<>>& Textures() const { return textures_; }

  private:
    std::string shader_;
    std::string name_;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, TexturePtr, std::less<>> textures_;
};
using MaterialPtr = std::shared_ptr<Material>;

// ---- renderers -------------------------------------------------------------------------------

class Renderer : public Component {
  public:
    bool enabled = true;
    int sortingOrder = 0;
    // Its motion is ambient (breathing, an idle fidget, a slow backdrop): when nothing else on
    // screen changes, a window redraws it at a lower rate instead of every frame.
    bool ambient = false;
};

class MeshRenderer : public Renderer {
  public:
    MeshPtr mesh;
    std::vector<MaterialPtr> sharedMaterials;
    // The first material; the renderer's own instance after InstantiateMaterials.
    Material& material() const { return *sharedMaterials.at(0); }
    MaterialPtr materialPtr() const { return sharedMaterials.empty() ? nullptr : sharedMaterials[0]; }
    // Gives this renderer its own copies, so property changes stay on it. Copies it already made
    // are kept, so calling it again is harmless.
    void InstantiateMaterials();

  private:
    std::vector<const Material*> instances_;
};

enum class SpriteDrawMode { Simple, Sliced };

class SpriteRenderer : public Renderer {
  public:
    SpritePtr sprite;  // null draws nothing
    glm::vec4 color{1.f};
    glm::vec2 size{1.f, 1.f};  // drawn size in local units
    SpriteDrawMode drawMode = SpriteDrawMode::Simple;
};

// ---- particles -------------------------------------------------------------------------------

struct Particle {
    glm::vec3 position{0.f};  // world
    glm::vec3 velocity{0.f};
    float age = 0.f;
    float lifetime = 1.f;
    float size = 0.1f;
    glm::vec4 color{1.f};
};

enum class ParticleShape { Point, Cone, Sphere };

// Simulated on the data side so effects exist (and can be counted) without a renderer.
class ParticleSystem : public Behaviour {
  public:
    struct MainModule {
        float duration = 1.f;
        bool loop = false;
        float startLifetime = 1.f;
        float startSpeed = 2.f;
        float startSize = 0.1f;
        glm::vec4 startColor{1.f};
        glm::vec3 gravity{0.f, -9.81f, 0.f};
        float gravityModifier = 0.f;
        int maxParticles = 200;
        bool playOnAwake = false;
    } main;
    float rateOverTime = 30.f;  // particles per second while emitting
    int burstCount = 0;         // emitted at once on Play
    ParticleShape shape = ParticleShape::Cone;
    float shapeAngle = 15.f;  // cone half-angle, degrees; along the object's local +y
    float shapeRadius = 0.05f;
    MaterialPtr material = std::make_shared<Material>("particle");

    // Storage for maxParticles is taken with the component: a system often first plays on a frame
    // of play (an effect object activated for a pour), which then allocates nothing.
    ParticleSystem() { particles_.reserve(static_cast<size_t>(main.maxParticles)); }

    void Play();
    void Stop();  // stops emitting; live particles fade out
    void Clear();
    bool isPlaying() const { return playing_; }
    const std::vector<Particle>& Particles() const { return particles_; }

    void Awake() override;
    void OnEnable() override;  // plays when playOnAwake, like a fresh activation does
    void Update() override;
    void OnDisable() override;

  private:
    void Emit(int n);
    float Random01();
    uint32_t rng_ = 0x9e3779b9u;  // own generator: effects never shift the game's random sequence
    bool playing_ = false;
    float elapsed_ = 0.f;
    float emitAccum_ = 0.f;
    std::vector<Particle> particles_;
};

// ---- animation -------------------------------------------------------------------------------

// State machine driven by triggers. Transitions are data: from a state (or any) on a trigger to a
// state, which after its length returns to its exit state. Procedural motion reads state and time.
class Animator : public Behaviour {
  public:
    struct State {
        std::string name{};
        float length = 1.f;       // seconds; <= 0 stays forever
        std::string exitState{};  // entered when the state ends; empty stays
        bool loop = false;
    };
    void AddState(State s);
    void AddTransition(std::string trigger, std::string toState, std::string fromState = "");
    void SetTrigger(std::string_view trigger);
    void ResetTrigger(std::string_view trigger);
    void Play(std::string_view state);
    const std::string& CurrentState() const { return current_; }
    float StateTime() const { return time_; }
    float NormalizedTime() const;
    // Every trigger ever set, in order (for tests and the debug log).
    const std::vector<std::string>& TriggerHistory() const { return history_; }
    std::string defaultState = "idle";

    void Start() override;
    void Update() override;

  private:
    struct Transition {
        std::string trigger, to, from;
    };
    std::vector<State> states_;
    std::vector<Transition> transitions_;
    std::vector<std::string> pending_;
    std::vector<std::string> history_;
    std::string current_;
    float time_ = 0.f;
    const State* Find(std::string_view name) const;
};

}  // namespace engine
