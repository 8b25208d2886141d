// The reacting character beside the board: a round, friendly figure of lit meshes whose Animator
// states are played as procedural motion (no clips).
#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "app/assets/assets.h"
#include "platform/time.h"

namespace decant::assets {
namespace {

// Builds the figure as a small tree of pivot objects carrying scaled spheres, then poses it from
// the Animator's state name and state time. BuildCharacter makes the objects, registers the states
// and triggers, and finally hands the Animator and the pivots to CharacterMotion. From then on
// Update works out a whole pose each frame and writes absolute local values, so nothing drifts and
// a change of state needs no clean-up. The state names are plain strings used on both sides, so
// they must be spelled alike in both.
class CharacterMotion : public engine::Behaviour {
  public:
    engine::Animator* animator = nullptr;
    engine::Transform *body = nullptr, *head = nullptr, *armL = nullptr, *armR = nullptr;

    // Only animator and body are tested, so head, armL and armR must be set whenever body is. A
    // state with no branch below gets the resting pose with full breathing.
    void Update() override {
        if (!animator || !body) return;
        float t = animator->StateTime();
        clock_ += engine::Time::deltaTime();
        const std::string& s = animator->CurrentState();
        // At rest the figure only breathes and fidgets: ambient motion, redrawn at a lower rate.
        // Its reactions to the game keep every frame.
        const bool ambient = s == "idle" || s == "longidle";
        // Collected once and kept: a renderer added under the figure after this would not get its
        // ambient flag updated.
        if (parts_.empty())
            parts_ = gameObject().GetComponentsInChildren<engine::MeshRenderer>(engine::IncludeInactive::Yes);
        for (auto* r : parts_) r->ambient = ambient;
        // Breathing settles within a second of the idle state, so an idle board stops redrawing.
        const float breath = s == "idle" ? 0.025f * std::max(0.f, 1.f - t) : 0.025f;
        // The phase runs on clock_ rather than the state time, so the breath does not jump when
        // the state changes. Halfway through the first idle second the amplitude is 0.0125.
        float breathe = 1.f + breath * std::sin(clock_ * 2.2f);
        float hop = 0.f, lean = 0.f, nod = 0.f, l = 20.f, r = -20.f, squash = 1.f;
        if (s == "waving") {
            r = -140.f + 25.f * std::sin(t * 12.f);
            nod = 6.f * std::sin(t * 6.f);
        } else if (s == "victory" || s == "celebrate") {
            float k = s == "victory" ? 1.f : 0.6f;
            // The absolute sine gives one bounce every pi / 7, about 0.45 seconds, reaching 0.35
            // for victory and 0.21 for celebrate.
            hop = k * 0.35f * std::abs(std::sin(t * 7.f));
            // Twice the hop's frequency keeps the two in step: on the ground the cosine is 1 and
            // victory squashes to 0.92, at the top it is -1 and stretches to 1.08.
            squash = 1.f - 0.08f * std::cos(t * 14.f) * k;
            l = 150.f;
            r = -150.f;
            nod = -8.f;
        } else if (s == "lose") {
            lean = 0.f;
            nod = 18.f;
            l = 8.f;
            r = -8.f;
            squash = 0.94f;
        } else if (s == "longidle") {
            lean = 8.f * std::sin(t * 1.6f);
            nod = -6.f * std::sin(t * 0.8f);
            r = -30.f - 10.f * std::sin(t * 3.f);
        }
        // The base height of 0.55 is set here and not in BuildCharacter. The feet hang from the
        // root, so they stay down while the body hops.
        body->LocalPosition({0.f, 0.55f + hop, 0.f});
        // Width and depth take the inverse root of the squash to keep the volume: 0.92 in height
        // gives about 1.043 in both.
        body->LocalScale({1.f / std::sqrt(squash), breathe * squash, 1.f / std::sqrt(squash)});
        body->LocalEulerAngles({0.f, 0.f, lean});
        head->LocalEulerAngles({nod, 0.f, 0.f});
        armL->LocalEulerAngles({0.f, 0.f, l});
        armR->LocalEulerAngles({0.f, 0.f, r});
    }

  private:
    float clock_ = 0.f;
    std::vector<engine::MeshRenderer*> parts_;
};

engine::GameObject& Part(engine::Scene& scene, engine::GameObject& parent, const char* name,
                         engine::MeshPtr mesh, glm::vec4 colour, glm::vec3 pos, glm::vec3 scale) {
    engine::GameObject& o = scene.CreateObject(name, &parent);
    o.transform().LocalPosition(pos);
    o.transform().LocalScale(scale);
    auto& mr = o.AddComponent<engine::MeshRenderer>();
    mr.mesh = std::move(mesh);
    mr.sharedMaterials = {LitMaterial(colour)};
    return o;
}

}  // namespace

// The body, head and arm objects carry no mesh, so a part's stretched scale never reaches its
// siblings and rotations turn about the neck and shoulders.
engine::GameObject& BuildCharacter(engine::Scene& scene, engine::GameObject* parent) {
    engine::GameObject& root = scene.CreateObject("character", parent);
    const glm::vec4 fur{0.55f, 0.78f, 1.f, 1.f}, belly{0.93f, 0.97f, 1.f, 1.f},
        dark{0.16f, 0.12f, 0.26f, 1.f};
    const glm::vec4 cheek{1.f, 0.6f, 0.7f, 1.f};
    engine::GameObject& body = scene.CreateObject("body", &root);
    Part(scene, body, "torso", SphereMesh(), fur, {0, 0, 0}, {0.9f, 1.0f, 0.8f});
    Part(scene, body, "belly", SphereMesh(), belly, {0, -0.05f, -0.2f}, {0.6f, 0.65f, 0.45f});
    engine::GameObject& head = scene.CreateObject("head", &body);
    head.transform().LocalPosition({0, 0.55f, 0});
    Part(scene, head, "skull", SphereMesh(), fur, {0, 0.3f, 0}, {0.95f, 0.85f, 0.85f});
    Part(scene, head, "earL", SphereMesh(), fur, {-0.32f, 0.7f, 0}, {0.22f, 0.3f, 0.16f});
    Part(scene, head, "earR", SphereMesh(), fur, {0.32f, 0.7f, 0}, {0.22f, 0.3f, 0.16f});
    Part(scene, head, "eyeL", SphereMesh(), dark, {-0.17f, 0.36f, -0.36f}, {0.11f, 0.15f, 0.08f});
    Part(scene, head, "eyeR", SphereMesh(), dark, {0.17f, 0.36f, -0.36f}, {0.11f, 0.15f, 0.08f});
    // Both glints sit 0.02 to the same side of their eye, not mirrored, as one light would place
    // them.
    Part(scene, head, "glintL", SphereMesh(), {1, 1, 1, 1}, {-0.15f, 0.39f, -0.4f}, {0.04f, 0.04f, 0.03f});
    Part(scene, head, "glintR", SphereMesh(), {1, 1, 1, 1}, {0.19f, 0.39f, -0.4f}, {0.04f, 0.04f, 0.03f});
    Part(scene, head, "cheekL", SphereMesh(), cheek, {-0.3f, 0.22f, -0.3f}, {0.12f, 0.07f, 0.05f});
    Part(scene, head, "cheekR", SphereMesh(), cheek, {0.3f, 0.22f, -0.3f}, {0.12f, 0.07f, 0.05f});
    engine::GameObject& armL = scene.CreateObject("armL", &body);
    armL.transform().LocalPosition({-0.4f, 0.15f, 0});
    // The hand hangs below the shoulder pivot, so turning the arm object swings it in an arc.
    Part(scene, armL, "handL", SphereMesh(), fur, {-0.05f, -0.25f, 0}, {0.2f, 0.45f, 0.2f});
    engine::GameObject& armR = scene.CreateObject("armR", &body);
    armR.transform().LocalPosition({0.4f, 0.15f, 0});
    Part(scene, armR, "handR", SphereMesh(), fur, {0.05f, -0.25f, 0}, {0.2f, 0.45f, 0.2f});
    Part(scene, root, "footL", SphereMesh(), fur, {-0.22f, 0.08f, -0.05f}, {0.3f, 0.16f, 0.36f});
    Part(scene, root, "footR", SphereMesh(), fur, {0.22f, 0.08f, -0.05f}, {0.3f, 0.16f, 0.36f});

    auto& anim = root.AddComponent<engine::Animator>();
    anim.AddState({.name = "idle", .length = 0.f});
    anim.AddState({.name = "waving", .length = 1.6f, .exitState = "idle"});
    anim.AddState({.name = "victory", .length = 2.4f, .exitState = "idle"});
    anim.AddState({.name = "celebrate", .length = 1.0f, .exitState = "idle"});
    anim.AddState({.name = "lose", .length = 2.0f, .exitState = "idle"});
    // The long-idle trigger is set on every frame of its second: it starts only from rest, so it
    // plays once or twice rather than restarting all second.
    anim.AddState({.name = "longidle", .length = 1.0f, .exitState = "idle"});
    // Each name serves as both trigger and state.
    for (const char* t : {"waving", "victory", "celebrate", "lose"}) anim.AddTransition(t, t);
    anim.AddTransition("longidle", "longidle", "idle");
    auto& motion = root.AddComponent<CharacterMotion>();
    motion.animator = &anim;
    motion.body = &body.transform();
    motion.head = &head.transform();
    motion.armL = &armL.transform();
    motion.armR = &armR.transform();
    return root;
}

}  // namespace decant::assets
