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

#include "platform/draw_list.h"
#include "platform/draw_look.h"
#include "platform/redraw.h"
#include "platform/render.h"
#include "platform/sdl/gl_backdrop.h"
#include "platform/sdl/gl_text.h"
#include "platform/sprite_art.h"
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
    using Region = engine::Region;
    using Changes = engine::Changes;
    // Draws one frame at w x h pixels into the offscreen target; toScreen also copies it to the
    // default framebuffer.
    void Draw(Scene& scene, int w, int h, bool toScreen, Region region = Region::Whole);
    // The last frame as RGBA rows, top row first.
    bool ReadPixels(std::vector<uint8_t>& rgba, int& w, int& h) const;
    // The same as a texture (opaque); null when nothing was drawn.
    TexturePtr ReadTexture() const;
    // What the scene would show now against the last frame drawn after a Compare (DrawList).
    Changes Compare(Scene& scene) { return list_.Compare(scene); }
    static std::optional<Region> Plan(const Changes& changes, bool fresh, double secondsSinceDrawn) {
        return PlanRedraw(changes, fresh, secondsSinceDrawn);
    }
    // What the last frame drew.
    const DrawList& List() const { return list_; }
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
    bool Build(Program& p, const char* vs, const char* fs, const char* name);
    // True when the targets were (re)made: their content is then undefined.
    bool EnsureTargets(int w, int h);
    // Copies the frame (or, when the window's buffer is known to keep the last one, the part drawn
    // anew) to the default framebuffer.
    void CopyToScreen(int w, int h, bool partial);
    GpuMesh* MeshFor(const MeshPtr& m);
    GLuint TextureFor(const TexturePtr& t);
    const GpuSprite& SpriteFor(const std::string& name);
    void DrawCamera(const CameraPass& pass, PassPart part = PassPart::All);
    // The world passes of an ambient frame over the backdrop of pass `pass` (gl_backdrop.cpp):
    // made anew when the one kept is not of this frame's key or does not cover the part, else
    // copied back into `target`.
    void DrawOverBackdrop(size_t pass, GLuint target);
    void DrawMesh(const DrawItem& it, const CameraPass& pass);
    void DrawSprite(const DrawItem& it, const glm::mat4& viewProj);
    void DrawParticles(const DrawItem& it, const glm::mat4& viewProj, const glm::mat4& view);
    // The UI steps, the overlay cameras among them.
    void DrawUI();
    void DrawElement(const UILook& look);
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
    DrawList list_;
    // Scratch kept between frames so that a drawn frame allocates nothing once they have grown.
    std::vector<float> verts_, outline_;
    std::vector<std::string_view> lines_;
    std::vector<GlyphQuad> glyphs_;
    std::string spriteKey_;
    SpriteImage mipLevels_[2];  // a new sprite's smaller levels, each made from the one before
    GLuint msFbo_ = 0, msColor_ = 0, msDepth_ = 0, fbo_ = 0;
    GLuint color_ = 0;  // the frame: a texture attached to fbo_
    GLuint white_ = 0;
    int w_ = 0, h_ = 0, samples_ = 4;
    glm::mat4 uiProj_{1.f};
    // Whether the window's back buffer keeps the last frame across a swap (then a frame drawn in
    // part is copied to it in part), found by a marker pixel on a software rasterizer.
    enum class Keeps { Unknown, Yes, No };
    Keeps screenKeeps_ = Keeps::Unknown;
    uint32_t marker_ = 0;
    int keptSeen_ = 0;
    bool software_ = false;
    long vertices_ = 0;
    bool symbols_ = false;
    Backdrop backdrop_;
    TextAtlas text_;
    std::unordered_map<const Mesh*, GpuMesh> meshes_;
    std::unordered_map<const Texture*, GpuTexture> textures_;
    std::map<std::string, GpuSprite, std::less<>> sprites_;
};

}  // namespace engine::gl
