#pragma once
// Scene objects, transforms and components.
//
// Sections: ObjectId and Weak<T> (handles that detect a destroyed object) · Transform · Component and
// Behaviour (the lifecycle) · GameObject (children, components, active state).
//
// A GameObject owns its children and its components; every other reference is non-owning and, when
// it outlives a frame, goes through ObjectId / Weak<T>.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class Scene;
class GameObject;
class Transform;

// Slot index plus generation: a stale id of a destroyed object resolves to null, never dangles.
struct ObjectId {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0 = no object
    explicit operator bool() const { return generation != 0; }
    bool operator==(const ObjectId&) const = default;
};

enum class KeepWorld { Yes, No };
enum class IncludeInactive { Yes, No };
enum class Space { World, Self };

// Euler angles in degrees, applied Z, then X, then Y (the engine convention game data is written in).
glm::quat EulerToQuat(glm::vec3 degrees);
glm::vec3 QuatToEuler(glm::quat q);

class Transform {
  public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}

    glm::vec3 LocalPosition() const { return localPosition_; }
    void LocalPosition(glm::vec3 p) { localPosition_ = p; }
    glm::quat LocalRotation() const { return localRotation_; }
    void LocalRotation(glm::quat q);
    // Euler set through these is remembered, so tweens from it interpolate as plain numbers.
    glm::vec3 LocalEulerAngles() const;
    void LocalEulerAngles(glm::vec3 degrees);
    glm::vec3 LocalScale() const { return localScale_; }
    void LocalScale(glm::vec3 s) { localScale_ = s; }

    glm::vec3 Position() const;
    void Position(glm::vec3 world);
    glm::quat Rotation() const;
    void Rotation(glm::quat world);
    glm::vec3 EulerAngles() const;
    void EulerAngles(glm::vec3 degrees);
    glm::vec3 LossyScale() const;

    glm::mat4 LocalMatrix() const;
    glm::mat4 LocalToWorldMatrix() const;
    glm::mat4 WorldToLocalMatrix() const { return glm::inverse(LocalToWorldMatrix()); }
    glm::vec3 TransformPoint(glm::vec3 p) const {
        return glm::vec3(LocalToWorldMatrix() * glm::vec4(p, 1.f));
    }
    glm::vec3 InverseTransformPoint(glm::vec3 p) const {
        return glm::vec3(WorldToLocalMatrix() * glm::vec4(p, 1.f));
    }
    glm::vec3 Right() const { return Rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 Up() const { return Rotation() * glm::vec3(0, 1, 0); }
    glm::vec3 Forward() const { return Rotation() * glm::vec3(0, 0, 1); }

    Transform* Parent() const;
    int ChildCount() const;
    Transform& GetChild(int i) const;
    void SetParent(Transform* parent, KeepWorld keep = KeepWorld::Yes);
    GameObject& gameObject() const { return *owner_; }

  private:
    GameObject* owner_;
    glm::vec3 localPosition_{0.f};
    glm::quat localRotation_{1.f, 0.f, 0.f, 0.f};
    glm::vec3 localScale_{1.f};
    glm::vec3 eulerHint_{0.f};
    bool hasEulerHint_ = true;
};

class Component {
  public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    Scene& scene() const;
    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(IncludeInactive inc = IncludeInactive::No) const;

  protected:
    // Called once when the component is attached (before Awake); for non-behaviour components.
    virtual void OnAttach() {}

  private:
    friend class GameObject;
    GameObject* owner_ = nullptr;
};

// A component with a lifecycle, run by the scene in the frame order of the engine:
// Awake (first activation), OnEnable, Start (before the first Update), Update, OnDisable, OnDestroy.
class Behaviour : public Component {
  public:
    ~Behaviour() override;
    bool enabled() const { return enabled_; }
    void enabled(bool e);
    bool isActiveAndEnabled() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Delayed call on this behaviour; runs even while the object is inactive, dropped on destroy.
    void Invoke(std::function<void()> fn, float seconds);
    void CancelInvoke();
    // Frame-stepped routines (routine.h) are started with StartCoroutine.
    void StopAllCoroutines();

  private:
    friend class Scene;
    friend class GameObject;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable ran and OnDisable did not since
    uint32_t order_ = 0;          // creation order in the scene's update list
};

class GameObject {
  public:
    GameObject(Scene& scene, std::string name, ObjectId id);
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    const std::string& Name() const { return name_; }
    void Name(std::string n) { name_ = std::move(n); }
    const std::string& Tag() const { return tag_; }
    void Tag(std::string t) { tag_ = std::move(t); }
    int Layer() const { return layer_; }
    void Layer(int l) { layer_ = l; }
    ObjectId Id() const { return id_; }
    Scene& scene() const { return *scene_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);
    bool IsDestroyed() const { return destroyed_; }

    // Children, in order.
    GameObject* Parent() const { return parent_; }
    int ChildCount() const { return static_cast<int>(children_.size()); }
    GameObject& Child(int i) const { return *children_.at(static_cast<size_t>(i)); }
    GameObject& CreateChild(std::string name);
    // Descendant by name, or by a path of names "a/b/c"; null when absent.
    GameObject* Find(std::string_view path) const;
    void SetParent(GameObject* parent, KeepWorld keep = KeepWorld::Yes);

    template <class T, class... Args>
    T& AddComponent(Args&&... args);
    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(IncludeInactive inc = IncludeInactive::No) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(IncludeInactive inc = IncludeInactive::No) const;
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
    const std::vector<std::unique_ptr<GameObject>>& Children() const { return children_; }

  private:
    friend class Scene;
    friend class Transform;
    void Attach(std::unique_ptr<Component> c);
    void PropagateActive(bool nowActive);
    template <class T>
    void Collect(std::vector<T*>& out, IncludeInactive inc) const;
    template <class T>
    void CollectBelow(std::vector<T*>& out, IncludeInactive inc) const;
    std::unique_ptr<GameObject> Detach(GameObject& child);

    Scene* scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    ObjectId id_;
    bool active_ = true;
    bool destroyed_ = false;
    GameObject* parent_ = nullptr;
    Transform transform_;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

// Non-owning reference to a component (or object) that resolves to null once its object is gone.
template <class T>
class Weak {
  public:
    Weak() = default;
    Weak(T* c);  // NOLINT: implicit from a live pointer
    T* Get() const;
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    ObjectId Id() const { return id_; }

  private:
    Scene* scene_ = nullptr;
    ObjectId id_;
    T* ptr_ = nullptr;
};

// ---- templates -------------------------------------------------------------------------------

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
void GameObject::Collect(std::vector<T*>& out, IncludeInactive inc) const {
    if (inc == IncludeInactive::No && !activeInHierarchy()) return;
    CollectBelow(out, inc);
}

template <class T>
void GameObject::CollectBelow(std::vector<T*>& out, IncludeInactive inc) const {
    // This object counts, so a child does when its own flags say so: no walk up per object.
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (const auto& ch : children_)
        if (inc == IncludeInactive::Yes || (ch->active_ && !ch->destroyed_)) ch->CollectBelow(out, inc);
}

template <class T>
T* GameObject::GetComponentInChildren(IncludeInactive inc) const {
    std::vector<T*> all;
    Collect(all, inc);
    return all.empty() ? nullptr : all.front();
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(IncludeInactive inc) const {
    std::vector<T*> all;
    Collect(all, inc);
    return all;
}

template <class T, class... Args>
T& GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent takes a Component type");
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    Attach(std::move(c));
    return ref;
}

template <class T>
T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(IncludeInactive inc) const {
    return owner_->GetComponentInChildren<T>(inc);
}

}  // namespace engine
