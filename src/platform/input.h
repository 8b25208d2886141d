#pragma once
// Pointer, touch and key input for one frame. Backends (SDL, scripted) queue events at any time;
// BeginFrame applies them in order, so "went down this frame" is stable for the whole frame.
// Screen points are pixels with the origin at the bottom left.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };
enum class Key { Escape, Space, Enter, Backspace, Left, Right, Up, Down, S, H, U };

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.f};
    glm::vec2 deltaPosition{0.f};
    TouchPhase phase = TouchPhase::Began;
};

class Input {
  public:
    // Queries, as game code reads them.
    bool GetMouseButtonDown(int button) const;  // false when the UI took this press
    bool GetMouseButton(int button) const;
    bool GetMouseButtonUp(int button) const;
    glm::vec2 mousePosition() const { return mouse_; }
    float mouseScrollDelta() const { return scroll_; }
    int touchCount() const { return static_cast<int>(touches_.size()); }
    const Touch& GetTouch(int i) const { return touches_.at(static_cast<size_t>(i)); }
    bool GetKeyDown(Key k) const;
    // Raw press state, ignoring the UI (the UI hit test reads these).
    bool PointerWentDown() const { return down_[0]; }
    bool PointerWentUp() const { return up_[0]; }

    // Feeding, from backends and tests.
    void QueuePointerDown(glm::vec2 p, int button = 0);
    void QueuePointerMove(glm::vec2 p);
    void QueuePointerUp(glm::vec2 p, int button = 0);
    void QueueScroll(float delta);
    void QueueTouch(int fingerId, TouchPhase phase, glm::vec2 p);
    void QueueKeyDown(Key k);

    // The UI calls this when a press lands on a UI element, so the world does not also get it.
    void ConsumePointerDown() { consumed_ = true; }
    bool PointerConsumed() const { return consumed_; }

    void BeginFrame();
    bool HasQueued() const { return !queue_.empty(); }
    // Seconds of the engine's clock since the frame that last took an event (or since start): the
    // idle reactions read it, so they follow the scene's time, not the wall's.
    float SecondsSinceInput() const;

  private:
    enum class EvKind { Down, Move, Up, Scroll, Touch, Key };
    struct Event {
        EvKind kind;
        glm::vec2 p{0.f};
        int button = 0;
        float value = 0.f;
        int finger = 0;
        TouchPhase phase = TouchPhase::Began;
        Key key = Key::Escape;
    };
    std::vector<Event> queue_;
    glm::vec2 mouse_{0.f};
    float scroll_ = 0.f;
    bool held_[3] = {false, false, false};
    bool down_[3] = {false, false, false};
    bool up_[3] = {false, false, false};
    bool consumed_ = false;
    std::vector<Touch> touches_;
    std::vector<Key> keysDown_;
    float lastInput_ = 0.f;
};

}  // namespace engine
