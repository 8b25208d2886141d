// Meshes and materials: the nine tube skins (lathed glass and the liquid inside it) and the
// primitives the scene builds its props from.
//
// Sections: lathe · tube skins · liquid heights · primitives · materials.
#include <array>
#include <cmath>
#include <functional>
#include <map>

#include <glm/gtc/constants.hpp>

#include "app/assets/assets.h"

namespace decant::assets {
namespace {

// ---- lathe -------------------------------------------------------------------------------------

struct ProfilePoint {
    float r, y;
};

// Drops the points of a profile that lie on the straight line through their neighbours: the
// lathed surface, its normals and its uvs (linear in height) stay the same, with fewer rings.
std::vector<ProfilePoint> Simplified(const std::vector<ProfilePoint>& prof) {
    std::vector<ProfilePoint> out;
    for (size_t i = 0; i < prof.size(); ++i) {
        if (i > 0 && i + 1 < prof.size()) {
            const glm::vec2 a(out.back().r, out.back().y), b(prof[i].r, prof[i].y),
                c(prof[i + 1].r, prof[i + 1].y);
            const glm::vec2 u = b - a, v = c - b;
            const float cross = u.x * v.y - u.y * v.x;
            if (glm::dot(u, v) > 0.f && std::abs(cross) <= 1e-5f * glm::length(u) * glm::length(v)) continue;
        }
        out.push_back(prof[i]);
    }
    return out;
}

// Revolves a profile (bottom to top) around the y axis. A sharp corner of the profile (the bottom
// edge) gets two rings, one per side, so it stays sharp; a smooth joint shares one ring and its
// normal.
std::shared_ptr<engine::Mesh> Lathe(std::string name, const std::vector<ProfilePoint>& profile, int slices) {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->name = std::move(name);
    const std::vector<ProfilePoint> prof = Simplified(profile);
    const size_t n = prof.size();
    std::vector<glm::vec2> segN(n - 1);
    for (size_t i = 0; i + 1 < n; ++i) {
        glm::vec2 t(prof[i + 1].r - prof[i].r, prof[i + 1].y - prof[i].y);
        float len = glm::length(t);
        segN[i] = len > 1e-6f ? glm::vec2(t.y, -t.x) / len : glm::vec2(1, 0);
    }
    float yMin = prof.front().y, yMax = prof.back().y;
    for (auto& p : prof) yMin = std::min(yMin, p.y), yMax = std::max(yMax, p.y);
    auto smooth = [&](size_t pt) { return pt > 0 && pt + 1 < n && glm::dot(segN[pt - 1], segN[pt]) > 0.75f; };
    // The normal at point pt of segment seg: shared with the neighbouring segment at a smooth joint.
    auto pointNormal = [&](size_t seg, size_t pt) {
        if (!smooth(pt)) return segN[seg];
        return glm::normalize(segN[pt - 1] + segN[pt]);
    };
    auto ring = [&](size_t seg, size_t pi) {
        const uint32_t base = static_cast<uint32_t>(mesh->positions.size());
        const glm::vec2 nn = pointNormal(seg, pi);
        for (int k = 0; k <= slices; ++k) {
            float u = float(k) / float(slices);
            float a = u * glm::two_pi<float>();
            float sx = std::sin(a), cz = std::cos(a);
            mesh->positions.push_back({prof[pi].r * sx, prof[pi].y, prof[pi].r * cz});
            mesh->normals.push_back(glm::normalize(glm::vec3(nn.x * sx, nn.y, nn.x * cz)));
            mesh->uvs.push_back({u, (prof[pi].y - yMin) / std::max(1e-6f, yMax - yMin)});
        }
        return base;
    };
    uint32_t top = 0;  // the ring at the end of the last segment
    for (size_t s = 0; s + 1 < n; ++s) {
        const uint32_t base = s > 0 && smooth(s) ? top : ring(s, s);
        const uint32_t next = ring(s, s + 1);
        top = next;
        for (uint32_t k = 0; k < static_cast<uint32_t>(slices); ++k) {
            uint32_t a = base + k, b = base + k + 1, c = next + k, d = next + k + 1;
            mesh->indices.insert(mesh->indices.end(), {a, c, b, b, c, d});
        }
    }
    mesh->RecalculateBounds();
    return mesh;
}

// ---- tube skins ----------------------------------------------------------------------------------

struct Skin {
    float height;
    int slices;
    float bottom;                   // y where the glass's inside starts
    std::function<float(float)> r;  // outer radius at height y
    bool roundBottom;
    glm::vec4 tint;
};

constexpr float kWall = 0.045f;

const Skin& SkinOf(int s) {
    static const std::array<Skin, kTubeSkinCount> skins = [] {
        std::array<Skin, kTubeSkinCount> k;
        // 1 classic test tube with a round bottom
        k[0] = {2.0f,
                48,
                0.04f,
                [](float y) {
                    const float R = 0.42f;
                    return y < R ? std::sqrt(std::max(0.f, R * R - (R - y) * (R - y))) : R;
                },
                true,
                {0.85f, 0.95f, 1.0f, 0.22f}};
        // 2 slim straight cylinder
        k[1] = {2.1f, 48, 0.07f, [](float) { return 0.37f; }, false, {0.75f, 0.9f, 1.0f, 0.24f}};
        // 3 conical flask
        k[2] = {2.0f,
                48,
                0.07f,
                [](float y) {
                    float t = y / 2.0f;
                    return t < 0.62f ? 0.58f - (0.58f - 0.3f) * t / 0.62f : 0.3f;
                },
                false,
                {0.8f, 1.0f, 0.88f, 0.24f}};
        // 4 round potion bulb with a neck
        k[3] = {2.05f,
                48,
                0.05f,
                [](float y) {
                    const float R = 0.56f, c = 0.6f;
                    float sph = std::sqrt(std::max(0.f, R * R - (y - c) * (y - c)));
                    return y < c ? sph : std::max(0.27f, sph);
                },
                true,
                {1.0f, 0.82f, 0.92f, 0.24f}};
        // 5 hourglass waist
        k[4] = {2.0f,  48,
                0.07f, [](float y) { return 0.47f - 0.13f * std::sin(glm::pi<float>() * y / 2.0f); },
                false, {1.0f, 0.9f, 0.7f, 0.26f}};
        // 6 hexagonal prism
        k[5] = {2.0f, 6, 0.07f, [](float) { return 0.47f; }, false, {0.88f, 0.82f, 1.0f, 0.26f}};
        // 7 bottle with shoulders
        k[6] = {2.1f,
                48,
                0.07f,
                [](float y) {
                    float t = y / 2.1f;
                    if (t < 0.58f) return 0.46f;
                    float u = std::min(1.f, (t - 0.58f) / 0.2f);
                    u = u * u * (3 - 2 * u);
                    return 0.46f + (0.25f - 0.46f) * u;
                },
                false,
                {0.7f, 1.0f, 0.95f, 0.26f}};
        // 8 vase widening to the top
        k[7] = {2.0f,  48,
                0.07f, [](float y) { return 0.29f + 0.25f * (y / 2.0f); },
                false, {1.0f, 0.95f, 0.6f, 0.26f}};
        // 9 barrel
        k[8] = {2.0f,  48,
                0.07f, [](float y) { return 0.4f + 0.13f * std::sin(glm::pi<float>() * y / 2.0f); },
                false, {1.0f, 0.78f, 0.8f, 0.26f}};
        return k;
    }();
    return skins[static_cast<size_t>(std::clamp(s, 1, kTubeSkinCount) - 1)];
}

std::vector<ProfilePoint> GlassProfile(const Skin& k) {
    std::vector<ProfilePoint> p;
    const int steps = 44;
    if (!k.roundBottom) p.push_back({0.f, 0.f});
    for (int i = 0; i <= steps; ++i) {
        float y = k.height * float(i) / float(steps);
        p.push_back({k.r(y), y});
    }
    // A rolled lip at the rim.
    float rt = k.r(k.height);
    p.push_back({rt + 0.035f, k.height + 0.01f});
    p.push_back({rt + 0.035f, k.height + 0.05f});
    p.push_back({rt - 0.01f, k.height + 0.06f});
    return p;
}

float InnerRadius(const Skin& k, float y) {
    return std::max(0.f, k.r(y) - kWall);
}
float LiquidTop(const Skin& k) {
    return k.height - 0.04f;
}
// Height where four layers are full: leaves headroom under the rim.
float FourLayerHeight(const Skin& k) {
    return k.bottom + 0.86f * (LiquidTop(k) - k.bottom);
}

std::vector<ProfilePoint> LiquidProfile(const Skin& k) {
    std::vector<ProfilePoint> p;
    const int steps = 44;
    float top = LiquidTop(k);
    if (!k.roundBottom) p.push_back({0.f, k.bottom});
    for (int i = 0; i <= steps; ++i) {
        float y = k.bottom + (top - k.bottom) * float(i) / float(steps);
        float r = InnerRadius(k, y);
        if (k.roundBottom && i == 0) r = 0.f;
        p.push_back({r, y});
    }
    p.push_back({0.f, top});
    return p;
}

// ---- liquid heights ------------------------------------------------------------------------------

// Volume of liquid from the bottom to height y (numerically).
float VolumeTo(const Skin& k, float y) {
    const int n = 400;
    float v = 0.f, dy = (y - k.bottom) / float(n);
    for (int i = 0; i < n; ++i) {
        float r = InnerRadius(k, k.bottom + (float(i) + 0.5f) * dy);
        v += r * r * dy;
    }
    return v * glm::pi<float>();
}

// Fill units (1.25 = four layers) of the height where n of four equal layers end.
std::array<float, 3> ColorFills(const Skin& k) {
    float y4 = FourLayerHeight(k), full = VolumeTo(k, y4);
    std::array<float, 3> out{};
    for (int n = 1; n <= 3; ++n) {
        float lo = k.bottom, hi = y4, want = full * float(n) / 4.f;
        for (int it = 0; it < 40; ++it) {
            float mid = 0.5f * (lo + hi);
            (VolumeTo(k, mid) < want ? lo : hi) = mid;
        }
        out[static_cast<size_t>(n - 1)] = (0.5f * (lo + hi) - k.bottom) / (y4 - k.bottom) * 1.25f;
    }
    return out;
}

// A lathed tube with coarser versions for smaller sizes on screen: each has the fewest slices whose
// outline stays within a quarter pixel of the round one at the sizes it is drawn for (the
// polygon's flats sink r (1 - cos(pi / n)) inside the circle).
template <class Make>
std::shared_ptr<engine::Mesh> WithLods(const Skin& k, Make make) {
    auto mesh = make(k.slices);
    const float radius = std::max(1e-3f, std::max(-mesh->boundsMin.x, mesh->boundsMax.x));
    for (int slices : {12, 16, 24, 32}) {
        if (slices >= k.slices) break;
        const float pixels = 0.25f / (1.f - std::cos(glm::pi<float>() / float(slices)));
        mesh->lods.push_back({pixels / radius, make(slices)});
    }
    return mesh;
}

template <class F>
engine::MeshPtr Cached(std::map<int, engine::MeshPtr>& cache, int key, F make) {
    engine::MeshPtr& m = cache[key];
    if (!m) m = make();
    return m;
}

}  // namespace

engine::MeshPtr TubeGlassMesh(int skin) {
    static std::map<int, engine::MeshPtr> cache;
    skin = std::clamp(skin, 1, kTubeSkinCount);
    return Cached(cache, skin, [&] {
        const Skin& k = SkinOf(skin);
        return WithLods(
            k, [&](int n) { return Lathe("tube_glass_" + std::to_string(skin), GlassProfile(k), n); });
    });
}

engine::MeshPtr TubeLiquidMesh(int skin) {
    static std::map<int, engine::MeshPtr> cache;
    skin = std::clamp(skin, 1, kTubeSkinCount);
    return Cached(cache, skin, [&] {
        const Skin& k = SkinOf(skin);
        return WithLods(
            k, [&](int n) { return Lathe("tube_liquid_" + std::to_string(skin), LiquidProfile(k), n); });
    });
}

float TubeHeight(int skin) {
    return SkinOf(skin).height;
}

float TubeRadius(int skin) {
    const Skin& k = SkinOf(skin);
    float r = 0.f;
    for (int i = 0; i <= 40; ++i) r = std::max(r, k.r(k.height * float(i) / 40.f));
    return r + 0.035f;
}

float TubeRadiusAt(int skin, float y) {
    const Skin& k = SkinOf(skin);
    if (y < 0.f || y > k.height) return 0.f;
    return k.r(y);
}

glm::vec4 TubeSkinTint(int skin) {
    return SkinOf(skin).tint;
}

engine::MaterialPtr TubeGlassMaterial(int skin) {
    auto m = std::make_shared<engine::Material>("glass", "glass_" + std::to_string(skin));
    m->color = TubeSkinTint(skin);
    m->SetFloat("_Gloss", 0.9f);
    m->renderQueue = 3002;
    return m;
}

engine::MaterialPtr LiquidMaterial(int skin) {
    // The layer heights integrate the glass's volume: worked out once per skin, not per tube.
    struct Heights {
        std::array<float, 3> fills;
        float bottom, scale;
    };
    static std::map<int, Heights> cache;
    auto it = cache.find(skin);
    if (it == cache.end()) {
        const Skin& k = SkinOf(skin);
        auto f = ColorFills(k);
        it =
            cache
                .emplace(skin, Heights{{f[0], f[1], f[2]}, k.bottom, (FourLayerHeight(k) - k.bottom) / 1.25f})
                .first;
    }
    const Heights& h = it->second;
    auto m = std::make_shared<engine::Material>("liquid", "liquid_" + std::to_string(skin));
    m->SetFloat("_FillAmount", 0.f);
    m->SetFloat("_ColorFill1", h.fills[0]);
    m->SetFloat("_ColorFill2", h.fills[1]);
    m->SetFloat("_ColorFill3", h.fills[2]);
    m->SetFloat("_LiquidBottom", h.bottom);
    m->SetFloat("_LiquidScale", h.scale);
    // Every colour slot exists from the start (empty): a pour that fills one allocates nothing.
    for (const char* slot :
         {"_ColorTexture0", "_ColorTexture1", "_ColorTexture2", "_ColorTexture3", "_ColorTexture4"})
        m->SetTexture(slot, nullptr);
    m->renderQueue = 3000;
    return m;
}

engine::MaterialPtr LiquidSurfaceMaterial(int skin) {
    auto m = LiquidMaterial(skin);
    m->SetFloat("_SurfaceOnly", 1.f);
    m->renderQueue = 3001;
    return m;
}

// ---- primitives ----------------------------------------------------------------------------------

engine::MeshPtr QuadMesh() {
    static engine::MeshPtr m = [] {
        auto mesh = std::make_shared<engine::Mesh>();
        mesh->name = "quad";
        mesh->positions = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}};
        mesh->normals.assign(4, {0, 0, -1});
        mesh->uvs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        mesh->indices = {0, 1, 2, 0, 2, 3};
        mesh->RecalculateBounds();
        return mesh;
    }();
    return m;
}

engine::MeshPtr BoxMesh() {
    static engine::MeshPtr m = [] {
        auto mesh = std::make_shared<engine::Mesh>();
        mesh->name = "box";
        const glm::vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
        for (int a = 0; a < 3; ++a)
            for (int sgn = -1; sgn <= 1; sgn += 2) {
                glm::vec3 n = axes[a] * float(sgn);
                glm::vec3 u = axes[(a + 1) % 3], v = axes[(a + 2) % 3];
                uint32_t b = static_cast<uint32_t>(mesh->positions.size());
                for (int i = 0; i < 4; ++i) {
                    float su = (i == 1 || i == 2) ? 0.5f : -0.5f, sv = i >= 2 ? 0.5f : -0.5f;
                    mesh->positions.push_back(n * 0.5f + u * su + v * sv);
                    mesh->normals.push_back(n);
                    mesh->uvs.push_back({su + 0.5f, sv + 0.5f});
                }
                mesh->indices.insert(mesh->indices.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
            }
        mesh->RecalculateBounds();
        return mesh;
    }();
    return m;
}

// With coarser versions by the rule of the tubes' (a quarter pixel off the round outline): a small
// sphere on screen (an eye, a glint, a knob) no longer sends hundreds of vertices through a
// software rasterizer for a few pixels.
engine::MeshPtr SphereMesh() {
    static engine::MeshPtr m = [] {
        auto make = [](int slices) {
            std::vector<ProfilePoint> p;
            const int rings = slices / 2;
            for (int i = 0; i <= rings; ++i) {
                float a = glm::pi<float>() * float(i) / float(rings);
                p.push_back({0.5f * std::sin(a), -0.5f * std::cos(a)});
            }
            return Lathe("sphere", p, slices);
        };
        auto mesh = make(32);
        for (int slices : {8, 12, 16, 24}) {
            const float pixels = 0.25f / (1.f - std::cos(glm::pi<float>() / float(slices)));
            mesh->lods.push_back({pixels / 0.5f, make(slices)});
        }
        return engine::MeshPtr(std::move(mesh));
    }();
    return m;
}

engine::MeshPtr CylinderMesh() {
    static engine::MeshPtr m = Lathe("cylinder", {{0, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {0, 0.5f}}, 32);
    return m;
}

// ---- materials -----------------------------------------------------------------------------------

engine::MaterialPtr LitMaterial(glm::vec4 c) {
    auto m = std::make_shared<engine::Material>("lit", "lit");
    m->color = c;
    m->SetFloat("_Gloss", 0.3f);
    return m;
}

}  // namespace decant::assets
