#pragma once
// Signed distance shapes for the procedural pictures: negative inside, in the units of p.
#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

namespace decant::assets::sdf {

inline float Circle(glm::vec2 p, float r) {
    return glm::length(p) - r;
}
inline float Box(glm::vec2 p, glm::vec2 half, float radius = 0.f) {
    glm::vec2 q = glm::abs(p) - half + glm::vec2(radius);
    return glm::length(glm::max(q, glm::vec2(0.f))) + std::min(std::max(q.x, q.y), 0.f) - radius;
}
inline float Segment(glm::vec2 p, glm::vec2 a, glm::vec2 b, float r) {
    glm::vec2 pa = p - a, ba = b - a;
    float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.f, 1.f);
    return glm::length(pa - ba * h) - r;
}
// Regular polygon with n corners, circumradius r, a corner pointing up.
inline float Polygon(glm::vec2 p, int n, float r) {
    float an = 3.14159265f / float(n);
    float a = std::atan2(p.x, p.y);
    float sector = std::fmod(a + an + 6.2831853f * 4.f, 2.f * an) - an;
    return glm::length(p) * std::cos(sector) - r * std::cos(an);
}
inline float Star(glm::vec2 p, float r, float inner, int n = 5) {
    float an = 3.14159265f / float(n);
    float a = std::atan2(p.x, p.y);
    float sector = std::fmod(a + an + 6.2831853f * 4.f, 2.f * an) - an;
    glm::vec2 q = glm::length(p) * glm::vec2(std::cos(sector), std::abs(std::sin(sector)));
    glm::vec2 tip(r, 0.f), in(inner * std::cos(an), inner * std::sin(an));
    glm::vec2 e = in - tip, w = q - tip;
    float h = std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.f, 1.f);
    float d = glm::length(w - e * h);
    float s = e.x * w.y - e.y * w.x;
    return s > 0.f ? -d : d;
}
inline float Union(float a, float b) {
    return std::min(a, b);
}
inline float Subtract(float a, float b) {
    return std::max(a, -b);
}
// Coverage from a distance with an antialiasing width.
inline float Cover(float d, float aa) {
    return std::clamp(0.5f - d / aa, 0.f, 1.f);
}

}  // namespace decant::assets::sdf
