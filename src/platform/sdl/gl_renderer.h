#pragma once
// The OpenGL ES 3 renderer: draws what a scene holds (cameras, meshes, sprites, particles, UI) into
// its own multisampled target, which the window then shows or a screenshot reads.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <epoxy/gl.h>
#include <glm/glm.hpp>

#include "platform/draw_look.h"
#include "platform/redraw.h"
#include "platform/render.h"
#include "platform/sdl/gl_backdrop.h"
#include "platform/sdl/gl_text.h"
#include "platform/ui.h"

namespace engine {
class Scene;
class Camera;
}  // namespace engine

namespace engine::gl {

class Renderer {
  public:
    Renderer() = default;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;
    ~Renderer();

    // Compiles the programs and loads the font; false (with a log line) when GL is unusable.
    bool Init();
    // Which part of the picture a frame draws anew. Ambient: only the rectangle the ambient
    // renderers covered in the last frame or cover now; the rest keeps the last frame, which is
    // right only when nothing else changed since (the window checks that with Compare). Changed:
    // what the last Compare found changed, the UI elements' and (if they changed) the ambient ones'.
    enum class Region { Whole, Ambient, Changed };
    // Draws one frame at w x h pixels into the offscreen target; toScreen also copies it to the
    // default framebuffer.
    void Draw(Scene& scene, int w, int h, bool toScreen, Region region = Region::Whole);
    // The last frame as RGBA rows, top row first.
    bool ReadPixels(std::vector<uint8_t>& rgba, int& w, int& h) const;
    // The same as a texture (opaque); null when nothing was drawn.
    TexturePtr ReadTexture() const;
    // What the scene would show now against the last frame drawn after a Compare: whole when
    // anything but the UI and the ambient renderers changed (or that frame is unknown); else the
    // rectangle of the UI elements that changed, and whether the ambient renderers did. What an
    // opaque full-screen element hides counts for nothing.
    struct Changes {
        bool whole = true;
        bool ambient = false;
        PixelRect ui;
        bool Any() const { return whole || ambient || !ui.Empty(); }
    };
    Changes Compare(Scene& scene);
    // What a window that keeps showing its last frame draws next, from a Compare: nothing (an
    // empty answer), the changed UI part (at most 20 times a second), the ambient renderers (5) or
    // the whole frame. `fresh`: nothing drawn yet, or input arrived since.
    static std::optional<Region> Plan(const Changes& changes, bool fresh, double secondsSinceDrawn);
    // Vertices the last frame submitted (meshes and quads).
    long DrawnVertices() const { return vertices_; }

  private:
    struct Program {
        GLuint id = 0;
        std::unordered_map<std::string, GLint> loc;
        GLint U(const char* name);
    };
    struct GpuMesh {
        std::weak_ptr<const Mesh> src;
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei count = 0;
        long vertices = 0;
        glm::vec3 lo{0.f}, hi{0.f};  // local bounds, for culling what the camera cannot see
        glm::vec3 centre{0.f};
        float radius = 0.f;
    };
    struct GpuTexture {
        std::weak_ptr<Texture> src;
        GLuint id = 0;
        uint64_t version = 0;
    };
    struct GpuSprite {
        GLuint id = 0;
        int w = 1, h = 1;
        glm::vec4 border{0.f};
    };
    struct Item {
        enum Kind { MeshK, SpriteK, ParticlesK } kind;
        int queue;
        float distance;
        size_t order;  // as found: the last sort key, so that ties keep it
        const MeshRenderer* mesh = nullptr;
        const Material* material = nullptr;
        const SpriteRenderer* sprite = nullptr;
        const ParticleSystem* particles = nullptr;
    };

    bool Build(Program& p, const char* vs, const char* fs, const char* name);
    // True when the targets were (re)made: their content is then undefined.
    bool EnsureTargets(int w, int h);
    // Where the ambient renderers land on screen now, over every camera that draws them.
    PixelRect AmbientRect(bool overlaysOnly);
    // The index in uiList_ (filled) of the last element that hides everything drawn before it
    // (but the overlay cameras, which draw after the UI); -1 when none does.
    int CoverIndex(int w, int h) const;
    // Copies the frame (or, when the window's buffer is known to keep the last one, the part drawn
    // anew) to the default framebuffer.
    void CopyToScreen(int w, int h, bool partial);
    GpuMesh* MeshFor(const MeshPtr& m);
    GLuint TextureFor(const TexturePtr& t);
    const GpuSprite& SpriteFor(const std::string& name);
    void DrawCamera(Scene& scene, Camera& cam, bool first);
    // Backdrops (gl_backdrop.cpp). The index in cams_ of the one camera that shows the ambient
    // renderers, when a frame of theirs can be drawn over a backdrop; -1 when none can.
    int BackdropCamera() const;
    // The world of an ambient frame (clip_) over the backdrop under camera `cam`: made anew when
    // it does not hold that of the world the target holds (`world`), else copied back.
    void DrawOverBackdrop(Scene& scene, size_t cam, uint64_t world);
    // Whether the item is drawn blended (or the mesh without depth writes): its pixels depend on
    // what was drawn before it.
    static bool Blends(const Item& it);
    void DrawMesh(const Item& it, const glm::mat4& viewProj, glm::vec3 camPos);
    void DrawSprite(const Item& it, const glm::mat4& viewProj);
    void DrawParticles(const Item& it, const glm::mat4& viewProj, const glm::mat4& view);
    // The UI from draw-list index `first` on (what a covering element leaves shown).
    void DrawUI(Scene& scene, size_t first);
    void DrawLabel(const UILook& l);
    // A screen quad: mode 0 textured, 1 rounded rectangle, 2 text.
    void Quad(glm::vec2 p0, glm::vec2 p1, glm::vec2 uv0, glm::vec2 uv1, glm::vec4 c, GLuint tex, int mode,
              float radius = 0.f, glm::vec4 top = glm::vec4(0.f), float radial = -1.f);
    void NineSlice(const GpuSprite& s, glm::vec2 p0, glm::vec2 p1, glm::vec4 c, float scale);
    // Streams verts_ (whole quads) into the frame's vertex buffer and draws them as triangles.
    void DrawQuads(const std::vector<float>& verts);
    void PushVertex(std::vector<float>& v, glm::vec3 p, glm::vec2 uv, glm::vec4 c);

    Program lit_, glass_, liquid_, quad_;
    GLuint quadVao_ = 0, quadVbo_ = 0, quadIbo_ = 0;
    size_t quadCapacity_ = 0;  // of the vertex and index buffers, in quads
    size_t quadCursor_ = 0;    // quads of this frame already streamed
    // Scratch kept between frames so that a drawn frame allocates nothing once they have grown.
    std::vector<Camera*> cams_, overlays_;
    std::vector<const GameObject*> uiRoots_;  // the UI roots drawn this frame, in order
    std::vector<Item> items_;
    std::vector<MeshRenderer*> meshRenderers_;
    std::vector<SpriteRenderer*> spriteRenderers_;
    std::vector<ParticleSystem*> particleSystems_;
    std::vector<UIElement*> uiList_;
    std::vector<float> verts_, outline_;
    std::vector<std::string_view> lines_;
    std::vector<GlyphQuad> glyphs_;
    std::string spriteKey_;
    GLuint msFbo_ = 0, msColor_ = 0, msDepth_ = 0, fbo_ = 0, color_ = 0;
    GLuint white_ = 0;
    int w_ = 0, h_ = 0, samples_ = 4;
    glm::mat4 uiProj_{1.f};
    PixelRect clip_;         // what this frame draws anew
    PixelRect ambientRect_;  // where the ambient renderers are in the picture the target holds
    // Compare's view of the scene and the one of the frame the target holds.
    uint64_t worldNow_ = 0, ambientNow_ = 0, worldDrawn_ = 0, ambientDrawn_ = 0;
    UiFrame uiNow_, uiDrawn_;
    bool compared_ = false, drawnKnown_ = false;
    PixelRect changedUi_;
    // Whether the world under a covering element has been drawn once (its programs' first draws
    // compile the rasterizer's code: done on a later frame than the first).
    bool worldWarm_ = false;
    // Whether the window's back buffer keeps the last frame across a swap (then a frame drawn in
    // part is copied to it in part), found by a marker pixel on a software rasterizer.
    enum class Keeps { Unknown, Yes, No };
    Keeps screenKeeps_ = Keeps::Unknown;
    uint32_t marker_ = 0;
    int keptSeen_ = 0;
    bool software_ = false;
    long framesDrawn_ = 0, vertices_ = 0;
    bool symbols_ = false;
    Backdrop backdrop_;
    CameraPass camPass_ = CameraPass::All;  // what DrawCamera draws of the camera
    TextAtlas text_;
    std::unordered_map<const Mesh*, GpuMesh> meshes_;
    std::unordered_map<const Texture*, GpuTexture> textures_;
    std::map<std::string, GpuSprite, std::less<>> sprites_;
};

}  // namespace engine::gl
