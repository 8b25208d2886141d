#pragma once
// One tube: a board tube that the player taps and pours, or a small tube of the required pattern.
// It owns its colour array (shared with the level file's entry), answers the rule questions through
// the pour rules, and draws liquid, stream, shadow, tick and completion burst.
//
// Liquid material contract (per-tube instances): "_FillAmount" the height, "_ColorTexture" + i the
// slot colours (0 and 1 the bottom, j + 1 slot j), "_ColorFill" + n the height of n layers.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/object.h"
#include "platform/render.h"

namespace decant {

class Character;
class Decorate;

class Tube : public engine::Behaviour {
  public:
    struct FillCountResult {
        int index;
        int count;
    };

    bool isReq = false;
    Character* character = nullptr;
    std::shared_ptr<std::vector<int32_t>> tubeColors = std::make_shared<std::vector<int32_t>>(4, 0);
    std::vector<engine::SpriteRenderer*> fill;  // one per slot (required-pattern tubes)
    engine::GameObject* shadow = nullptr;
    Decorate* tick = nullptr;
    engine::GameObject* tube = nullptr;   // carries the liquid renderer
    engine::GameObject* tube2 = nullptr;  // carries the top-colour liquid layer
    engine::ParticleSystem* fx = nullptr;
    engine::ParticleSystem* fxComplete = nullptr;
    engine::MeshRenderer* grassFill = nullptr;
    engine::MeshRenderer* grassFake = nullptr;
    std::vector<engine::MeshRenderer*> allMesh;

    void Init(bool col);
    int GetLength() const;
    int GetLastItem() const;
    FillCountResult GetFillCount() const;
    bool IsNone() const;
    bool CheckFill(const Tube& tube1) const;
    bool CheckComplete(const std::vector<int32_t>& require) const;
    // Moves the top run into tube1, as much of it as fits; returns the layers moved.
    int SendColor(Tube& tube1);
    void UpdateTube(int len, bool update);
    void SetRenderQueue(int up);
    void SetFxDir(int dir);
    void ShowFxComplete();
    void SetReComplete(int id);
    void SetShadowUp();
    void SetShadowDown();
    // Board tubes are kept from one level to the next: RecordFresh notes the state a fresh copy of
    // its template has (call it before anything changes the tube), ResetToFresh brings a kept tube
    // back to it: its tweens killed, its objects' poses and active flags, its materials, its effects.
    void RecordFresh();
    void ResetToFresh();

    void Awake() override;
    void OnEnable() override;

  private:
    struct FreshPose {
        engine::GameObject* object;
        bool active;
        glm::vec3 position, scale;
        glm::quat rotation;
    };
    std::vector<FreshPose> freshPoses_;
    struct FreshSprite {
        engine::SpriteRenderer* renderer;
        engine::SpritePtr sprite;
        glm::vec4 color;
        glm::vec2 size;
    };
    std::vector<std::pair<engine::Material*, engine::Material>> freshMaterials_;
    std::vector<FreshSprite> freshSprites_;

    // One "Pouring" per pour: the source's redraw in SendColor stays quiet.
    bool quiet_ = false;
    void SetColourTextures();
    float FillHeight(int layers) const;
};

}  // namespace decant
