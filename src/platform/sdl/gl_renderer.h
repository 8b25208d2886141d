#pragma once
// The OpenGL ES 3 renderer: draws what a scene holds (cameras, meshes, sprites, particles, UI) into
// its own multisampled target, which the window then shows or a screenshot reads.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <epoxy/gl.h>
#include <glm/glm.hpp>

#include "platform/draw_look.h"
#include "platform/render.h"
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
    // right only when nothing else changed since (the window checks that by the signature).
    enum class Region { Whole, Ambient };
    // Draws one frame at w x h pixels into the offscreen target; toScreen also copies it to the
    // default framebuffer.
    void Draw(Scene& scene, int w, int h, bool toScreen, Region region = Region::Whole);
    // The last frame as RGBA rows, top row first.
    bool ReadPixels(std::vector<uint8_t>& rgba, int& w, int& h) const;
    // Hashes of everything a frame would show, the ambient renderers apart: equal values mean the
    // frame would look the same.
    struct FrameSignature {
        uint64_t scene = 0, ambient = 0;
    };
    FrameSignature Signature(Scene& scene);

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

    struct PixelRect {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // bottom-left origin, max exclusive
    };
    bool Build(Program& p, const char* vs, const char* fs, const char* name);
    // True when the targets were (re)made: their content is then undefined.
    bool EnsureTargets(int w, int h);
    // Where the ambient renderers land on screen now, over every camera that draws them.
    PixelRect AmbientRect();
    GpuMesh* MeshFor(const MeshPtr& m);
    GLuint TextureFor(const TexturePtr& t);
    const GpuSprite& SpriteFor(const std::string& name);
    void DrawCamera(Scene& scene, Camera& cam, bool first);
    void DrawMesh(const Item& it, const glm::mat4& viewProj, glm::vec3 camPos);
    void DrawSprite(const Item& it, const glm::mat4& viewProj);
    void DrawParticles(const Item& it, const glm::mat4& viewProj, const glm::mat4& view);
    void DrawUI(Scene& scene);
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
    bool symbols_ = false;
    TextAtlas text_;
    std::unordered_map<const Mesh*, GpuMesh> meshes_;
    std::unordered_map<const Texture*, GpuTexture> textures_;
    std::map<std::string, GpuSprite, std::less<>> sprites_;
};

}  // namespace engine::gl
