#pragma once
// Models inside UI panels. The panel camera (orthographic, drawn after the UI) looks at a plane
// far below the world, where one unit is one reference pixel; these behaviours keep 3D objects at
// the screen spot of a UI element, so a model moves, shows and hides with its panel.
#include <functional>
#include <vector>

#include "platform/object.h"
#include "platform/routine.h"
#include "platform/ui.h"

namespace decant {

inline constexpr glm::vec3 kPanelSpace{0.f, -10000.f, 0.f};

// The panel-space point under a screen point, and world units per reference pixel of `e`.
glm::vec3 PanelPoint(const engine::Scene& scene, glm::vec2 screen);
float PanelUnits(const engine::UIElement& e);

// Stands at the centre of `over`, scaled to its reference pixels.
class PanelModelPoint : public engine::Behaviour {
  public:
    engine::UIElement* over = nullptr;
    void Update() override;
};

// Child k of this object stands at the centre of cells[k] and shows while that cell does.
class GridModels : public engine::Behaviour {
  public:
    std::vector<engine::UIElement*> cells;
    void Update() override;
};

// A UI element grows with its transform's scale (the UI lays out by size only), for pulses.
class ScaleToSize : public engine::Behaviour {
  public:
    glm::vec2 baseSize{100.f};
    void Update() override;
};

// Calls `shown` a moment after the object is shown (the panel's appear animation event).
class OnShown : public engine::Behaviour {
  public:
    float delay = 0.3f;
    std::function<void()> shown;
    void OnEnable() override;

  private:
    engine::Routine Later();
};

}  // namespace decant
