/*
 * Copies an item's templates under scene objects that the two SetParts calls hand over; before
 * those calls there is nowhere to build. Entry 0 of mesh feeds the buy panel and the preview, and
 * both pass the copy through SetUILayer. Entry 1 feeds the room, at the objects Anchors picks.
 * Update builds nothing: it watches the two slots and raises flags.
 */
#include "decoration/set_controller.h"

#include <algorithm>

#include "decoration/bg_controller.h"
#include "decoration/option_grid.h"
#include "platform/log.h"
#include "platform/parts.h"
#include "save/prefs_utils.h"

namespace decant {
namespace {
// Marks the room copies, so that Shape can skip them and spawnUpgradeClone can find the old ones
// to destroy.
constexpr const char* kRoomModel = "RoomModel";

// The children that shape the anchors: room models placed earlier are not anchors themselves.
std::vector<engine::GameObject*> Shape(engine::GameObject& o) {
    std::vector<engine::GameObject*> out;
    for (int i = 0; i < o.ChildCount(); ++i)
        if (o.Child(i).Name() != kRoomModel) out.push_back(&o.Child(i));
    return out;
}
}  // namespace

// Shape leaves room copies out, so the answer is the same before and after placing: a childless
// slot that now holds a room model still yields itself.
std::vector<engine::GameObject*> SetController::Anchors(engine::GameObject& slot) {
    std::vector<engine::GameObject*> out;
    const auto children = Shape(slot);
    if (children.empty()) {
        out.push_back(&slot);
    } else if (!Shape(*children[0]).empty()) {
        // The first child alone decides the depth. Children A and B holding 2 and 3 objects give 5
        // anchors; if A were empty, A and B themselves would be the anchors.
        for (auto* c : children)
            for (auto* g : Shape(*c)) out.push_back(g);
    } else {
        out = children;
    }
    return out;
}

void SetController::SetParts(const Parts& p) {
    PartsGiven();
    parts_ = p;
    // Spawn reads rootFX and not parts_, so a null fx here turns the effect off.
    rootFX = p.fx;
    engine::CheckParts("SetController", {{"placed", p.placed}, {"second", p.second}, {"fx", p.fx}});
}

void SetController::SetParts(PanelParts p) {
    PartsGiven();
    // Only the first item names what is missing: all sixteen get the same spots.
    const bool report = id == 0;
    if (report) {
        engine::CheckPartSlots("SetController", "points", p.points, BgController::kItemCount);
        engine::CheckPartSlots("SetController", "previewSpots", p.previewSpots, BgController::kItemCount);
        engine::CheckPartSlots("SetController", "previewPoints", p.previewPoints, BgController::kItemCount);
    }
    // The checks above read p, so it is moved only after them.
    panel_ = std::move(p);
}

void SetController::SetUILayer(engine::GameObject& copy) {
    copy.Layer(kUILayer);
    for (int i = 0; i < copy.ChildCount(); ++i) {
        auto& c = copy.Child(i);
        c.Layer(kUILayer);
        for (int j = 0; j < c.ChildCount(); ++j) c.Child(j).Layer(kUILayer);
    }
}

void SetController::showMesh() {
    // MeshSpawn is just a switch here: the copies go under the panel's points.
    if (PrefsUtils::LevelDecoration() != 1 || !MeshSpawn) return;
    for (int k = 0; k < static_cast<int>(panel_.points.size()); ++k) {
        engine::GameObject* point = panel_.points[static_cast<size_t>(k)];
        if (!point) {
            engine::Log::Error("decoration: buy-panel spawn point " + std::to_string(k) + " is missing");
            continue;
        }
        spawnCloneMeshLv1(k, *point);
    }
}

void SetController::spawnCloneMeshLv1(int i, engine::GameObject& root) {
    // The panel shows one item: copies of earlier purchases would stand behind the new one.
    for (int c = 0; c < root.ChildCount(); ++c) scene().Destroy(root.Child(c));
    if (i != PrefsUtils::CurrenselectDeco() || mesh.empty() || !mesh[0]) return;
    SetUILayer(scene().Instantiate(mesh[0], &root));
}

// The preview shows this item alone: its spot on, every other spot off, one model per spot
// however often the preview opens.
void SetController::showMesh_preview() {
    if (!MeshSpawn_preview) return;
    const int next = BgController::NextItem();
    // The two lists may differ in length: 16 spots with 15 holders give 15 rounds, so neither
    // index runs past its end.
    const size_t spots = std::min(panel_.previewSpots.size(), panel_.previewPoints.size());
    for (int k = 0; k < static_cast<int>(spots); ++k) {
        if (engine::GameObject* spot = panel_.previewSpots[static_cast<size_t>(k)])
            spot->SetActive(k == next);
        engine::GameObject* point = panel_.previewPoints[static_cast<size_t>(k)];
        if (!point || k != next || point->ChildCount() > 0) continue;
        spawnCloneMeshLv1_preview(k, *point);
    }
}

void SetController::spawnCloneMeshLv1_preview(int, engine::GameObject& root) {
    if (mesh.empty() || !mesh[0]) return;
    SetUILayer(scene().Instantiate(mesh[0], &root));
}

void SetController::Spawn() {
    if (!rootFX || !Spawn_FX) return;
    if (rootFX->ChildCount() == 0) {
        scene().Instantiate(Spawn_FX, rootFX);
        return;
    }
    const int anchors = rootFX->ChildCount();
    for (int i = 0; i < anchors; ++i) {
        auto& fx = scene().Instantiate(Spawn_FX, &rootFX->Child(i));
        // Sets the local scale outright on all three axes, replacing the template's own.
        if (id == 12 || id == 13) fx.transform().LocalScale(glm::vec3(0.3f));
    }
}

void SetController::ShowDecoretion() {
    if (PrefsUtils::LevelDecoration() != 1) return;
    engine::GameObject* placed = parts_.placed;
    if (!placed) {
        engine::Log::Error("decoration: item " + gameObject().Name() + " has no placed-model slot");
        return;
    }
    // Placed on and second off is the pair of states from which Update raises isUnlock.
    placed->SetActive(true);
    if (auto* second = parts_.second) second->SetActive(false);
    spawnUpgradeClone();
}

void SetController::spawnUpgradeClone() {
    engine::GameObject* placed = parts_.placed;
    if (!placed || mesh.size() < 2 || !mesh[1]) return;
    // Anchors has returned a finished list, so changing children in here does not disturb the
    // outer loop. The inner loop counts down, so a removal cannot shift an index still to be
    // visited.
    for (engine::GameObject* anchor : Anchors(*placed)) {
        // A restart rebuilds the models; an anchor holds one room model at a time.
        for (int c = anchor->ChildCount() - 1; c >= 0; --c)
            if (anchor->Child(c).Name() == kRoomModel) scene().Destroy(anchor->Child(c));
        scene().Instantiate(mesh[1], anchor).Name(kRoomModel);
    }
}

void SetController::Update() {
    engine::GameObject* placed = parts_.placed;
    engine::GameObject* second = parts_.second;
    // The flags need the slots in opposite states; both on or both off changes nothing.
    if (!placed || !second) return;
    if (!placed->activeSelf() && second->activeSelf()) isUpgrade = true;
    if (placed->activeSelf() && !second->activeSelf()) isUnlock = true;
}

}  // namespace decant
