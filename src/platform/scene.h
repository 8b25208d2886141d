#pragma once
// The scene: owns the root objects, creates and instantiates objects from templates, defers
// destroys to the end of the frame, and steps one frame in the engine's fixed order:
//   input -> Awake/OnEnable of new objects -> Start -> Update (creation order) -> routines and
//   delayed calls -> tweens -> dispatcher step -> deferred destroys.
// Rendering reads the scene after Step and never changes it.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/object.h"
#include "platform/render_settings.h"

namespace engine {

class Input;
class RoutineRunner;
class TweenRunner;
class UI;

// A template (prefab) builds a fresh object tree under parent and wires its own inner references.
using Template = std::function<GameObject&(Scene& scene, GameObject* parent)>;

class Scene {
  public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // The scene game code runs in. The newest live scene is current.
    static Scene& Current();
    static Scene* CurrentOrNull();

    GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
    // Builds the template's tree and runs Awake/OnEnable of its behaviours at once.
    GameObject& Instantiate(const Template& tmpl, GameObject* parent = nullptr);
    // Deferred to the end of the frame; the object is deactivated now (OnDisable) and its id dies then.
    void Destroy(GameObject& obj);
    GameObject* Get(ObjectId id) const;
    // First object with that name, depth first through the roots in order.
    GameObject* Find(std::string_view name) const;
    const std::vector<std::unique_ptr<GameObject>>& Roots() const { return roots_; }
    template <class T>
    std::vector<T*> FindAll(IncludeInactive inc = IncludeInactive::No) const;
    // The same into a vector the caller keeps, so a per-frame walk allocates nothing once it grew.
    template <class T>
    void FindAll(std::vector<T*>& out, IncludeInactive inc = IncludeInactive::No) const;

    // Changes whenever an object is made or destroyed, moves in the tree, is switched on or off or
    // gets a component, and differs between scenes: what a walk of the tree found (FindAll) holds
    // for as long as it stays the same.
    uint64_t Structure() const { return structure_; }

    // Runs Awake/OnEnable of behaviours whose objects are active and not yet awoken; the scene
    // builder calls it once after wiring, and every frame does too.
    void AwakePending();

    // One frame. Under the simulated clock it first advances the clock by dt and lets every timer
    // that became due hand its work over, so runs are deterministic.
    void Tick(float dt = 1.f / 60.f);
    // Ticks until `until` returns true or maxFrames pass; returns whether it became true.
    bool TickUntil(const std::function<bool()>& until, int maxFrames, float dt = 1.f / 60.f);
    void TickSeconds(float seconds, float dt = 1.f / 60.f);

    Input& input() { return *input_; }
    RoutineRunner& routines() { return *routines_; }
    TweenRunner& tweens() { return *tweens_; }
    UI& ui() { return *ui_; }
    void SetDispatcherStep(std::function<void()> step) { dispatcherStep_ = std::move(step); }
    // True while Update/routines/tweens run: structural changes are deferred then.
    bool IsStepping() const { return stepping_; }

    // Screen size in pixels (the window or the offscreen target; the headless default is 540x960).
    int ScreenWidth() const { return screenW_; }
    int ScreenHeight() const { return screenH_; }
    void SetScreenSize(int w, int h) {
        screenW_ = w;
        screenH_ = h;
    }
    // How renderers draw this scene; the game sets it when an option of its changes.
    const RenderSettings& renderSettings() const { return renderSettings_; }
    void SetRenderSettings(RenderSettings s) { renderSettings_ = s; }

  private:
    friend class GameObject;
    friend class Behaviour;
    void Step();
    ObjectId Register(GameObject* obj);
    void Unregister(GameObject& obj);
    void RegisterBehaviour(Behaviour* b);
    void ActivateTree(GameObject& obj);    // Awake/OnEnable for a subtree that became active
    void DeactivateTree(GameObject& obj);  // OnDisable + stop routines for a subtree that went inactive
    void DestroyNow(GameObject& obj);
    void Restructured();
    std::unique_ptr<GameObject> DetachRoot(GameObject& obj);

    struct Slot {
        GameObject* obj = nullptr;
        uint32_t generation = 0;
    };
    std::vector<Slot> slots_;
    std::vector<uint32_t> freeSlots_;
    std::vector<std::unique_ptr<GameObject>> roots_;
    std::vector<Behaviour*> behaviours_;  // creation order; null where destroyed
    std::vector<ObjectId> pendingDestroy_;
    std::vector<Behaviour*> pendingAwake_;
    std::vector<Behaviour*> awakeWalk_;  // AwakePending's list being walked (storage kept)
    bool awaking_ = false;
    uint64_t structure_ = 0;
    uint64_t walkedAt_ = 0;  // the structure AwakePending last walked its whole list at
    uint32_t nextOrder_ = 0;
    bool stepping_ = false;
    int screenW_ = 540;
    int screenH_ = 960;
    RenderSettings renderSettings_;
    std::function<void()> dispatcherStep_;
    std::unique_ptr<Input> input_;
    std::unique_ptr<RoutineRunner> routines_;
    std::unique_ptr<TweenRunner> tweens_;
    std::unique_ptr<UI> ui_;
    Scene* previous_ = nullptr;
};

template <class T>
std::vector<T*> Scene::FindAll(IncludeInactive inc) const {
    std::vector<T*> out;
    FindAll(out, inc);
    return out;
}

template <class T>
void Scene::FindAll(std::vector<T*>& out, IncludeInactive inc) const {
    out.clear();
    for (const auto& r : roots_) r->Collect(out, inc);
}

template <class T>
Weak<T>::Weak(T* c) {
    if (!c) return;
    ptr_ = c;
    if constexpr (std::is_base_of_v<GameObject, T>) {
        scene_ = &c->scene();
        id_ = c->Id();
    } else {
        scene_ = &c->gameObject().scene();
        id_ = c->gameObject().Id();
    }
}

template <class T>
T* Weak<T>::Get() const {
    if (!scene_ || !id_) return nullptr;
    GameObject* o = scene_->Get(id_);
    return o && !o->IsDestroyed() ? ptr_ : nullptr;
}

}  // namespace engine
