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
    // Draws one frame at w x h pixels into the offscreen target; toScreen also copies it to the
    // default framebuffer.
    void Draw(Scene& scene, int w, int h, bool toScreen);
    // The last frame as RGBA rows, top row first.
    bool ReadPixels(std::vector<uint8_t>& rgba, int& w, int& h) const;
    // A hash of everything a frame would show: equal values mean the frame would look the same.
    uint64_t Signature(Scene& scene) const;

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
    struct Item;

    bool Build(Program& p, const char* vs, const char* fs, const char* name);
    void EnsureTargets(int w, int h);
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
    void Upload(const std::vector<float>& verts, size_t quads);

    Program lit_, glass_, liquid_, quad_;
    GLuint quadVao_ = 0, quadVbo_ = 0, quadIbo_ = 0;
    size_t quadCapacity_ = 0;
    GLuint msFbo_ = 0, msColor_ = 0, msDepth_ = 0, fbo_ = 0, color_ = 0;
    GLuint white_ = 0;
    int w_ = 0, h_ = 0, samples_ = 4;
    glm::mat4 uiProj_{1.f};
    bool symbols_ = false;
    TextAtlas text_;
    std::unordered_map<const Mesh*, GpuMesh> meshes_;
    std::unordered_map<const Texture*, GpuTexture> textures_;
    std::map<std::string, GpuSprite, std::less<>> sprites_;
};

}  // namespace engine::gl
