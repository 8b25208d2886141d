#pragma once
// One decoration item of the room: builds its model in the buy panel, the next-item preview, the
// spawn effect and the room model at each of its anchors. Models are never saved; the room
// rebuilds them at every start.
#include <vector>

#include "platform/object.h"
#include "platform/scene.h"

namespace decant {

// Models shown inside UI panels go on this layer; only the panel camera draws it.
inline constexpr int kUILayer = 5;

class SetController : public engine::Behaviour {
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

    // Where the room models go: the slot itself when it has no children; every grandchild when its
    // first child has children; otherwise every child.
    static std::vector<engine::GameObject*> Anchors(engine::GameObject& slot);
    // The spawn point of child k of a container: k -> 0 -> 0 for "intable" and "ground", else k -> 0.
    static engine::GameObject* SpawnPoint(engine::GameObject& container, int k);
    // The copy, its children and grandchildren go on the UI layer.
    static void SetUILayer(engine::GameObject& copy);

  private:
    engine::GameObject* PlacedSlot() const;
    engine::GameObject* SecondSlot() const;
};

}  // namespace decant
