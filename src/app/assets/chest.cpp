// The key-chest room's treasure chest: a wooden box with gold bands and a round lid of lit meshes,
// and the motion that plays its Animator states (the lid swings open, the inside glows).
#include <algorithm>
#include <cmath>
#include <functional>

#include "app/assets/assets.h"
#include "platform/tween.h"

namespace decant::assets {
namespace {

constexpr glm::vec4 kWood{0.66f, 0.38f, 0.2f, 1.f};
constexpr glm::vec4 kWoodDark{0.5f, 0.27f, 0.14f, 1.f};
constexpr glm::vec4 kGold{1.f, 0.8f, 0.3f, 1.f};
constexpr glm::vec4 kTreasure{1.f, 0.93f, 0.55f, 1.f};
constexpr float kLidOpenDegrees = 105.f;
constexpr float kLidSwing = 0.4f;  // seconds of the lid's swing within "Open"

engine::GameObject& Part(engine::Scene& scene, engine::GameObject& parent, const char* name,
                         engine::MeshPtr mesh, glm::vec4 colour, glm::vec3 pos, glm::vec3 scale,
                         glm::vec3 euler = glm::vec3(0.f), float gloss = 0.3f) {
    engine::GameObject& o = scene.CreateObject(name, &parent);
    o.transform().LocalPosition(pos);
    o.transform().LocalScale(scale);
    o.transform().LocalEulerAngles(euler);
    auto& mr = o.AddComponent<engine::MeshRenderer>();
    mr.mesh = std::move(mesh);
    auto m = LitMaterial(colour);
    m->SetFloat("_Gloss", gloss);
    mr.sharedMaterials = {m};
    return o;
}

class ChestMotion : public engine::Behaviour {
  public:
    engine::Animator* animator = nullptr;
    engine::Transform* lid = nullptr;
    engine::GameObject* treasure = nullptr;
    engine::Transform* glow = nullptr;
    std::function<void()> onOpened;

    void OnEnable() override {
        opening_ = false;
        Pose(0.f);
    }
    void Update() override {
        if (!animator || !lid) return;
        const bool open = animator->CurrentState() == "Open";
        if (open) {
            opening_ = true;
            Pose(std::clamp(animator->StateTime() / kLidSwing, 0.f, 1.f));
        } else if (opening_) {
            // The state ended: the animation's closing event.
            opening_ = false;
            Pose(1.f);
            if (onOpened) onOpened();
        }
    }

  private:
    void Pose(float t) {
        if (lid)
            lid->LocalEulerAngles({-kLidOpenDegrees * engine::Evaluate(engine::Ease::OutBack, t), 0.f, 0.f});
        if (treasure) treasure->SetActive(t > 0.f);
        if (glow) glow->LocalScale(glm::vec3(1.f + 0.6f * engine::Evaluate(engine::Ease::OutCubic, t)));
    }
    bool opening_ = false;
};

}  // namespace

engine::GameObject& BuildChestModel(engine::Scene& scene, engine::GameObject& parent) {
    engine::GameObject& root = scene.CreateObject("ChestModel", &parent);
    // Base: the box, its rim, two bands and the lock on the front (+z).
    Part(scene, root, "base", BoxMesh(), kWood, {0.f, -0.15f, 0.f}, {0.9f, 0.5f, 0.6f});
    Part(scene, root, "plinth", BoxMesh(), kWoodDark, {0.f, -0.38f, 0.f}, {0.96f, 0.06f, 0.66f});
    Part(scene, root, "rim", BoxMesh(), kGold, {0.f, 0.08f, 0.f}, {0.94f, 0.05f, 0.64f}, {}, 0.8f);
    for (float x : {-0.3f, 0.3f})
        Part(scene, root, "band", BoxMesh(), kGold, {x, -0.15f, 0.f}, {0.08f, 0.52f, 0.62f}, {}, 0.8f);
    Part(scene, root, "lock", BoxMesh(), kGold, {0.f, 0.f, 0.31f}, {0.16f, 0.2f, 0.05f}, {}, 0.9f);
    Part(scene, root, "keyhole", BoxMesh(), kWoodDark, {0.f, -0.02f, 0.335f}, {0.04f, 0.08f, 0.01f});
    // The treasure inside, seen once the lid lifts.
    auto& treasure = Part(scene, root, "treasure", SphereMesh(), kTreasure, {0.f, 0.08f, 0.f},
                          {0.78f, 0.14f, 0.5f}, {}, 0.9f);
    treasure.GetComponent<engine::MeshRenderer>()->material().SetFloat("_Emission", 0.7f);
    // Lid: a half-round drum hinged at the back top edge; its lower half sits inside the box.
    engine::GameObject& lid = scene.CreateObject("lid", &root);
    lid.transform().LocalPosition({0.f, 0.1f, -0.3f});
    Part(scene, lid, "drum", CylinderMesh(), kWood, {0.f, 0.f, 0.3f}, {0.6f, 0.9f, 0.6f}, {0.f, 0.f, 90.f});
    for (float x : {-0.3f, 0.3f})
        Part(scene, lid, "band", CylinderMesh(), kGold, {x, 0.f, 0.3f}, {0.63f, 0.08f, 0.63f},
             {0.f, 0.f, 90.f}, 0.8f);
    Part(scene, lid, "clasp", BoxMesh(), kGold, {0.f, 0.02f, 0.6f}, {0.12f, 0.12f, 0.04f}, {}, 0.9f);
    return root;
}

void AddChestMotion(engine::GameObject& owner, engine::Animator& anim, engine::GameObject& model,
                    engine::GameObject* glow, std::function<void()> onOpened) {
    auto& m = owner.AddComponent<ChestMotion>();
    m.animator = &anim;
    m.lid = model.Find("lid") ? &model.Find("lid")->transform() : nullptr;
    m.treasure = model.Find("treasure");
    m.glow = glow ? &glow->transform() : nullptr;
    m.onOpened = std::move(onOpened);
}

}  // namespace decant::assets
