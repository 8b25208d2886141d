/*
 * Places 3D models over UI elements by turning screen pixels into panel-space units. PanelPoint
 * gives the position and PanelUnits the scale. Both model behaviours apply them anew in Update, so
 * they follow a moved element or a resized window.
 */
#include "app/scene/panel_models.h"

#include "platform/scene.h"

namespace decant {

glm::vec3 PanelPoint(const engine::Scene& scene, glm::vec2 screen) {
    const float w = float(scene.ScreenWidth()), h = float(scene.ScreenHeight());
    // On a screen half the reference height k is 2, so a point 100 pixels right of the centre
    // lands 200 units right.
    const float k = engine::kReferenceHeight / h;
    return kPanelSpace + glm::vec3((screen.x - w / 2) * k, (screen.y - h / 2) * k, 0.f);
}

float PanelUnits(const engine::UIElement& e) {
    return e.Scale() * engine::kReferenceHeight / float(e.scene().ScreenHeight());
}

void PanelModelPoint::Update() {
    if (!over) return;
    transform().Position(PanelPoint(scene(), over->Rect().Center()));
    transform().LocalScale(glm::vec3(PanelUnits(*over)));
}

void GridModels::Update() {
    // Children beyond the end of cells are left as they are, while a null cell hides its child.
    for (int k = 0; k < gameObject().ChildCount() && k < static_cast<int>(cells.size()); ++k) {
        auto& child = gameObject().Child(k);
        engine::UIElement* cell = cells[size_t(k)];
        const bool on = cell && cell->gameObject().activeInHierarchy();
        if (child.activeSelf() != on) child.SetActive(on);
        if (!on) continue;
        child.transform().Position(PanelPoint(scene(), cell->Rect().Center()));
        child.transform().LocalScale(glm::vec3(PanelUnits(*cell)));
    }
}

void ScaleToSize::Update() {
    if (auto* e = GetComponent<engine::UIElement>()) e->size = baseSize * transform().LocalScale().x;
}

void OnShown::OnEnable() {
    engine::StartCoroutine(*this, Later());
}

engine::Routine OnShown::Later() {
    co_await engine::Wait(delay);
    if (shown) shown();
}

}  // namespace decant
