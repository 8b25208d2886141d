#pragma once
// Box colliders, raycasts with a layer mask, and planes.
#include <cstdint>
#include <optional>

#include <glm/glm.hpp>

#include "platform/object.h"

namespace engine {

class Scene;

struct Ray {
    glm::vec3 origin{0.f};
    glm::vec3 direction{0.f, 0.f, 1.f};  // unit length
    glm::vec3 GetPoint(float d) const { return origin + direction * d; }
};

class Collider : public Component {
  public:
    bool enabled = true;
    // Distance along the ray to the first hit, or nothing.
    virtual std::optional<float> Intersect(const Ray& ray) const = 0;
};

class BoxCollider : public Collider {
  public:
    glm::vec3 center{0.f};
    glm::vec3 size{1.f};
    std::optional<float> Intersect(const Ray& ray) const override;
};

struct RaycastHit {
    Collider* collider = nullptr;
    glm::vec3 point{0.f};
    float distance = 0.f;
};

inline constexpr uint32_t kAllLayers = 0xffffffffu;
inline uint32_t LayerBit(int layer) {
    return 1u << layer;
}

class Physics {
  public:
    // Nearest enabled collider on an active object whose layer is in the mask.
    static std::optional<RaycastHit> Raycast(const Scene& scene, const Ray& ray, float maxDistance,
                                             uint32_t layerMask = kAllLayers);
};

struct Plane {
    glm::vec3 normal{0.f, 1.f, 0.f};
    float distance = 0.f;  // signed distance of the origin along the normal
    Plane() = default;
    Plane(glm::vec3 n, glm::vec3 point)
        : normal(glm::normalize(n)), distance(-glm::dot(glm::normalize(n), point)) {}
    std::optional<float> Raycast(const Ray& ray) const;
};

}  // namespace engine
