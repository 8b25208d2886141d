#include "platform/physics.h"

#include <cmath>
#include <limits>

#include "platform/scene.h"

namespace engine {

std::optional<float> BoxCollider::Intersect(const Ray& worldRay) const {
    // Slab test in the collider's local space; scale folds into the local ray, so distances are
    // converted back along the world ray.
    glm::mat4 inv = transform().WorldToLocalMatrix();
    glm::vec3 o = glm::vec3(inv * glm::vec4(worldRay.origin, 1.f));
    glm::vec3 d = glm::vec3(inv * glm::vec4(worldRay.direction, 0.f));
    glm::vec3 lo = center - size * 0.5f, hi = center + size * 0.5f;
    float tmin = 0.f, tmax = std::numeric_limits<float>::max();
    for (int a = 0; a < 3; ++a) {
        if (std::abs(d[a]) < 1e-9f) {
            if (o[a] < lo[a] || o[a] > hi[a]) return std::nullopt;
            continue;
        }
        float t1 = (lo[a] - o[a]) / d[a], t2 = (hi[a] - o[a]) / d[a];
        if (t1 > t2) std::swap(t1, t2);
        tmin = std::max(tmin, t1);
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return std::nullopt;
    }
    // Local parameter t maps to the same world parameter because d is the transformed unit direction.
    return tmin;
}

std::optional<RaycastHit> Physics::Raycast(const Scene& scene, const Ray& ray, float maxDistance,
                                           uint32_t mask) {
    std::optional<RaycastHit> best;
    // Cast every frame by game code: the list keeps its storage.
    thread_local std::vector<Collider*> colliders;
    scene.FindAll(colliders);
    for (Collider* c : colliders) {
        if (!c->enabled) continue;
        int layer = c->gameObject().Layer();
        if (layer < 0 || layer > 31 || !(mask & LayerBit(layer))) continue;
        auto t = c->Intersect(ray);
        if (!t || *t > maxDistance) continue;
        if (!best || *t < best->distance) best = RaycastHit{c, ray.GetPoint(*t), *t};
    }
    return best;
}

std::optional<float> Plane::Raycast(const Ray& ray) const {
    float denom = glm::dot(normal, ray.direction);
    if (std::abs(denom) < 1e-9f) return std::nullopt;
    float t = -(glm::dot(normal, ray.origin) + distance) / denom;
    if (t < 0.f) return std::nullopt;
    return t;
}

}  // namespace engine
