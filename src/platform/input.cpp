/*
 * Turns queued device events into input state that holds still for a frame. The Queue methods only
 * append; BeginFrame clears what lasts one frame, applies the queue in order and drops what it
 * applied, and the queries read the result. BeginFrame therefore has to run before the frame's
 * queries. Held buttons, the pointer position and unfinished touches carry over from frame to
 * frame.
 */
#include "platform/input.h"

#include <algorithm>

#include "platform/time.h"

namespace engine {

bool Input::GetMouseButtonDown(int b) const {
    // A press the UI took is hidden for button 0 only, and GetMouseButton and GetMouseButtonUp
    // still report it.
    return b >= 0 && b < 3 && down_[b] && !(b == 0 && consumed_);
}
bool Input::GetMouseButton(int b) const {
    return b >= 0 && b < 3 && held_[b];
}
bool Input::GetMouseButtonUp(int b) const {
    return b >= 0 && b < 3 && up_[b];
}
bool Input::GetKeyDown(Key k) const {
    return std::find(keysDown_.begin(), keysDown_.end(), k) != keysDown_.end();
}

void Input::QueuePointerDown(glm::vec2 p, int button) {
    queue_.push_back({.kind = EvKind::Down, .p = p, .button = button});
}
void Input::QueuePointerMove(glm::vec2 p) {
    queue_.push_back({.kind = EvKind::Move, .p = p});
}
void Input::QueuePointerUp(glm::vec2 p, int button) {
    queue_.push_back({.kind = EvKind::Up, .p = p, .button = button});
}
void Input::QueueScroll(float d) {
    queue_.push_back({.kind = EvKind::Scroll, .value = d});
}
void Input::QueueTouch(int f, TouchPhase ph, glm::vec2 p) {
    queue_.push_back({.kind = EvKind::Touch, .p = p, .finger = f, .phase = ph});
}
void Input::QueueKeyDown(Key k) {
    queue_.push_back({.kind = EvKind::Key, .key = k});
}

void Input::BeginFrame() {
    for (int b = 0; b < 3; ++b) down_[b] = up_[b] = false;
    consumed_ = false;
    scroll_ = 0.f;
    keysDown_.clear();
    // Touches that ended last frame go away; the rest become stationary until they move.
    std::erase_if(touches_, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (auto& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = glm::vec2(0.f);
    }
    // A press and its release in the same frame both count; a second press waits for the next frame.
    size_t i = 0;
    for (; i < queue_.size(); ++i) {
        const Event& e = queue_[i];
        // Stopping here leaves this event and those after it queued, so order is kept. Down, Up,
        // Down, Up queued together become two clicks: the first pair now, the second in the next
        // frame.
        if (e.kind == EvKind::Down && down_[e.button % 3]) break;
        switch (e.kind) {
            case EvKind::Down:
                mouse_ = e.p;
                down_[e.button % 3] = held_[e.button % 3] = true;
                break;
            case EvKind::Move:
                mouse_ = e.p;
                break;
            case EvKind::Up:
                mouse_ = e.p;
                up_[e.button % 3] = true;
                // down_ stays set, so a quick tap reads as down and up but not held.
                held_[e.button % 3] = false;
                break;
            case EvKind::Scroll:
                scroll_ += e.value;
                break;
            case EvKind::Key:
                keysDown_.push_back(e.key);
                break;
            case EvKind::Touch: {
                auto it = std::find_if(touches_.begin(), touches_.end(),
                                       [&](const Touch& t) { return t.fingerId == e.finger; });
                if (it == touches_.end()) {
                    touches_.push_back({.fingerId = e.finger, .position = e.p, .phase = TouchPhase::Began});
                } else {
                    // Several moves in one frame add up: from x = 10 to 14 to 20 gives 4 + 6 = 10.
                    it->deltaPosition += e.p - it->position;
                    it->position = e.p;
                    if (it->phase != TouchPhase::Began) it->phase = e.phase;
                }
                break;
            }
        }
    }
    if (i > 0) lastInput_ = Time::time();
    queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(i));
}

float Input::SecondsSinceInput() const {
    // A clock that reads below the stamp gives 0: time 2 with lastInput_ 5 is not -3.
    return std::max(0.f, Time::time() - lastInput_);
}

}  // namespace engine
