// The draw list.
//
// Sections: building a frame (cameras, the redrawn rectangle) · one camera's items (culling, levels
// of detail, sorting) · the UI steps · where the ambient renderers land · the frame signature.
#include "platform/draw_list.h"

#include <algorithm>
#include <cmath>

#include "platform/camera.h"
#include "platform/scene.h"
#include "platform/ui.h"

namespace engine {
namespace {
long Area(const PixelRect& r) {
    return r.Empty() ? 0 : long(r.x1 - r.x0) * long(r.y1 - r.y0);
}
// A margin round the redrawn rectangle: the motion moves a little from frame to frame.
PixelRect Around(const PixelRect& r, int w, int h) {
    const int mx = 16 + (r.x1 - r.x0) / 8, my = 16 + (r.y1 - r.y0) / 8;
    return {std::max(0, r.x0 - mx), std::max(0, r.y0 - my), std::min(w, r.x1 + mx), std::min(h, r.y1 + my)};
}
}  // namespace

// ---- building a frame --------------------------------------------------------------------------

void DrawList::Build(Scene& scene, int w, int h, bool fresh, Region region) {
    w_ = w;
    h_ = h;
    settings_ = scene.renderSettings();
    Gather(scene);
    cams_.assign(sceneCams_.begin(), sceneCams_.end());
    std::erase_if(cams_, [](Camera* c) { return !c->isActiveAndEnabled(); });
    // Insertion sort: stable like the camera order of the scene, and no scratch buffer.
    for (size_t i = 1; i < cams_.size(); ++i)
        for (size_t j = i; j > 0 && cams_[j]->depth < cams_[j - 1]->depth; --j)
            std::swap(cams_[j], cams_[j - 1]);
    // Overlay cameras draw after the UI.
    overlays_.clear();
    for (Camera* c : cams_)
        if (c->overlay) overlays_.push_back(c);
    std::erase_if(cams_, [](Camera* c) { return c->overlay; });
    scene.ui().DrawList(uiList_);
    // Under an opaque full-screen element (the loading screen) the world and the UI before it do
    // not show: they are not drawn, except once on a later frame than the first, whole, so that
    // the first frame does not wait for the code their first draws compile.
    const int cover = CoverIndex(w, h);
    const bool warm = cover >= 0 && !worldWarm_ && framesBuilt_ > 0;
    drawWorld_ = cover < 0 || warm;

    const PixelRect ambientNow = AmbientRect(cover >= 0);
    clip_ = {0, 0, w, h};
    partCount_ = 0;
    if (!fresh && !warm) {
        // Where the ambient renderers were and are: every pixel of theirs that can differ.
        const PixelRect ambient = ambientRect_.Union(ambientNow);
        if (region == Region::Ambient) clip_ = ambient;
        if (region == Region::Changed)
            clip_ = changedUi_.Union(ambientNow_ != ambientDrawn_ ? ambient : PixelRect{});
        // A changed element far from the ambient renderers (the banner below, the character
        // above): two rectangles cost less than the one holding both.
        if (region == Region::Changed && ambientNow_ != ambientDrawn_ && !changedUi_.Empty() &&
            !ambient.Empty() && Area(changedUi_) + Area(ambient) < Area(clip_) / 2) {
            parts_ = {changedUi_, ambient};
            partCount_ = 2;
        }
    }
    ambientRect_ = ambientNow;
    if (partCount_ == 0) {
        parts_[0] = clip_;
        partCount_ = 1;
    }
    // The frame holds the world Compare saw: what is behind the ambient renderers is as it was.
    const bool steady = compared_ && drawnKnown_ && worldNow_ == worldDrawn_;
    if (compared_) {
        // The frame now holds what Compare saw (the window draws a part only when that is all
        // that differs).
        worldDrawn_ = worldNow_;
        ambientDrawn_ = ambientNow_;
        std::swap(uiDrawn_, uiNow_);
        drawnKnown_ = true;
    } else {
        drawnKnown_ = false;
    }
    compared_ = false;
    ++framesBuilt_;

    passes_.clear();
    items_.clear();
    backdropPass_ = steady && region == Region::Ambient && partCount_ == 1 && Partial() && cover < 0
                        ? AmbientCamera()
                        : -1;
    // The same rectangle while the part stays inside it, so that the same items are culled to it
    // and the backdrop made for it serves the next frames.
    if (backdropPass_ >= 0 && (w != keptW_ || h != keptH_ || !backdropRect_.Holds(clip_))) {
        backdropRect_ = Around(clip_, w, h);
        keptW_ = w;
        keptH_ = h;
    }
    firstAmbient_ = firstBlended_ = 0;
    backdropKey_ = 0;
    if (drawWorld_) {
        for (size_t i = 0; i < cams_.size(); ++i) {
            AddPass(*cams_[i], i == 0, int(i) <= backdropPass_ ? backdropRect_ : clip_);
            if (int(i) == backdropPass_) SplitBackdrop(passes_.back());
        }
        if (!Partial()) worldWarm_ = true;
    }
    worldPasses_ = passes_.size();
    AddUi(cover < 0 ? 0 : size_t(cover));
}

void DrawList::SplitBackdrop(const CameraPass& p) {
    firstAmbient_ = firstBlended_ = p.end;
    for (size_t k = p.begin; k < p.end && firstAmbient_ == p.end; ++k)
        if (items_[k].kind == DrawItem::Kind::Mesh && items_[k].renderer->ambient) firstAmbient_ = k;
    for (size_t k = firstAmbient_; k < p.end && firstBlended_ == p.end; ++k)
        if (Blends(items_[k])) firstBlended_ = k;
    // Which items are behind them must not change while they move: no blended item (nor one of
    // them) sorts among them by distance. A queue's items are side by side.
    for (size_t k = p.begin; k < p.end && backdropPass_ >= 0; ++k) {
        const DrawItem& a = items_[k];
        if (a.kind != DrawItem::Kind::Mesh || !a.renderer->ambient) continue;
        for (size_t j = k; j > p.begin && items_[j - 1].queue == a.queue; --j)
            if (Blends(items_[j - 1])) backdropPass_ = -1;
        for (size_t j = k; j < p.end && items_[j].queue == a.queue; ++j)
            if (Blends(items_[j])) backdropPass_ = -1;
    }
    if (backdropPass_ < 0) {
        firstAmbient_ = firstBlended_ = 0;
        return;
    }
    // The key of the picture: the world, the rectangle, and what the backdrop holds (an item
    // culled or sorted otherwise makes another picture).
    FrameHasher key;
    key.Add(worldDrawn_);
    key.Add(backdropRect_);
    for (size_t k = p.begin; k < p.end; ++k)
        if (InBackdrop(k)) {
            key.Add(items_[k].object);
            key.Add(items_[k].material);
            key.Add(items_[k].mesh ? items_[k].mesh->get() : nullptr);
        }
    backdropKey_ = key.h;
}

bool DrawList::InBackdrop(size_t i) const {
    const DrawItem& it = items_[i];
    return i < firstAmbient_ ||
           (i < firstBlended_ && !(it.kind == DrawItem::Kind::Mesh && it.renderer->ambient));
}

int DrawList::AmbientCamera() const {
    for (const SpriteRenderer* sr : spriteRenderers_)
        if (sr->ambient && sr->enabled) return -1;
    int found = -1;
    for (const MeshRenderer* mr : meshRenderers_) {
        if (!mr->ambient || !mr->enabled || !mr->mesh) continue;
        const uint32_t bit = 1u << (mr->gameObject().Layer() & 31);
        for (const Camera* c : overlays_)
            if (c->cullingMask & bit) return -1;
        for (size_t i = 0; i < cams_.size(); ++i)
            if (cams_[i]->cullingMask & bit) {
                if (found >= 0 && size_t(found) != i) return -1;
                found = int(i);
            }
    }
    return found;
}

int DrawList::CoverIndex(int w, int h) const {
    for (size_t i = uiList_.size(); i-- > 0;)
        if (const std::optional<UILook> look = LookOf(*uiList_[i]); look && CoversScreen(*look, w, h))
            return int(i);
    return -1;
}

const MeshBounds* DrawList::BoundsOf(const MeshPtr& m) {
    if (!m || m->positions.empty() || m->indices.empty()) return nullptr;
    auto it = bounds_.find(m.get());
    if (it != bounds_.end() && !it->second.src.expired()) return &it->second.bounds;
    MeshBounds b;
    b.lo = b.hi = m->positions.front();
    for (const glm::vec3& p : m->positions) {
        b.lo = glm::min(b.lo, p);
        b.hi = glm::max(b.hi, p);
    }
    b.centre = (b.lo + b.hi) * 0.5f;
    b.radius = glm::length(b.hi - b.lo) * 0.5f;
    CachedBounds& c = bounds_[m.get()];
    c.src = m;
    c.bounds = b;
    return &c.bounds;
}

// ---- one camera's items ------------------------------------------------------------------------

bool Blends(const DrawItem& it) {
    if (it.kind != DrawItem::Kind::Mesh) return true;
    const Material& m = *it.material;
    if (m.shader() == "liquid") return false;
    return m.shader() == "glass" || m.renderQueue >= kTransparentQueue || m.color.a < 0.999f;
}

namespace {
float LargestScale(const glm::mat4& model) {
    return std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                     glm::length(glm::vec3(model[2]))});
}
}  // namespace

void DrawList::AddPass(const Camera& cam, bool background, const PixelRect& cull) {
    CameraPass pass;
    pass.camera = &cam;
    pass.view = cam.ViewMatrix();
    pass.viewProj = cam.ProjectionMatrix() * pass.view;
    pass.position = cam.transform().Position();
    pass.background = background;
    pass.backgroundColor = cam.backgroundColor;
    pass.begin = items_.size();
    const glm::mat4& viewProj = pass.viewProj;
    const glm::vec3 camPos = pass.position;

    auto visible = [&](const GameObject& o) { return (cam.cullingMask >> (o.Layer() & 31)) & 1u; };
    // The view frustum's planes (inward normals): a mesh whose bounding sphere lies wholly outside
    // one of them would draw no pixel, and on a software rasterizer its vertices are shaded on the
    // main thread all the same.
    // On a partial frame the sides are those of the redrawn rectangle (or the backdrop's).
    glm::vec4 planes[6];
    {
        glm::mat4 t = glm::transpose(viewProj);
        const float lo[2] = {2.f * float(cull.x0) / float(w_) - 1.f, 2.f * float(cull.y0) / float(h_) - 1.f};
        const float hi[2] = {2.f * float(cull.x1) / float(w_) - 1.f, 2.f * float(cull.y1) / float(h_) - 1.f};
        for (int i = 0; i < 2; ++i) {
            planes[2 * i] = t[i] - lo[i] * t[3];
            planes[2 * i + 1] = hi[i] * t[3] - t[i];
        }
        planes[4] = t[3] + t[2];
        planes[5] = t[3] - t[2];
        for (glm::vec4& pl : planes) pl /= std::max(glm::length(glm::vec3(pl)), 1e-12f);
    }
    auto inFrustum = [&](const MeshRenderer& mr) {
        const MeshBounds* b = BoundsOf(mr.mesh);
        if (!b) return false;
        const glm::mat4& model = mr.transform().LocalToWorldMatrix();
        glm::vec3 c(model * glm::vec4(b->centre, 1.f));
        float r = b->radius * LargestScale(model) * 1.01f + 1e-3f;
        for (const glm::vec4& pl : planes)
            if (glm::dot(glm::vec3(pl), c) + pl.w < -r) return false;
        return true;
    };
    // The first level of detail fine enough for the pixels one local unit covers at the mesh's
    // centre; the mesh itself past every level (or when that level is empty).
    auto levelOf = [&](const MeshRenderer& mr, const glm::mat4& model) {
        const Mesh& source = *mr.mesh;
        if (source.lods.empty()) return &mr.mesh;
        const glm::vec3 centre = 0.5f * (source.boundsMin + source.boundsMax);
        const glm::vec4 c = viewProj * model * glm::vec4(centre, 1.f);
        const glm::vec4 up = viewProj * glm::vec4(glm::vec3(model * glm::vec4(centre, 1.f)) +
                                                      glm::vec3(0.f, LargestScale(model), 0.f),
                                                  1.f);
        const float ppu =
            c.w > 1e-4f && up.w > 1e-4f
                ? glm::length((glm::vec2(up) / up.w - glm::vec2(c) / c.w) * 0.5f * glm::vec2(w_, h_))
                : 1e9f;
        for (const Mesh::Lod& l : source.lods)
            if (l.mesh && ppu <= l.maxPixelsPerUnit) return BoundsOf(l.mesh) ? &l.mesh : &mr.mesh;
        return &mr.mesh;
    };
    auto dist = [&](const GameObject& o) {
        glm::vec3 p = o.transform().Position();
        return glm::length(p - camPos);
    };
    auto order = [&] { return items_.size() - pass.begin; };
    for (MeshRenderer* mr : meshRenderers_) {
        if (!mr->enabled || !visible(mr->gameObject()) || !mr->mesh || !inFrustum(*mr)) continue;
        const glm::mat4& model = mr->transform().LocalToWorldMatrix();
        const MeshPtr* drawn = levelOf(*mr, model);
        const float d = dist(mr->gameObject());
        for (const MaterialPtr& m : mr->sharedMaterials)
            if (m)
                items_.push_back({.kind = DrawItem::Kind::Mesh,
                                  .queue = m->renderQueue,
                                  .distance = d,
                                  .order = order(),
                                  .object = &mr->gameObject(),
                                  .world = model,
                                  .material = m.get(),
                                  .renderer = mr,
                                  .mesh = drawn});
    }
    for (SpriteRenderer* sr : spriteRenderers_)
        if (auto look = LookOf(*sr); look && visible(sr->gameObject()))
            items_.push_back({.kind = DrawItem::Kind::Sprite,
                              .queue = kSpriteQueue + look->sortingOrder,
                              .distance = dist(sr->gameObject()),
                              .order = order(),
                              .object = &sr->gameObject(),
                              .world = look->world,
                              .sprite = look->sprite,
                              .halfSize = look->halfSize,
                              .color = look->color});
    for (ParticleSystem* ps : particleSystems_)
        if (!ps->Particles().empty() && visible(ps->gameObject())) {
            int q = ps->material && ps->material->renderQueue >= kTransparentQueue ? ps->material->renderQueue
                                                                                   : kParticleQueue;
            items_.push_back({.kind = DrawItem::Kind::Particles,
                              .queue = q,
                              .distance = dist(ps->gameObject()),
                              .order = order(),
                              .object = &ps->gameObject(),
                              .material = ps->material.get(),
                              .particles = ps});
        }
    // Opaque queues front to back (what is hidden costs no shading), transparent ones back to
    // front. Ties keep the order found (std::sort with the index as last key: stable, without the
    // scratch buffer std::stable_sort allocates).
    std::sort(items_.begin() + std::ptrdiff_t(pass.begin), items_.end(),
              [](const DrawItem& a, const DrawItem& b) {
                  if (a.queue != b.queue) return a.queue < b.queue;
                  if (a.distance != b.distance)
                      return a.queue < kTransparentQueue ? a.distance < b.distance : a.distance > b.distance;
                  return a.order < b.order;
              });
    pass.end = items_.size();
    passes_.push_back(pass);
}

// ---- the UI steps ------------------------------------------------------------------------------

void DrawList::AddUi(size_t first) {
    uiSteps_.clear();
    // The overlay cameras of a UI root draw once its last element has: in the root's place.
    auto overlaysOf = [&](const GameObject* root) {
        for (Camera* c : overlays_)
            if (c->overlayRoot == root) {
                AddPass(*c, false, clip_);
                uiSteps_.push_back({.element = nullptr, .look = {}, .pass = passes_.size() - 1});
            }
    };
    auto rootOf = [](const UIElement* e) {
        const GameObject* r0 = &e->gameObject();
        while (r0->Parent()) r0 = r0->Parent();
        return r0;
    };
    const bool whole = clip_ == PixelRect{0, 0, w_, h_};
    const GameObject* root = nullptr;
    uiRoots_.clear();
    // The roots under a covering element are hidden, their overlays with them.
    for (size_t i = 0; i < first && i < uiList_.size(); ++i) {
        const GameObject* r0 = rootOf(uiList_[i]);
        if (uiRoots_.empty() || uiRoots_.back() != r0) uiRoots_.push_back(r0);
    }
    for (size_t i = first; i < uiList_.size(); ++i) {
        const UIElement* e = uiList_[i];
        const GameObject* r0 = rootOf(e);
        if (r0 != root) {
            if (root) overlaysOf(root);
            root = r0;
            uiRoots_.push_back(r0);
        }
        const std::optional<UILook> look = LookOf(*e);
        if (!look) continue;
        if (!whole) {
            // Outside the part drawn anew it would draw nothing: each draw costs the rasterizer all
            // the same.
            const PixelRect reach = ReachOf(*look, w_, h_);
            if (reach.x1 <= clip_.x0 || reach.x0 >= clip_.x1 || reach.y1 <= clip_.y0 || reach.y0 >= clip_.y1)
                continue;
        }
        uiSteps_.push_back({.element = e, .look = *look});
    }
    if (root) overlaysOf(root);
    // Overlays of a root that drew nothing this frame, or of none: after the whole UI.
    for (Camera* c : overlays_)
        if (std::find(uiRoots_.begin(), uiRoots_.end(), c->overlayRoot) == uiRoots_.end()) {
            AddPass(*c, false, clip_);
            uiSteps_.push_back({.element = nullptr, .look = {}, .pass = passes_.size() - 1});
        }
}

// ---- where the ambient renderers land ----------------------------------------------------------

PixelRect DrawList::AmbientRect(bool overlaysOnly) {
    PixelRect rect;
    for (SpriteRenderer* sr : spriteRenderers_)
        if (sr->ambient && sr->enabled && sr->sprite && !overlaysOnly)
            return {0, 0, w_, h_};  // not bounded: all of it
    for (size_t i = overlaysOnly ? cams_.size() : 0; i < cams_.size() + overlays_.size(); ++i) {
        Camera* cam = i < cams_.size() ? cams_[i] : overlays_[i - cams_.size()];
        const glm::mat4 viewProj = cam->ProjectionMatrix() * cam->ViewMatrix();
        for (MeshRenderer* mr : meshRenderers_) {
            if (!mr->ambient || !mr->enabled || !mr->mesh ||
                !((cam->cullingMask >> (mr->gameObject().Layer() & 31)) & 1u))
                continue;
            const MeshBounds* g = BoundsOf(mr->mesh);
            if (!g) continue;
            const glm::mat4 mvp = viewProj * mr->transform().LocalToWorldMatrix();
            float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
            for (int c = 0; c < 8; ++c) {
                glm::vec4 p = mvp * glm::vec4(c & 1 ? g->hi.x : g->lo.x, c & 2 ? g->hi.y : g->lo.y,
                                              c & 4 ? g->hi.z : g->lo.z, 1.f);
                if (p.w <= 1e-4f) return {0, 0, w_, h_};  // reaches behind the camera: unbounded
                const float px = (p.x / p.w * 0.5f + 0.5f) * float(w_),
                            py = (p.y / p.w * 0.5f + 0.5f) * float(h_);
                x0 = std::min(x0, px);
                y0 = std::min(y0, py);
                x1 = std::max(x1, px);
                y1 = std::max(y1, py);
            }
            // Each renderer on screen by itself: one far off it (the board's character while home
            // shows) must not stretch the rectangle to the screen's edge.
            rect = rect.Union(PixelsAround({x0, y0}, {x1, y1}, w_, h_));
        }
    }
    return rect;
}

// ---- the frame signature -----------------------------------------------------------------------

void DrawList::Gather(Scene& scene) {
    // A scene at rest keeps its tree: Compare runs every frame, and four walks of thousands of
    // objects were most of it.
    if (gathered_ == scene.Structure()) return;
    scene.FindAll(sceneCams_);
    scene.FindAll(meshRenderers_);
    scene.FindAll(spriteRenderers_);
    scene.FindAll(particleSystems_);
    gathered_ = scene.Structure();
}

Changes DrawList::Compare(Scene& scene) {
    const int w = scene.ScreenWidth(), h = scene.ScreenHeight();
    FrameHasher world, ambient;
    world.Add(w);
    world.Add(h);
    world.Add(scene.renderSettings().colourSymbols);
    Gather(scene);
    cams_.assign(sceneCams_.begin(), sceneCams_.end());
    scene.ui().DrawList(uiList_);
    // Under a covering element only what the overlay cameras draw shows.
    const int cover = CoverIndex(w, h);
    world.Add(cover);
    uint32_t seen = cover < 0 ? ~0u : 0u;
    for (Camera* c : cams_)
        if (cover < 0 || (c->overlay && c->isActiveAndEnabled())) {
            seen |= c->cullingMask;
            world.Add(c->ViewMatrix());
            world.Add(c->fieldOfView);
            world.Add(c->backgroundColor);
            world.Add(c->cullingMask);
        }
    auto shown = [&](const GameObject& o) { return (seen >> (o.Layer() & 31)) & 1u; };
    if (seen != 0) {
        for (MeshRenderer* mr : meshRenderers_) {
            if (!shown(mr->gameObject())) continue;
            FrameHasher& into = mr->ambient ? ambient : world;
            world.Add(mr->ambient);
            into.Add(mr->enabled);
            into.Add(mr->mesh.get());
            into.Add(mr->gameObject().Layer());
            into.Add(mr->transform().LocalToWorldMatrix());
            for (const MaterialPtr& m : mr->sharedMaterials) {
                if (!m) continue;
                into.Add(m->color);
                into.Add(m->renderQueue);
                for (auto& [k, v] : m->Floats()) into.Add(v);
                for (auto& [k, t] : m->Textures()) {
                    into.Add(t.get());
                    if (t) into.Add(t->Version());
                }
            }
        }
        for (SpriteRenderer* sr : spriteRenderers_) {
            if (!shown(sr->gameObject())) continue;
            FrameHasher& into = sr->ambient ? ambient : world;
            world.Add(sr->ambient);
            if (auto look = LookOf(*sr)) into.Fields(look->Fields());
        }
        for (ParticleSystem* ps : particleSystems_) {
            if (!shown(ps->gameObject())) continue;
            world.Add(ps->Particles().size());
            if (!ps->Particles().empty()) world.Add(ps->Particles().front().position);
        }
    }
    uiNow_.entries.clear();
    for (size_t i = cover < 0 ? 0 : size_t(cover); i < uiList_.size(); ++i)
        if (auto look = LookOf(*uiList_[i])) {
            FrameHasher e;
            e.Fields(look->Fields());
            uiNow_.entries.push_back({uiList_[i], e.h, ReachOf(*look, w, h)});
        }
    worldNow_ = world.h;
    ambientNow_ = ambient.h;
    compared_ = true;
    Changes c;
    c.whole = !drawnKnown_ || worldNow_ != worldDrawn_;
    c.ambient = ambientNow_ != ambientDrawn_;
    if (!c.whole) c.ui = UiFrame::Changed(uiDrawn_, uiNow_, w, h);
    if (c.ui == PixelRect{0, 0, w, h}) c.whole = true;
    changedUi_ = c.ui;
    return c;
}

}  // namespace engine
