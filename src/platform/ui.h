#pragma once
// The data side of the UI: elements laid out in reference pixels (540x960, scaled to the screen),
// labels, images (sprites by name with fill amount), buttons with click lists, progress bars,
// input fields. The UI hit test runs before world input each frame: a press that lands on an
// interactable element is taken by the UI and the world does not see it.
#include <functional>
#include <optional>
#include <string_view>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/object.h"

namespace engine {

class Scene;

inline constexpr float kReferenceWidth = 540.f;
inline constexpr float kReferenceHeight = 960.f;

struct ScreenRect {
    glm::vec2 min{0.f}, max{0.f};
    bool Contains(glm::vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    glm::vec2 Center() const { return (min + max) * 0.5f; }
    glm::vec2 Size() const { return max - min; }
};

// A UI element. Its rectangle is placed in the parent element's rectangle (the screen for a root):
// anchor (0..1 in the parent) + offset (reference px) is where the pivot (0..1 in itself) lands.
class UIElement : public Behaviour {
  public:
    glm::vec2 anchor{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 offset{0.f};
    glm::vec2 size{100.f, 100.f};
    bool stretch = false;  // fill the parent rectangle (offset and size ignored)
    glm::vec4 color{1.f};
    bool raycastTarget = false;  // blocks presses even without a handler (panels)
    int order = 0;               // draw and hit order among siblings' subtrees: later is on top

    ScreenRect Rect() const;  // in screen pixels, bottom-left origin
    float Scale() const;      // reference px -> screen px
};

enum class TextAlign { Left, Center, Right };

class Label : public UIElement {
  public:
    std::string text;
    float fontSize = 32.f;  // reference px
    TextAlign align = TextAlign::Center;
    bool bold = false;
    glm::vec4 outline{0.f};  // alpha 0: none
};

enum class FillMethod { None, Horizontal, Vertical, Radial };

class Image : public UIElement {
  public:
    std::string sprite;  // name in the sprite atlas; empty draws a plain rectangle in color
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1.f;
    float cornerRadius = 0.f;    // reference px, for plain rectangles
    glm::vec4 gradientTop{0.f};  // alpha > 0: vertical gradient from color (bottom) to this
};

class Button : public Image {
  public:
    Button() { raycastTarget = true; }
    bool interactable = true;
    std::string normalSprite;  // shown when not pressed; the toolkit's "normal sprite"
    std::vector<std::function<void()>> onClick;
    void AddListener(std::function<void()> fn) { onClick.push_back(std::move(fn)); }
    void RemoveAllListeners() { onClick.clear(); }
    bool IsPressed() const { return pressed_; }
    void Click();  // runs the click list (as a completed press does)

  private:
    friend class UI;
    bool pressed_ = false;
};

class ProgressBar : public UIElement {
  public:
    float value = 0.f;  // 0..1
    glm::vec4 fillColor{0.3f, 0.8f, 0.4f, 1.f};
};

class InputField : public UIElement {
  public:
    std::string text;
    std::string placeholder;
    bool focused = false;
};

class UI {
  public:
    explicit UI(Scene& scene) : scene_(scene) {}
    // Called by the frame step after input is read: press/release on buttons.
    void ProcessInput();
    // Topmost element under the point that takes presses, or null.
    UIElement* HitTest(glm::vec2 screen) const;
    // Every active element in draw order (back to front).
    std::vector<UIElement*> DrawList() const;
    // The same into a vector the caller keeps (the renderer's per-frame walk allocates nothing).
    void DrawList(std::vector<UIElement*>& out) const;
    // Tests and bots: the screen centre of the active button with that object name, if any.
    std::optional<glm::vec2> ButtonPoint(std::string_view objectName) const;

  private:
    Scene& scene_;
    Button* pressed_ = nullptr;
    ObjectId pressedId_;
    // drawStack_ refilled with the UI roots, ready for a walk.
    std::vector<GameObject*>& UIRoots() const;
    mutable std::vector<GameObject*> drawStack_;  // siblings being walked, reused between frames
    // The roots with a UI element somewhere below, for the scene structure uiRootsAt_.
    mutable std::vector<GameObject*> uiRoots_;
    mutable uint64_t uiRootsAt_ = 0;
};

}  // namespace engine
