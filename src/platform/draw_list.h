#pragma once
// What one frame draws, without GL: the cameras in order, each with its items culled and sorted,
// the UI elements with the overlay cameras in their roots' places, and the rectangle drawn anew.
// It also keeps what the picture on screen shows (Compare), so a window can skip or part-draw a
// frame. A GL backend walks the list and only issues draw calls; tests read it headless.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "platform/draw_look.h"
#include "platform/redraw.h"
#include "platform/render.h"
#include "platform/render_settings.h"

namespace engine {

class Camera;
class Scene;
class UIElement;

// Particles and sprites with no explicit queue draw with the transparent pass; the pour stream
// above the lifted tubes (whose queues are raised by 1000 during a pour).
inline constexpr int kParticleQueue = 4500;
inline constexpr int kSpriteQueue = 3000;
// Queues from here on draw as transparent, back to front.
inline constexpr int kTransparentQueue = 3000;

// A mesh's local vertex bounds, for culling and for where it lands on screen.
struct MeshBounds {
    glm::vec3 lo{0.f}, hi{0.f};
    glm::vec3 centre{0.f};
    float radius = 0.f;
};

struct DrawItem {
    enum class Kind : uint8_t { Mesh, Sprite, Particles };
    Kind kind = Kind::Mesh;
    int queue = 0;
    float distance = 0.f;  // from the camera
    size_t order = 0;      // as found: the last sort key, so that ties keep it
    const GameObject* object = nullptr;
    glm::mat4 world{1.f};  // a mesh's model matrix, a sprite quad's
    const Material* material = nullptr;
    // Meshes: the renderer and the mesh drawn (its level of detail for this camera).
    const MeshRenderer* renderer = nullptr;
    const MeshPtr* mesh = nullptr;
    // Sprites: the picture, half its size in local units and its colour.
    const Sprite* sprite = nullptr;
    glm::vec2 halfSize{0.f};
    glm::vec4 color{1.f};
    const ParticleSystem* particles = nullptr;
};

// Whether the item is drawn blended (or the mesh without depth writes): its pixels depend on what
// was drawn before it.
bool Blends(const DrawItem& it);

// One camera's share of the frame: items [begin, end) of the list.
struct CameraPass {
    const Camera* camera = nullptr;
    glm::mat4 view{1.f}, viewProj{1.f};
    glm::vec3 position{0.f};
    // The first world camera paints the background gradient from this colour.
    bool background = false;
    glm::vec4 backgroundColor{0.f};
    size_t begin = 0, end = 0;
};

// A step of the UI pass: an element's look, or an overlay camera's pass drawn in its root's place.
struct UiStep {
    const UIElement* element = nullptr;  // null for an overlay camera
    UILook look;
    size_t pass = 0;  // into Passes(), for an overlay camera
};

class DrawList {
  public:
    // What the scene shows now against the frame last built after a Compare.
    Changes Compare(Scene& scene);
    // The frame at w x h pixels. `fresh`: the target's content is undefined (it was just made), so
    // whatever `region` asks all of it is drawn.
    void Build(Scene& scene, int w, int h, bool fresh, Region region = Region::Whole);

    // What the last Build made; it points into the scene, so it holds only until the scene changes.
    const PixelRect& Clip() const { return clip_; }
    // The rectangles inside Clip() drawn anew, each as a whole frame would: Clip() itself, or two
    // apart when a changed UI element lies far from the ambient renderers.
    std::span<const PixelRect> Parts() const { return {parts_.data(), partCount_}; }
    bool Partial() const { return clip_.x1 - clip_.x0 < w_ || clip_.y1 - clip_.y0 < h_; }
    // False under an opaque full-screen element (but once, to warm the rasterizer's code up).
    bool DrawWorld() const { return drawWorld_; }
    const RenderSettings& Settings() const { return settings_; }
    // The world cameras first (drawn before the UI unless an opaque element covers them), then
    // the overlay cameras (drawn from UiSteps()).
    const std::vector<CameraPass>& Passes() const { return passes_; }
    size_t WorldPasses() const { return worldPasses_; }
    const std::vector<DrawItem>& Items() const { return items_; }
    const std::vector<UiStep>& UiSteps() const { return uiSteps_; }
    long FramesBuilt() const { return framesBuilt_; }

    // An ambient frame of a world that is as it was (only the ambient renderers move) can go over
    // a kept backdrop: what the world passes up to the one that shows them all draw without them,
    // round where they move. The index in Passes() of that pass; -1 when the frame cannot.
    int BackdropPass() const { return backdropPass_; }
    // The rectangle a new backdrop covers (the passes up to BackdropPass() are culled to it): a
    // margin round Clip(), kept while the next frames' parts fall inside it.
    const PixelRect& BackdropRect() const { return backdropRect_; }
    // What a backdrop made for this frame holds: the world (all but the ambient renderers and the
    // UI), BackdropRect() and the items in it. A kept one of the same key serves the frame.
    uint64_t BackdropKey() const { return backdropKey_; }
    // Whether item i of the backdrop pass is part of the backdrop: what sorts before the first
    // ambient mesh, and the opaque meshes from there to the first blended item (opaque draws give
    // the same pixels in any order) but the ambient ones.
    bool InBackdrop(size_t i) const;

    // Local bounds of a mesh with vertices and triangles; null for an empty one.
    const MeshBounds* BoundsOf(const MeshPtr& m);

  private:
    // Where the ambient renderers land on screen now, over every camera that draws them.
    PixelRect AmbientRect(bool overlaysOnly);
    // The index in uiList_ (filled) of the last element that hides everything drawn before it
    // (but the overlay cameras, which draw after the UI); -1 when none does.
    int CoverIndex(int w, int h) const;
    void AddPass(const Camera& cam, bool background, const PixelRect& cull);
    // The index in cams_ of the one world camera that shows every ambient renderer, when none that
    // draws over the UI does and no ambient sprite (unbounded on screen) is about; -1 otherwise.
    int AmbientCamera() const;
    // Where the backdrop pass's items divide (InBackdrop), its key; no backdrop when a blended
    // item sorts among the ambient ones.
    void SplitBackdrop(const CameraPass& p);
    void AddUi(size_t first);
    // The scene's cameras and renderers, walked again only when its tree changed.
    void Gather(Scene& scene);

    int w_ = 0, h_ = 0;
    RenderSettings settings_;
    // Scratch kept between frames so that a built frame allocates nothing once they have grown.
    std::vector<Camera*> sceneCams_, cams_, overlays_;
    uint64_t gathered_ = 0;                   // the scene structure the lists above hold
    std::vector<const GameObject*> uiRoots_;  // the UI roots drawn this frame, in order
    std::vector<MeshRenderer*> meshRenderers_;
    std::vector<SpriteRenderer*> spriteRenderers_;
    std::vector<ParticleSystem*> particleSystems_;
    std::vector<UIElement*> uiList_;
    std::vector<CameraPass> passes_;
    size_t worldPasses_ = 0;
    std::vector<DrawItem> items_;
    std::vector<UiStep> uiSteps_;
    PixelRect clip_;  // what this frame draws anew
    std::array<PixelRect, 2> parts_{};
    size_t partCount_ = 0;
    bool drawWorld_ = true;
    int backdropPass_ = -1;
    PixelRect backdropRect_;
    int keptW_ = 0, keptH_ = 0;  // the size backdropRect_ was made for
    uint64_t backdropKey_ = 0;
    size_t firstAmbient_ = 0, firstBlended_ = 0;  // in items_, of the backdrop pass
    PixelRect ambientRect_;                       // where the ambient renderers are in the picture last built
    // Compare's view of the scene and the one of the frame last built.
    uint64_t worldNow_ = 0, ambientNow_ = 0, worldDrawn_ = 0, ambientDrawn_ = 0;
    UiFrame uiNow_, uiDrawn_;
    bool compared_ = false, drawnKnown_ = false;
    PixelRect changedUi_;
    // Whether the world under a covering element has been drawn once (its programs' first draws
    // compile the rasterizer's code: done on a later frame than the first).
    bool worldWarm_ = false;
    long framesBuilt_ = 0;
    struct CachedBounds {
        std::weak_ptr<const Mesh> src;
        MeshBounds bounds;
    };
    std::unordered_map<const Mesh*, CachedBounds> bounds_;
};

}  // namespace engine
