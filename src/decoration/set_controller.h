#pragma once
// One decoration item of the room: builds its model in the buy panel, the next-item preview, the
// spawn effect and the room model at each of its anchors. Models are never saved; the room
// rebuilds them at every start.
#include <vector>

#include "platform/object.h"
#include "platform/parts.h"
#include "platform/scene.h"

namespace decant {

// Models shown inside UI panels go on this layer; only the panel camera draws it.
inline constexpr int kUILayer = 5;

class SetController : public engine::Behaviour, public engine::PartsUser {
  public:
    int id = 0;
    // Derived from the two slots every frame; only ever set.
    bool isUpgrade = false;
    bool isUnlock = false;
    engine::Template Spawn_FX;
    engine::GameObject* rootFX = nullptr;
    engine::GameObject* MeshSpawn = nullptr;
    engine::GameObject* MeshSpawn_preview = nullptr;
    // Entry 0: the model shown in panels; entry 1: the room model.
    std::vector<engine::Template> mesh;

    // The selected item's model in the buy panel.
    void showMesh();
    void spawnCloneMeshLv1(int i, engine::GameObject& root);
    // The next item's model in the preview panel.
    void showMesh_preview();
    void spawnCloneMeshLv1_preview(int i, engine::GameObject& root);
    // The spawn effect at the item's effect anchors.
    void Spawn();
    // The room model at every anchor of the placed-model slot.
    void ShowDecoretion();
    void spawnUpgradeClone();

    void Update() override;

    // The item's own parts (made with it by the scene builder).
    struct Parts {
        engine::GameObject* placed = nullptr;  // the placed-model slot
        engine::GameObject* second = nullptr;  // the other slot
        engine::GameObject* fx = nullptr;      // the spawn effect's anchors; becomes `rootFX`
    };
    void SetParts(const Parts& p);
    std::string_view PartsOwner() const override { return "SetController"; }
    int PartsExpected() const override { return 2; }
    // The panels' model spots, one per item (shared by every item): the model holder of each spot
    // in the buy panel, and the spots and holders of the preview.
    struct PanelParts {
        std::vector<engine::GameObject*> points;
        std::vector<engine::GameObject*> previewSpots;
        std::vector<engine::GameObject*> previewPoints;
    };
    void SetParts(PanelParts p);
    const PanelParts& panelParts() const { return panel_; }

    // Where the room models go: the slot itself when it has no children; every grandchild when its
    // first child has children; otherwise every child.
    static std::vector<engine::GameObject*> Anchors(engine::GameObject& slot);
    // The copy, its children and grandchildren go on the UI layer.
    static void SetUILayer(engine::GameObject& copy);

  private:
    Parts parts_;
    PanelParts panel_;
};

}  // namespace decant
