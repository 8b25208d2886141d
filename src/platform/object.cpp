/*
 * Implements the object tree: transforms, the enabling of behaviours, and the moving of objects
 * between parents. Only local values are stored; world getters compose them by walking up the
 * parents on every call, and world setters convert into the parent's space first. Structural
 * changes move the owning pointer between a parent's child list and the scene's roots, then call
 * Restructured. SetActive and SetParent compare activeInHierarchy before and after, and call the
 * scene's ActivateTree or DeactivateTree just when it changed.
 */
#include "platform/object.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/euler_angles.hpp>

#include "platform/log.h"
#include "platform/routine.h"
#include "platform/scene.h"

namespace engine {

// ---- Euler ------------------------------------------------------------------------------------

glm::quat EulerToQuat(glm::vec3 d) {
    glm::vec3 r = glm::radians(d);
    // Quaternion products act right to left, so Z is applied first; QuatToEuler extracts in the
    // same Y-X-Z order, and the two must change together.
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

glm::vec3 QuatToEuler(glm::quat q) {
    float y, x, z;
    glm::extractEulerAngleYXZ(glm::mat4_cast(glm::normalize(q)), y, x, z);
    glm::vec3 e = glm::degrees(glm::vec3(x, y, z));
    for (int i = 0; i < 3; ++i) {
        e[i] = std::fmod(e[i], 360.f);
        if (e[i] < 0.f) e[i] += 360.f;
        // A tiny negative angle has just become about 360, so both ends snap to 0; -90 comes out
        // as 270.
        if (std::abs(e[i] - 360.f) < 1e-4f || std::abs(e[i]) < 1e-4f) e[i] = 0.f;
    }
    return e;
}

// ---- Transform --------------------------------------------------------------------------------

void Transform::LocalRotation(glm::quat q) {
    localRotation_ = q;
    // The remembered angles no longer describe this rotation, so the getter must derive them
    // again.
    hasEulerHint_ = false;
}

glm::vec3 Transform::LocalEulerAngles() const {
    return hasEulerHint_ ? eulerHint_ : QuatToEuler(localRotation_);
}

void Transform::LocalEulerAngles(glm::vec3 d) {
    localRotation_ = EulerToQuat(d);
    // Kept as given: 370 reads back as 370, where QuatToEuler would give 10.
    eulerHint_ = d;
    hasEulerHint_ = true;
}

glm::mat4 Transform::LocalMatrix() const {
    return glm::translate(glm::mat4(1.f), localPosition_) * glm::mat4_cast(localRotation_) *
           glm::scale(glm::mat4(1.f), localScale_);
}

glm::mat4 Transform::LocalToWorldMatrix() const {
    Transform* p = Parent();
    return p ? p->LocalToWorldMatrix() * LocalMatrix() : LocalMatrix();
}

glm::vec3 Transform::Position() const {
    Transform* p = Parent();
    return p ? p->TransformPoint(localPosition_) : localPosition_;
}

void Transform::Position(glm::vec3 w) {
    Transform* p = Parent();
    localPosition_ = p ? p->InverseTransformPoint(w) : w;
}

glm::quat Transform::Rotation() const {
    Transform* p = Parent();
    return p ? p->Rotation() * localRotation_ : localRotation_;
}

void Transform::Rotation(glm::quat w) {
    Transform* p = Parent();
    // Going through LocalRotation also drops the Euler hint. With a parent turned 90 degrees about
    // Y, a world turn of 120 about Y is stored as 30.
    LocalRotation(p ? glm::inverse(p->Rotation()) * w : w);
}

glm::vec3 Transform::EulerAngles() const {
    return Parent() ? QuatToEuler(Rotation()) : LocalEulerAngles();
}

void Transform::EulerAngles(glm::vec3 d) {
    if (!Parent()) {
        LocalEulerAngles(d);
        return;
    }
    Rotation(EulerToQuat(d));
}

glm::vec3 Transform::LossyScale() const {
    Transform* p = Parent();
    // A product per axis that ignores rotation, so it is only approximate for a turned child under
    // an unevenly scaled parent.
    return p ? p->LossyScale() * localScale_ : localScale_;
}

Transform* Transform::Parent() const {
    return owner_->Parent() ? &owner_->Parent()->transform() : nullptr;
}
int Transform::ChildCount() const {
    return owner_->ChildCount();
}
Transform& Transform::GetChild(int i) const {
    return owner_->Child(i).transform();
}
void Transform::SetParent(Transform* parent, KeepWorld keep) {
    owner_->SetParent(parent ? &parent->gameObject() : nullptr, keep);
}

// ---- Component / Behaviour ----------------------------------------------------------------------

Transform& Component::transform() const {
    return owner_->transform();
}
Scene& Component::scene() const {
    return owner_->scene();
}

Behaviour::~Behaviour() = default;

bool Behaviour::isActiveAndEnabled() const {
    return enabled_ && gameObject().activeInHierarchy();
}

void Behaviour::enabled(bool e) {
    if (e == enabled_) return;
    enabled_ = e;
    // enabledCalled_ keeps OnEnable and OnDisable paired. It is set before the callback, so an
    // OnEnable that disables its own behaviour still gets its OnDisable.
    if (e && awoken_ && !enabledCalled_ && gameObject().activeInHierarchy()) {
        enabledCalled_ = true;
        OnEnable();
    } else if (!e && enabledCalled_) {
        enabledCalled_ = false;
        OnDisable();
    }
}

void Behaviour::Invoke(std::function<void()> fn, float seconds) {
    scene().routines().Invoke(*this, std::move(fn), seconds);
}
void Behaviour::CancelInvoke() {
    scene().routines().CancelInvokesFor(this);
}
void Behaviour::StopAllCoroutines() {
    scene().routines().StopFor(this);
}

// ---- GameObject -------------------------------------------------------------------------------

GameObject::GameObject(Scene& scene, std::string name, ObjectId id)
    : scene_(&scene), name_(std::move(name)), id_(id), transform_(*this) {}

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
    // A destroyed object counts as inactive for the rest of its last frame: no Update after OnDisable.
    for (const GameObject* o = this; o; o = o->parent_)
        if (!o->active_ || o->destroyed_) return false;
    return true;
}

void GameObject::SetActive(bool active) {
    if (active == active_ || destroyed_) return;
    bool was = activeInHierarchy();
    active_ = active;
    scene_->Restructured();
    bool now = activeInHierarchy();
    if (was && !now) scene_->DeactivateTree(*this);
    if (!was && now) scene_->ActivateTree(*this);
}

GameObject& GameObject::CreateChild(std::string name) {
    return scene_->CreateObject(std::move(name), this);
}

GameObject* GameObject::Find(std::string_view path) const {
    // With a slash, each part names a direct child of the one before, and the first match is
    // followed without backtracking. Without one, the search is depth-first, so an earlier child's
    // whole subtree comes before the next child.
    if (path.find('/') != std::string_view::npos) {
        const GameObject* cur = this;
        while (!path.empty() && cur) {
            size_t slash = path.find('/');
            std::string_view part = path.substr(0, slash);
            const GameObject* next = nullptr;
            for (const auto& c : cur->children_)
                if (c->name_ == part) {
                    next = c.get();
                    break;
                }
            cur = next;
            path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        }
        return const_cast<GameObject*>(cur);
    }
    for (const auto& c : children_) {
        if (c->name_ == path) return c.get();
        if (GameObject* g = c->Find(path)) return g;
    }
    return nullptr;
}

// Ownership passes to the caller: dropping the result destroys the child.
std::unique_ptr<GameObject> GameObject::Detach(GameObject& child) {
    for (auto it = children_.begin(); it != children_.end(); ++it)
        if (it->get() == &child) {
            auto up = std::move(*it);
            children_.erase(it);
            up->parent_ = nullptr;
            scene_->Restructured();
            return up;
        }
    return nullptr;
}

void GameObject::SetParent(GameObject* parent, KeepWorld keep) {
    if (parent == parent_) return;
    // Starting at the new parent also catches an object made its own parent. Such a loop would
    // leave the objects owning each other, reachable from no root.
    for (GameObject* p = parent; p; p = p->parent_)
        if (p == this) {
            Log::Error("SetParent: '" + name_ + "' cannot become a child of its own descendant; ignored");
            return;
        }
    // World values depend on the old parents, so they are read before the detach.
    glm::vec3 wp = transform_.Position();
    glm::quat wr = transform_.Rotation();
    glm::vec3 ws = transform_.LossyScale();
    glm::vec3 worldEuler = transform_.EulerAngles();  // the hint when at the root
    bool was = activeInHierarchy();
    std::unique_ptr<GameObject> self = parent_ ? parent_->Detach(*this) : scene_->DetachRoot(*this);
    if (!self) return;
    if (parent) {
        self->parent_ = parent;
        parent->children_.push_back(std::move(self));
    } else {
        // parent_ is already null: this branch is reached only from under a parent, whose Detach
        // cleared it.
        scene_->roots_.push_back(std::move(self));
    }
    scene_->Restructured();
    if (keep == KeepWorld::Yes) {
        transform_.Position(wp);
        // At the root the world Euler angles become the local hint, so tweens from them stay plain.
        if (parent_)
            transform_.Rotation(wr);
        else
            transform_.LocalEulerAngles(worldEuler);
        glm::vec3 ps = parent_ ? parent_->transform_.LossyScale() : glm::vec3(1.f);
        // World scale 2 under a parent of 4 becomes 0.5; an axis where the parent's scale is 0
        // takes the world value instead of dividing by it.
        transform_.LocalScale(
            glm::vec3(ps.x ? ws.x / ps.x : ws.x, ps.y ? ws.y / ps.y : ws.y, ps.z ? ws.z / ps.z : ws.z));
    }
    // Done last, so whatever the scene runs finds the object in its final place.
    bool now = activeInHierarchy();
    if (was && !now) scene_->DeactivateTree(*this);
    if (!was && now) scene_->ActivateTree(*this);
}

void GameObject::Attach(std::unique_ptr<Component> c) {
    // Set before OnAttach and registration, since gameObject(), transform() and scene() all go
    // through owner_.
    c->owner_ = this;
    Component* raw = c.get();
    components_.push_back(std::move(c));
    scene_->Restructured();
    raw->OnAttach();
    if (auto* b = dynamic_cast<Behaviour*>(raw)) scene_->RegisterBehaviour(b);
}

}  // namespace engine
