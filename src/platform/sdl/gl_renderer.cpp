// The GL renderer.
//
// Sections: programs · targets and caches · the world pass (cameras, meshes, sprites, particles) ·
// the UI pass · pixels. What a frame draws comes from the draw list (platform/draw_list.h).
#include "platform/sdl/gl_renderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/camera.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/sdl/gl_shaders.h"
#include "platform/sprite_art.h"

namespace engine::gl {

// ---- programs ----------------------------------------------------------------------------------

namespace {

// Returns the compiled shader, which the caller must delete, or 0 once the driver's log has been
// written out and the failed object deleted. Build tests for that 0.
GLuint Compile(GLenum type, const char* src, const char* name) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        Log::Error(std::string("shader ") + name + " does not compile: " + log);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// Handed to the mesh programs as it stands; its length is about 0.98, not exactly 1.
constexpr glm::vec3 kLightDir{-0.35f, -0.8f, 0.45f};  // from the upper right front: shadows fall left

}  // namespace

// Looks a uniform up once per program and remembers the answer, -1 included. GL ignores a write to
// location -1, so DrawMesh can set a uniform that one of its programs lacks without testing for it
// first. The cached locations hold for as long as the program isn't linked again.
GLint Renderer::Program::U(const char* name) {
    auto it = loc.find(name);
    if (it != loc.end()) return it->second;
    GLint l = glGetUniformLocation(id, name);
    loc.emplace(name, l);
    return l;
}

// Compiles and links one program into p. After a failed link p.id stays set, so the destructor
// still deletes the program.
bool Renderer::Build(Program& p, const char* vs, const char* fs, const char* name) {
    GLuint v = Compile(GL_VERTEX_SHADER, vs, name), f = Compile(GL_FRAGMENT_SHADER, fs, name);
    if (!v || !f) return false;
    p.id = glCreateProgram();
    glAttachShader(p.id, v);
    glAttachShader(p.id, f);
    glLinkProgram(p.id);
    // An attached shader is only marked for deletion here; GL frees it together with the program.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p.id, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetProgramInfoLog(p.id, sizeof log, nullptr, log);
        Log::Error(std::string("program ") + name + " does not link: " + log);
        return false;
    }
    return true;
}

// Needs a current GL context. The || chain stops at the first program that fails, and the false
// return then leaves the buffers and the white texture below unmade.
bool Renderer::Init() {
    if (!Build(lit_, kMeshVert, kLitFrag, "lit") || !Build(glass_, kMeshVert, kGlassFrag, "glass") ||
        !Build(liquid_, kMeshVert, kLiquidFrag, "liquid") || !Build(quad_, kQuadVert, kQuadFrag, "quad"))
        return false;
    glUseProgram(liquid_.id);
    // Sampler units are state of the program, so setting them once is enough: u_tex0 to u_tex4
    // read units 0 to 4, the same units DrawMesh binds its colour slots to.
    for (int i = 0; i < 5; ++i) glUniform1i(liquid_.U(("u_tex" + std::to_string(i)).c_str()), i);
    glUseProgram(quad_.id);
    // The quad program reads unit 0, so whoever draws quads must bind the texture while unit 0 is
    // active.
    glUniform1i(quad_.U("u_tex"), 0);

    // Just the names are made here. DrawQuads allocates the storage and records the vertex layout
    // when it grows the buffers.
    glGenVertexArrays(1, &quadVao_);
    glGenBuffers(1, &quadVbo_);
    glGenBuffers(1, &quadIbo_);
    // One opaque white pixel for draws without a texture of their own: multiplying by it leaves
    // the other colour as it was. With all bits set, the byte order of the integer makes no
    // difference.
    const uint32_t white = 0xffffffffu;
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // Multisampling quadruples the cost of a frame on a software rasterizer (llvmpipe): there it is
    // off unless asked for (DECANT_MSAA=4, as the screenshot script does).
    const char* gpu = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const bool software = gpu && (std::strstr(gpu, "llvmpipe") || std::strstr(gpu, "softpipe"));
    // Hardware gets at most 4 samples: a driver offering 8 gives 4, one offering 2 gives 2.
    samples_ = software ? 0 : std::clamp(maxSamples, 0, 4);
    software_ = software;
    // Comes last so that it overrides the choice above, and is limited by the driver's maximum
    // rather than by 4. Text that is no number reads as 0 and turns multisampling off.
    if (const char* e = std::getenv("DECANT_MSAA")) samples_ = std::clamp(std::atoi(e), 0, maxSamples);
    // The font atlas bakes while the scene is built; the first label waits for it.
    text_.BeginLoad();
    return true;
}

// The context must still be current here, and also while the members are destroyed after this
// body, since backdrop_ then frees its own GL buffers. The delete calls skip names that are 0, so
// an Init that stopped half way, or a renderer that never drew, needs no special case.
Renderer::~Renderer() {
    for (auto& [k, m] : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    for (auto& [k, t] : textures_) glDeleteTextures(1, &t.id);
    for (auto& [k, s] : sprites_) glDeleteTextures(1, &s.id);
    GLuint fbos[2] = {msFbo_, fbo_}, rbs[2] = {msColor_, msDepth_};
    glDeleteFramebuffers(2, fbos);
    glDeleteRenderbuffers(2, rbs);
    glDeleteTextures(1, &color_);
    glDeleteTextures(1, &white_);
    glDeleteVertexArrays(1, &quadVao_);
    glDeleteBuffers(1, &quadVbo_);
    glDeleteBuffers(1, &quadIbo_);
    for (Program* p : {&lit_, &glass_, &liquid_, &quad_})
        if (p->id) glDeleteProgram(p->id);
}

// ---- targets and caches ------------------------------------------------------------------------

bool Renderer::EnsureTargets(int w, int h) {
    // Returns true just when the targets were made anew. Their content is undefined then, so Draw
    // passes the answer on to the draw list and drops the backdrop. Testing fbo_ too makes the
    // first call build them whatever size is asked for.
    if (w == w_ && h == h_ && fbo_) return false;
    // A new size may come with new window buffers: look again whether they keep their frame.
    screenKeeps_ = Keeps::Unknown;
    // A marker of 0 means none has been drawn yet, so CopyToScreen does not look for one in the
    // new window buffers.
    marker_ = 0;
    keptSeen_ = 0;
    GLuint fbos[2] = {msFbo_, fbo_}, rbs[2] = {msColor_, msDepth_};
    glDeleteFramebuffers(2, fbos);
    glDeleteRenderbuffers(2, rbs);
    glDeleteTextures(1, &color_);
    w_ = w;
    h_ = h;
    // These two are made again only with multisampling. Draw takes a non-zero msFbo_ as the sign
    // that it must draw there and resolve afterwards, so a deleted name must not linger in it.
    msFbo_ = msColor_ = 0;
    glGenRenderbuffers(1, &msDepth_);
    glBindRenderbuffer(GL_RENDERBUFFER, msDepth_);
    // With 0 samples this gives ordinary single-sampled storage, so the same depth buffer can
    // serve fbo_ further down. The attachments of one framebuffer must agree in their sample
    // count.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH24_STENCIL8, w, h);
    if (samples_ > 0) {
        glGenFramebuffers(1, &msFbo_);
        glGenRenderbuffers(1, &msColor_);
        glBindRenderbuffer(GL_RENDERBUFFER, msColor_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA8, w, h);
        glBindFramebuffer(GL_FRAMEBUFFER, msFbo_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msColor_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, msDepth_);
    }
    glGenFramebuffers(1, &fbo_);
    // A texture, so that the window shows the frame by drawing it (CopyToScreen).
    glGenTextures(1, &color_);
    glBindTexture(GL_TEXTURE_2D, color_);
    // Storage made this way cannot be resized, which is why a new size needs a new texture name
    // and not just another upload.
    glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, w, h);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
    // Without multisampling the frame is drawn straight into the target it is read from: no copy
    // of the whole picture per frame.
    if (samples_ == 0)
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, msDepth_);
    // An incomplete target is logged and nothing more: the function still returns true and the
    // frame goes on.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Log::Error("the offscreen render target is incomplete");
    return true;
}

// Finds or uploads the GPU copy of a mesh; a null mesh, or one without positions or indices, gives
// null and is not drawn. The cache is keyed by address and holds the mesh weakly. While the mesh
// lives its first upload is used as it is, so later changes to its arrays don't reach the GPU.
Renderer::GpuMesh* Renderer::MeshFor(const MeshPtr& m) {
    if (!m || m->positions.empty() || m->indices.empty()) return nullptr;
    auto it = meshes_.find(m.get());
    if (it != meshes_.end() && !it->second.src.expired()) return &it->second;
    // An expired entry means that a new mesh now sits at a dead one's address. Copying the entry
    // keeps its GL names, and the new data is uploaded into them.
    GpuMesh g = it != meshes_.end() ? it->second : GpuMesh{};
    g.src = m;
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
    }
    // Interleaves eight floats per vertex: position, normal, uv. Arrays shorter than the positions
    // are filled up with an upward normal and a zero uv.
    std::vector<float> v;
    v.reserve(m->positions.size() * 8);
    for (size_t i = 0; i < m->positions.size(); ++i) {
        glm::vec3 n = i < m->normals.size() ? m->normals[i] : glm::vec3(0, 1, 0);
        glm::vec2 uv = i < m->uvs.size() ? m->uvs[i] : glm::vec2(0.f);
        const glm::vec3& p = m->positions[i];
        v.insert(v.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y});
    }
    // The vertex array must be bound first, because it records both the index buffer and the
    // attribute pointers set below.
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(v.size() * sizeof(float)), v.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    // Four bytes per index, matching the GL_UNSIGNED_INT that DrawMesh draws with.
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(m->indices.size() * 4), m->indices.data(),
                 GL_STATIC_DRAW);
    for (int a = 0; a < 3; ++a) glEnableVertexAttribArray(GLuint(a));
    // Stride 32 is eight floats; the normal starts after three of them (byte 12) and the uv after
    // six (byte 24). The mesh vertex shader has to use the same locations 0, 1 and 2.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 32, reinterpret_cast<void*>(0));
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 32, reinterpret_cast<void*>(12));
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 32, reinterpret_cast<void*>(24));
    // Unbound so that a later index buffer binding can't replace the one this mesh recorded.
    glBindVertexArray(0);
    g.count = GLsizei(m->indices.size());
    g.vertices = long(m->positions.size());
    return &(meshes_[m.get()] = g);
}

// Returns the GL texture for t, uploading it when it is new, when its version has changed, or when
// the entry belonged to another texture that once had this address. A null texture becomes the
// white pixel. A cache hit binds nothing, so callers bind the result themselves, while an upload
// binds to whichever unit is active.
GLuint Renderer::TextureFor(const TexturePtr& t) {
    if (!t) return white_;
    auto& g = textures_[t.get()];
    bool stale = g.src.expired() || g.src.lock() != t;
    if (g.id && !stale && g.version == t->Version()) return g.id;
    if (!g.id) glGenTextures(1, &g.id);
    g.src = t;
    g.version = t->Version();
    glBindTexture(GL_TEXTURE_2D, g.id);
    // Specifies the image from scratch, so the new content may have another size under the same
    // name.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width(), t->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 t->Rgba().data());
    // There is just level 0 here, and GL's default minifying filter expects mip levels; with it
    // the texture would count as incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return g.id;
}

// Returns the cached sprite, or paints and uploads it on first use. The result is stored under the
// key that was looked up, so a sprite without a symbol variant keeps its plain picture under the
// "+sym" key as well and the failed search is not repeated.
const Renderer::GpuSprite& Renderer::SpriteFor(const std::string& name) {
    // With the symbol option on, a sprite that has a symbol variant ("colour_3+sym") shows it.
    const std::string* keyp = &name;
    if (symbols_) {
        // Built in a member string so that its storage is reused from one lookup to the next.
        spriteKey_.assign(name).append("+sym");
        keyp = &spriteKey_;
    }
    auto it = sprites_.find(*keyp);
    if (it != sprites_.end()) return it->second;
    const std::string key = *keyp;
    SpriteImage img;
    GpuSprite s;
    // Tries the key first, then the plain name if that differs. When neither can be painted a
    // white pixel takes its place; it is cached like a real sprite, so the painting isn't tried
    // again for each draw.
    if (!SpriteArt::Paint(key, img) && !(key != name && SpriteArt::Paint(name, img))) {
        img.width = img.height = 1;
        img.rgba = {255, 255, 255, 255};
    }
    glGenTextures(1, &s.id);
    glBindTexture(GL_TEXTURE_2D, s.id);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, img.width, img.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 img.rgba.data());
    // The smaller levels are made here rather than by glGenerateMipmap: a software rasterizer draws
    // each level as a pass of its own, and the first texture of each kind compiles that pass (90 ms
    // on the loading screen and again on the way home, where the player sees it stall).
    const SpriteImage* above = &img;
    // Two buffers take turns: level 1 goes from img into buffer 1, level 2 from buffer 1 into
    // buffer 0, level 3 back into buffer 1, so a level is not written over the one it is made
    // from. The chain has to run down to 1x1, each side halved and rounded down but at least 1, or
    // the mipmap filter set below finds the texture incomplete. A 1x1 image needs no further
    // level.
    for (int i = 1; above->width > 1 || above->height > 1; ++i) {
        SpriteImage& level = mipLevels_[i % 2];
        HalfSize(*above, level);
        glTexImage2D(GL_TEXTURE_2D, i, GL_RGBA8, level.width, level.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     level.rgba.data());
        above = &level;
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    s.w = img.width;
    s.h = img.height;
    // In image pixels, read by NineSlice as x left, y bottom, z right, w top.
    s.border = img.border;
    return sprites_[key] = s;
}

// ---- the world pass ----------------------------------------------------------------------------

void Renderer::Draw(Scene& scene, int w, int h, bool toScreen, Region region) {
    // The targets come first because the draw list has to know whether the last frame's pixels are
    // still there to build on.
    const bool fresh = EnsureTargets(w, h);
    list_.Build(scene, w, h, fresh, region);
    // Set before anything is drawn: SpriteFor picks its key by it and DrawMesh passes it to the
    // liquid program.
    symbols_ = list_.Settings().colourSymbols;
    // The frame's quads fill the shared buffer from its start again; DrawQuads moves the cursor
    // on.
    quadCursor_ = 0;
    vertices_ = 0;
    const PixelRect& clip = list_.Clip();
    const int cw = std::max(0, clip.x1 - clip.x0), ch = std::max(0, clip.y1 - clip.y0);
    const bool partial = list_.Partial();

    glBindFramebuffer(GL_FRAMEBUFFER, msFbo_ ? msFbo_ : fbo_);
    glViewport(0, 0, w, h);
    // The scissor limits glClear as well as the draws, so the clears here and in DrawCamera leave
    // the pixels outside the part alone.
    if (partial) glEnable(GL_SCISSOR_TEST);
    // UI coordinates are pixels with the origin at the bottom left and y upwards.
    uiProj_ = glm::ortho(0.f, float(w), 0.f, float(h), -1.f, 1.f);
    if (fresh) backdrop_.Drop();
    // The backdrop is single-sampled: it is copied back only into a target that is too (the draw
    // list offers none to a frame of two parts).
    const int backdrop = samples_ == 0 ? list_.BackdropPass() : -1;
    // Each part is drawn as a whole frame would draw its pixels; what lies between them in the
    // clip keeps the last frame, where nothing changed.
    for (const PixelRect& part : list_.Parts()) {
        // GL wants a corner and a size, while the part holds two corners: x from 100 to 160
        // becomes x 100, width 60.
        if (partial) glScissor(part.x0, part.y0, part.x1 - part.x0, part.y1 - part.y0);
        if (backdrop >= 0) {
            DrawOverBackdrop(size_t(backdrop), fbo_);  // colour and depth come from the backdrop
        } else {
            // Clearing depth obeys the depth mask, and DrawUI, which ran for the part or frame
            // before, leaves the mask off. Without this line the old depth would survive.
            glDepthMask(GL_TRUE);
            glClearColor(0.55f, 0.75f, 0.95f, 1.f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
            if (list_.DrawWorld())
                for (size_t i = 0; i < list_.WorldPasses(); ++i) DrawCamera(list_.Passes()[i]);
        }
        // The overlay cameras draw in their UI root's place (DrawUI).
        DrawUI();
    }

    if (msFbo_) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, msFbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo_);
        glBlitFramebuffer(clip.x0, clip.y0, clip.x0 + cw, clip.y0 + ch, clip.x0, clip.y0, clip.x0 + cw,
                          clip.y0 + ch, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    // Turned off before the copy, which may have to cover the whole window and not just the last
    // part.
    if (partial) glDisable(GL_SCISSOR_TEST);
    // Without toScreen the frame simply stays in fbo_, where ReadPixels finds it.
    if (toScreen) CopyToScreen(w, h, partial);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Shows the finished frame by drawing color_ into the window's framebuffer, using the viewport and
// the projection Draw has set. Until the window buffer is known to keep its content the whole
// picture is copied, even when just a part was drawn.
void Renderer::CopyToScreen(int w, int h, bool partial) {
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // What the window's back buffer holds after a swap is known only by looking: the last frame
    // left a marker in its corner pixel, unique to that frame. Seen twice, the buffer keeps its
    // frame (a software rasterizer's does), and a frame drawn in part is copied in part.
    if (screenKeeps_ == Keeps::Unknown && marker_ != 0) {
        uint8_t px[4] = {0, 0, 0, 0};
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
        // The marker's lowest byte is red, the next green, the third blue, the same split as where
        // it is drawn below.
        const bool kept = px[0] == (marker_ & 255u) && px[1] == ((marker_ >> 8) & 255u) &&
                          px[2] == ((marker_ >> 16) & 255u);
        // One mismatch settles on No, and two matches are needed for Yes. In between the state
        // stays Unknown and the next frame leaves a fresh marker. Without a software rasterizer no
        // marker is drawn, so the state stays Unknown and whole frames are copied.
        screenKeeps_ = !kept ? Keeps::No : ++keptSeen_ >= 2 ? Keeps::Yes : Keeps::Unknown;
    }
    const PixelRect r = partial && screenKeeps_ == Keeps::Yes ? list_.Clip() : PixelRect{0, 0, w, h};
    // Drawn with the UI's program rather than blitted, and the marker too rather than cleared in a
    // scissor: a software rasterizer compiles shaders of its own for a blit and for a scissored
    // clear on every start (50 ms of the first frame), while the UI's program is ready by now.
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    const long sceneVertices = vertices_;  // the count is the scene's, not the copy's
    const glm::vec2 size{float(w), float(h)};
    const glm::vec2 p0{float(r.x0), float(r.y0)}, p1{float(r.x1), float(r.y1)};
    // Quad puts uv0.y at the top edge, and this texture has its first row at the bottom, so the
    // top of the rectangle goes into uv0 and its bottom into uv1. For the lower left quarter of a
    // 540x960 frame uv0 is (0, 0.5) and uv1 is (0.5, 0).
    Quad(p0, p1, {p0.x / size.x, p1.y / size.y}, {p1.x / size.x, p0.y / size.y}, glm::vec4(1.f), color_, 3);
    if (screenKeeps_ == Keeps::Unknown && software_) {
        // Counts that differ modulo 97 give different markers: a remainder of 0 gives 0x30a050, 1
        // gives 0x31a253. Even a remainder of 96 stays below 24 bits, so the three colour bytes
        // hold the value whole, and it can't be the 0 that means no marker.
        marker_ = 0x30a050u + uint32_t(list_.FramesBuilt() % 97) * 0x010203u;
        const glm::vec4 c(float(marker_ & 255u) / 255.f, float((marker_ >> 8) & 255u) / 255.f,
                          float((marker_ >> 16) & 255u) / 255.f, 1.f);
        // Covers exactly the pixel at (0, 0) that is read back above. Blending must be off here,
        // or the stored bytes might not be the marker's.
        Quad({0.f, 0.f}, {1.f, 1.f}, {0.f, 0.f}, {1.f, 1.f}, c, white_, 0);
    }
    vertices_ = sceneVertices;
    // The frame's texture stays bound to no unit while the next frame draws into it.
    glBindTexture(GL_TEXTURE_2D, white_);
}

// Draws one camera's items in list order, setting the depth and blend state they start from. Draw
// calls it for world passes, DrawOverBackdrop for the two halves of a pass, and DrawUI for overlay
// cameras. On return the depth test is on, which is why DrawUI has to set its own state again
// afterwards.
void Renderer::DrawCamera(const CameraPass& pass, PassPart part) {
    const bool over = part == PassPart::OverBackdrop;  // colour and depth are the backdrop's
    if (pass.background && !over) {
        // A soft vertical gradient from the camera's colour: lighter and warmer at the top.
        glm::vec4 bg = pass.backgroundColor;
        // A channel of 0.5 in the camera's colour gives 0.725 for red at the top (0.55 * 0.5 +
        // 0.45 * 1) and 0.45 at the bottom.
        glm::vec4 top(glm::mix(glm::vec3(bg), glm::vec3(1.f, 0.97f, 0.95f), 0.45f), 1.f);
        glm::vec4 bottom(glm::vec3(bg) * 0.9f, 1.f);
        // With the depth test off nothing is written to the depth buffer either, so the background
        // can't hide an item.
        glDisable(GL_DEPTH_TEST);
        glEnable(GL_BLEND);
        Quad({0, 0}, {float(w_), float(h_)}, {0, 0}, {1, 1}, bottom, white_, 1, 0.f, top);
    }
    glDepthMask(GL_TRUE);  // the UI pass before an overlay camera leaves it off
    // Starting from empty depth puts this camera's picture over those of earlier passes, however
    // near their objects were. Over a restored backdrop the depth must stay, since it is what
    // hides the moving items behind the rest of the world.
    if (!over) glClear(GL_DEPTH_BUFFER_BIT);

    glEnable(GL_DEPTH_TEST);
    // Accepting equal depth lets a later item draw over an earlier one that lies in the same
    // plane.
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    // Alpha has factors of its own so that an opaque target stays opaque: a source alpha of 0.5
    // over 1 gives 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    const std::vector<DrawItem>& items = list_.Items();
    for (size_t i = pass.begin; i < pass.end; ++i) {
        const DrawItem& it = items[i];
        // Backdrop skips the items outside the backdrop and OverBackdrop skips those in it, so the
        // two together draw each item of the pass once.
        if (part != PassPart::All && list_.InBackdrop(i) == over) continue;
        switch (it.kind) {
            case DrawItem::Kind::Mesh:
                DrawMesh(it, pass);
                break;
            case DrawItem::Kind::Sprite:
                DrawSprite(it, pass.viewProj);
                break;
            case DrawItem::Kind::Particles:
                DrawParticles(it, pass.viewProj, pass.view);
                break;
        }
    }
    // Sprites, particles and glass switch depth writes off; the clear of a following pass needs
    // them on.
    glDepthMask(GL_TRUE);
}

// Draws one mesh with the program its material names: "glass", "liquid", and lit for whatever else
// the name says. A mesh without geometry is skipped.
void Renderer::DrawMesh(const DrawItem& it, const CameraPass& pass) {
    const glm::mat4& model = it.world;
    const glm::mat4& viewProj = pass.viewProj;
    GpuMesh* g = MeshFor(*it.mesh);
    if (!g) return;
    const Material& m = *it.material;
    const std::string& shader = m.shader();
    // The inverse transpose keeps normals at right angles to the surface when the object is scaled
    // unevenly.
    glm::mat3 normalMat = glm::transpose(glm::inverse(glm::mat3(model)));
    Program& p = shader == "glass" ? glass_ : shader == "liquid" ? liquid_ : lit_;
    glUseProgram(p.id);
    // The three programs share one vertex shader, so these uniforms are set in the same way for
    // each of them.
    glUniformMatrix4fv(p.U("u_model"), 1, GL_FALSE, glm::value_ptr(model));
    glUniformMatrix4fv(p.U("u_viewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniformMatrix3fv(p.U("u_normalMat"), 1, GL_FALSE, glm::value_ptr(normalMat));
    glUniform3fv(p.U("u_camPos"), 1, glm::value_ptr(pass.position));
    glUniform3fv(p.U("u_lightDir"), 1, glm::value_ptr(kLightDir));
    if (shader == "liquid") {
        // Fill units to world heights: local y = bottom + fill * scale on the tube's axis.
        const Mesh& mesh = *it.renderer->mesh;
        // Without the material's own values the range comes from the mesh bounds, with a fill of
        // 1.25 reaching 86 % of the height. A mesh from -1.25 to 1.25 has a scale of 2.5 * 0.86 /
        // 1.25 = 1.72, so a fill of 0.5 lies at local y -1.25 + 0.86 = -0.39.
        float bottom = m.HasProperty("_LiquidBottom") ? m.GetFloat("_LiquidBottom") : mesh.boundsMin.y;
        float scale = m.HasProperty("_LiquidScale") ? m.GetFloat("_LiquidScale")
                                                    : (mesh.boundsMax.y - mesh.boundsMin.y) * 0.86f / 1.25f;
        auto worldY = [&](float fill) { return (model * glm::vec4(0.f, bottom + fill * scale, 0.f, 1.f)).y; };
        // The length in the world of one local unit along the tube; the lower bound applied below
        // keeps it above zero for an object scaled flat.
        float unit = glm::length(glm::vec3(model[1]));
        glUniform1f(p.U("u_fillY"), worldY(m.GetFloat("_FillAmount")));
        glUniform3f(p.U("u_bandY"), worldY(m.GetFloat("_ColorFill1")), worldY(m.GetFloat("_ColorFill2")),
                    worldY(m.GetFloat("_ColorFill3")));
        glUniform1f(p.U("u_bottomY"), worldY(0.f));
        glUniform1f(p.U("u_unit"), std::max(unit, 1e-4f));
        // A material that has slot 1 but not slot 0 is drawn as surface only, just as if
        // _SurfaceOnly were set; the loop below then lends slot 1's texture to slot 0.
        bool fake = !m.GetTexture("_ColorTexture0") && m.GetTexture("_ColorTexture1");
        glUniform1f(p.U("u_surfaceOnly"), (m.GetFloat("_SurfaceOnly") > 0.5f || fake) ? 1.f : 0.f);
        glUniform1f(p.U("u_symbols"), symbols_ ? 1.f : 0.f);
        // A slot without a texture shows the one below it (the second layer sets only slot 0).
        TexturePtr last;
        static const char* const kSlot[5] = {"_ColorTexture0", "_ColorTexture1", "_ColorTexture2",
                                             "_ColorTexture3", "_ColorTexture4"};
        // The last texture found carries on to the following units: with slots 0 and 2 set, the
        // five units get 0, 0, 2, 2, 2. With none set they all get the white pixel. The unit is
        // activated before TextureFor runs, so an upload disturbs just the unit that is about to
        // be bound anyway.
        for (int i = 0; i < 5; ++i) {
            TexturePtr t = m.GetTexture(kSlot[i]);
            if (!t && i == 0) t = m.GetTexture("_ColorTexture1");
            if (t) last = t;
            glActiveTexture(GLenum(GL_TEXTURE0 + i));
            glBindTexture(GL_TEXTURE_2D, TextureFor(last));
        }
        // The other draws bind their textures without choosing a unit and rely on this one being
        // active.
        glActiveTexture(GL_TEXTURE0);
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
    } else {
        glUniform4fv(p.U("u_color"), 1, glm::value_ptr(m.color));
        // A material that does not set _Gloss gets 0.3.
        glUniform1f(p.U("u_gloss"), m.HasProperty("_Gloss") ? m.GetFloat("_Gloss") : 0.3f);
        if (shader != "glass") glUniform1f(p.U("u_emission"), m.GetFloat("_Emission"));
        if (Blends(it))
            glEnable(GL_BLEND);
        else
            glDisable(GL_BLEND);
        // Glass is tested against depth but doesn't write it, so what is drawn later behind the
        // glass still shows through.
        glDepthMask(shader == "glass" ? GL_FALSE : GL_TRUE);
    }
    glBindVertexArray(g->vao);
    glDrawElements(GL_TRIANGLES, g->count, GL_UNSIGNED_INT, nullptr);
    vertices_ += g->vertices;
    glBindVertexArray(0);
}

// Nine floats per vertex: position, uv, colour. DrawQuads has this layout built into its sizes and
// attribute offsets, so the two must change together.
void Renderer::PushVertex(std::vector<float>& v, glm::vec3 p, glm::vec2 uv, glm::vec4 c) {
    v.insert(v.end(), {p.x, p.y, p.z, uv.x, uv.y, c.r, c.g, c.b, c.a});
}

// Draws whole quads, four vertices each in order round the edge, with the program, texture and
// blend state the caller has set. An empty list draws nothing, so callers needn't check.
void Renderer::DrawQuads(const std::vector<float>& verts) {
    // Four vertices of nine floats make 36 floats, or 144 bytes, per quad. The 36 used as stride
    // below is a different figure: nine floats in bytes.
    constexpr size_t kQuadFloats = 36, kQuadBytes = kQuadFloats * sizeof(float);
    const size_t quads = verts.size() / kQuadFloats;
    if (quads == 0) return;
    glBindVertexArray(quadVao_);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
    if (quadCursor_ + quads > quadCapacity_) {
        // Grown (rarely): new storage for both buffers; this frame's earlier quads were already
        // drawn from the old one, so the cursor starts over.
        quadCapacity_ = std::max({quads, quadCapacity_ * 2, size_t(1024)});
        quadCursor_ = 0;
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(quadCapacity_ * kQuadBytes), nullptr, GL_STREAM_DRAW);
        std::vector<uint32_t> idx;
        idx.reserve(quadCapacity_ * 6);
        // Quad q is the triangles 0-1-2 and 0-2-3 of its four vertices, which start at q * 4. The
        // pattern is the same for whatever the quads hold, so the indices are written just when
        // the buffer grows.
        for (uint32_t q = 0; q < quadCapacity_; ++q)
            idx.insert(idx.end(), {q * 4, q * 4 + 1, q * 4 + 2, q * 4, q * 4 + 2, q * 4 + 3});
        // The vertex array bound above remembers this binding and the attribute pointers, so
        // batches that fit need neither again.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIbo_);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(idx.size() * 4), idx.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glEnableVertexAttribArray(1);
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 36, reinterpret_cast<void*>(0));
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 36, reinterpret_cast<void*>(12));
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, 36, reinterpret_cast<void*>(20));
    }
    // Each batch goes after the frame's earlier ones in the same buffer: no new storage per draw,
    // and nothing the driver still has to read is overwritten.
    glBufferSubData(GL_ARRAY_BUFFER, GLintptr(quadCursor_ * kQuadBytes), GLsizeiptr(quads * kQuadBytes),
                    verts.data());
    // The offset is in bytes. With the cursor at 10 the draw starts at index 60, byte 240, and the
    // first index there is 40, the first vertex of quad 10.
    glDrawElements(GL_TRIANGLES, GLsizei(quads * 6), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(quadCursor_ * 6 * sizeof(uint32_t)));
    quadCursor_ += quads;
    vertices_ += long(quads * 4);
}

// Draws a sprite as a quad centred on its object's origin, in the object's own plane. The v
// coordinate is 1 at the lower edge because image rows run from the top.
void Renderer::DrawSprite(const DrawItem& it, const glm::mat4& viewProj) {
    const GpuSprite& s = SpriteFor(it.sprite->name);
    const glm::vec2 half = it.halfSize;
    const glm::vec4 c = it.color;
    std::vector<float>& v = verts_;
    v.clear();
    PushVertex(v, {-half.x, -half.y, 0}, {0, 1}, c);
    PushVertex(v, {half.x, -half.y, 0}, {1, 1}, c);
    PushVertex(v, {half.x, half.y, 0}, {1, 0}, c);
    PushVertex(v, {-half.x, half.y, 0}, {0, 0}, c);
    glm::mat4 mvp = viewProj * it.world;
    glUseProgram(quad_.id);
    glUniformMatrix4fv(quad_.U("u_mvp"), 1, GL_FALSE, glm::value_ptr(mvp));
    // The quad program is shared with the UI, so mode and radial fill are set for each draw;
    // otherwise those of the last Quad would still apply.
    glUniform1i(quad_.U("u_mode"), 0);
    glUniform2f(quad_.U("u_radial"), 0.f, 1.f);
    glBindTexture(GL_TEXTURE_2D, s.id);
    glEnable(GL_BLEND);
    // Meshes hide sprites, but sprites don't hide one another by depth: their order in the list
    // decides.
    glDepthMask(GL_FALSE);
    DrawQuads(v);
}

// Builds one quad per particle, turned to face the camera, and draws them as one batch. Positions
// are taken as world positions: the item's own matrix is not applied.
void Renderer::DrawParticles(const DrawItem& it, const glm::mat4& viewProj, const glm::mat4& view) {
    const ParticleSystem& ps = *it.particles;
    glm::mat4 inv = glm::inverse(view);
    // The first two columns of the inverse view matrix are the camera's right and up directions in
    // the world.
    glm::vec3 right(inv[0]), up(inv[1]);
    glm::vec4 tint = it.material ? it.material->color : glm::vec4(1.f);
    std::vector<float>& v = verts_;
    v.clear();
    for (const Particle& p : ps.Particles()) {
        // Age as a share of the lifetime, from 0 to 1. A lifetime of zero counts as already over,
        // which makes the fade below 0.
        float life = p.lifetime > 0.f ? std::clamp(p.age / p.lifetime, 0.f, 1.f) : 1.f;
        // Opacity starts at 0.3, is full from 3.5 % of the life on, and falls over the last 35 %:
        // at 0.65 it is still 1, at 0.825 it is 0.5, at the end 0.
        float fade = std::min(1.f, (1.f - life) / 0.35f) * std::min(1.f, life / 0.05f + 0.3f);
        glm::vec4 c = p.color * tint;
        c.a *= fade;
        // Half the edge length, shrinking to 65 % by the end of the life: a size of 1 goes from
        // 0.5 to 0.325.
        float s = p.size * 0.5f * (1.f - 0.35f * life);
        glm::vec3 r = right * s, u = up * s;
        PushVertex(v, p.position - r - u, {0, 1}, c);
        PushVertex(v, p.position + r - u, {1, 1}, c);
        PushVertex(v, p.position + r + u, {1, 0}, c);
        PushVertex(v, p.position - r + u, {0, 0}, c);
    }
    glUseProgram(quad_.id);
    glUniformMatrix4fv(quad_.U("u_mvp"), 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform1i(quad_.U("u_mode"), 0);
    glUniform2f(quad_.U("u_radial"), 0.f, 1.f);
    static const std::string kParticleSprite = "particle";
    TexturePtr own = it.material ? it.material->GetTexture("_MainTex") : nullptr;
    // The material's own texture wins; otherwise the painted "particle" sprite is used.
    glBindTexture(GL_TEXTURE_2D, own ? TextureFor(own) : SpriteFor(kParticleSprite).id);
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    DrawQuads(v);
}

// ---- the UI pass -------------------------------------------------------------------------------

void Renderer::Quad(glm::vec2 p0, glm::vec2 p1, glm::vec2 uv0, glm::vec2 uv1, glm::vec4 c, GLuint tex,
                    int mode, float radius, glm::vec4 top, float radial) {
    // Draws one rectangle in UI pixels, p0 lower left and p1 upper right. uv0 belongs to the upper
    // left and uv1 to the lower right, because images are stored from the top row down while y
    // goes up here.
    std::vector<float>& v = verts_;
    v.clear();
    PushVertex(v, {p0.x, p0.y, 0}, {uv0.x, uv1.y}, c);
    PushVertex(v, {p1.x, p0.y, 0}, {uv1.x, uv1.y}, c);
    PushVertex(v, {p1.x, p1.y, 0}, {uv1.x, uv0.y}, c);
    PushVertex(v, {p0.x, p1.y, 0}, {uv0.x, uv0.y}, c);
    glUseProgram(quad_.id);
    glUniformMatrix4fv(quad_.U("u_mvp"), 1, GL_FALSE, glm::value_ptr(uiProj_));
    glUniform1i(quad_.U("u_mode"), mode);
    glUniform4f(quad_.U("u_rect"), p0.x, p0.y, p1.x, p1.y);
    // A corner can't be rounder than half the shorter side: a radius of 12 on a 100x16 rectangle
    // becomes 8.
    glUniform1f(quad_.U("u_radius"), std::min(radius, 0.5f * std::min(p1.x - p0.x, p1.y - p0.y)));
    glUniform4fv(quad_.U("u_colorTop"), 1, glm::value_ptr(top));
    // A negative value switches the radial fill off, while 0 is a real fill that is empty.
    glUniform2f(quad_.U("u_radial"), radial >= 0.f ? 1.f : 0.f, radial);
    glBindTexture(GL_TEXTURE_2D, tex);
    DrawQuads(v);
}

// Stretches a bordered sprite over a rectangle without distorting its corners. A sprite without a
// border is drawn as a plain quad.
void Renderer::NineSlice(const GpuSprite& s, glm::vec2 p0, glm::vec2 p1, glm::vec4 c, float scale) {
    if (s.border == glm::vec4(0.f)) {
        Quad(p0, p1, {0, 0}, {1, 1}, c, s.id, 0);
        return;
    }
    // Borders keep their pixel size (scaled with the UI), capped at half the rectangle.
    glm::vec2 size = p1 - p0;
    // A border pixel of the image measures half a UI unit at most. With borders of 40 all round
    // and scale 1 they would be 20 wide, but on a rectangle 30 high the factor drops from 0.5 to
    // 0.375, and the two borders of 15 meet in the middle. The lower bound of 1 avoids dividing by
    // a zero border.
    float k = std::min(
        {scale * 0.5f, size.x * 0.5f / std::max(1.f, s.border.x), size.y * 0.5f / std::max(1.f, s.border.y)});
    float xs[4] = {p0.x, p0.x + s.border.x * k, p1.x - s.border.z * k, p1.x};
    float ys[4] = {p0.y, p0.y + s.border.y * k, p1.y - s.border.w * k, p1.y};
    // The same grid lines in the image, as shares of its size.
    float us[4] = {0.f, s.border.x / float(s.w), 1.f - s.border.z / float(s.w), 1.f};
    float vs[4] = {1.f, 1.f - s.border.y / float(s.h), s.border.w / float(s.h), 0.f};  // rows from the top
    std::vector<float>& v = verts_;
    v.clear();
    // Neighbouring cells use the same grid lines, so no gap opens between them, and all nine go
    // out in one draw.
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            PushVertex(v, {xs[i], ys[j], 0}, {us[i], vs[j]}, c);
            PushVertex(v, {xs[i + 1], ys[j], 0}, {us[i + 1], vs[j]}, c);
            PushVertex(v, {xs[i + 1], ys[j + 1], 0}, {us[i + 1], vs[j + 1]}, c);
            PushVertex(v, {xs[i], ys[j + 1], 0}, {us[i], vs[j + 1]}, c);
        }
    glUseProgram(quad_.id);
    glUniformMatrix4fv(quad_.U("u_mvp"), 1, GL_FALSE, glm::value_ptr(uiProj_));
    glUniform1i(quad_.U("u_mode"), 0);
    glUniform2f(quad_.U("u_radial"), 0.f, 1.f);
    glBindTexture(GL_TEXTURE_2D, s.id);
    DrawQuads(v);
}

// Draws a text block centred vertically in its rectangle. The lines are measured first to settle
// the font size, then laid out again for their glyphs. Nothing is drawn while the font isn't
// ready.
void Renderer::DrawLabel(const UILook& l) {
    if (!l.text || l.text->empty() || !text_.Ready()) return;
    ScreenRect r = l.rect;
    float px = l.fontSize * l.scale;
    FontWeight weight = l.bold ? FontWeight::Bold : FontWeight::Regular;
    std::vector<std::string_view>& lines = lines_;
    lines.clear();
    std::string_view s = *l.text;
    // Splits at line breaks into views of the label's text, without copying it. There is at least
    // one line, and a break at the very end adds an empty one that counts towards the height.
    for (size_t start = 0;;) {
        size_t nl = s.find('\n', start);
        lines.push_back(s.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start));
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
    // Too wide for its rectangle: shrink to fit rather than spill.
    float widest = 0.f;
    // Without a glyph list Layout serves just to measure the width.
    for (auto line : lines) widest = std::max(widest, text_.Layout(line, px, weight, nullptr));
    float avail = r.Size().x;
    // One factor for the whole block, taken from its widest line: 250 wide in a room of 200 turns
    // size 40 into 32. The heights below must be worked out after this.
    if (widest > avail && widest > 0.f) px *= avail / widest;
    float lineH = px * 1.18f;
    // One line step for each line after the first, plus the height of a single line. The first
    // baseline then lies one ascent below the top of the centred block.
    float blockH = lineH * float(lines.size() - 1) + (text_.Ascent(px) - text_.Descent(px));
    float baseline = r.Center().y + blockH * 0.5f - text_.Ascent(px);
    std::vector<float>& v = verts_;
    // Outlines are gathered apart from the letters and drawn first, so the outline of one glyph
    // can't cover the face of its neighbour.
    std::vector<float>& outlineV = outline_;
    v.clear();
    outlineV.clear();
    // 7 % of the font size, 2.8 pixels at size 40, but at least one pixel.
    float ow = std::max(1.f, px * 0.07f);
    // Eight shifted copies make the outline; 0.7 on both axes gives the diagonal ones about the
    // same distance as the straight ones.
    const glm::vec2 offs[8] = {{1, 0},       {-1, 0},       {0, 1},        {0, -1},
                               {0.7f, 0.7f}, {-0.7f, 0.7f}, {0.7f, -0.7f}, {-0.7f, -0.7f}};
    for (auto line : lines) {
        std::vector<GlyphQuad>& g = glyphs_;
        g.clear();
        float w = text_.Layout(line, px, weight, &g);
        float x0 = l.align == TextAlign::Left    ? r.min.x
                   : l.align == TextAlign::Right ? r.max.x - w
                                                 : r.Center().x - w * 0.5f;
        // Lines start on whole pixels. The baseline itself is kept unrounded, so rounding errors
        // don't add up from line to line.
        x0 = std::round(x0);
        float y0 = std::round(baseline);
        for (const GlyphQuad& q : g) {
            // Here uv0 goes with the lower left corner, unlike in Quad: the glyph's corners and
            // texture coordinates are paired as Layout gives them.
            auto emit = [&](std::vector<float>& out, glm::vec2 o, glm::vec4 c) {
                glm::vec2 a = q.p0 + glm::vec2(x0, y0) + o, b = q.p1 + glm::vec2(x0, y0) + o;
                PushVertex(out, {a.x, a.y, 0}, {q.uv0.x, q.uv0.y}, c);
                PushVertex(out, {b.x, a.y, 0}, {q.uv1.x, q.uv0.y}, c);
                PushVertex(out, {b.x, b.y, 0}, {q.uv1.x, q.uv1.y}, c);
                PushVertex(out, {a.x, b.y, 0}, {q.uv0.x, q.uv1.y}, c);
            };
            if (l.outline.a > 0.f)
                for (glm::vec2 o : offs) emit(outlineV, o * ow, l.outline);
            emit(v, {0.f, 0.f}, l.color);
        }
        // The y axis points up, so the next line lies lower.
        baseline -= lineH;
    }
    glUseProgram(quad_.id);
    glUniformMatrix4fv(quad_.U("u_mvp"), 1, GL_FALSE, glm::value_ptr(uiProj_));
    glUniform1i(quad_.U("u_mode"), 2);
    glUniform2f(quad_.U("u_radial"), 0.f, 1.f);
    glBindTexture(GL_TEXTURE_2D, text_.Texture());
    DrawQuads(outlineV);
    DrawQuads(v);
}

// Draws UI elements and overlay cameras in the list's order, so that a camera's picture lies
// between the elements before and after it. A step without an element stands for a camera pass.
void Renderer::DrawUI() {
    auto uiState = [] {
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    };
    uiState();
    bool overlaid = false;  // an overlay camera drew since the UI state was set
    for (const UiStep& step : list_.UiSteps()) {
        if (!step.element) {
            DrawCamera(list_.Passes()[step.pass]);
            overlaid = true;
            continue;
        }
        // DrawCamera turns depth testing and writing on. The UI state is set again when an element
        // follows, so several cameras in a row cost one reset.
        if (overlaid) uiState();
        overlaid = false;
        DrawElement(step.look);
    }
    // With a camera as the last step the function still ends in the UI state, the same as after an
    // element.
    if (overlaid) uiState();
}

// Turns one element's look into quads; the look's scale applies to radii, insets and borders,
// whose sizes are given unscaled.
void Renderer::DrawElement(const UILook& look) {
    const ScreenRect r = look.rect;
    const float k = look.scale;
    if (look.kind == UILook::Kind::Label) {
        DrawLabel(look);
    } else if (look.kind == UILook::Kind::Image) {
        const glm::vec4 c = look.color;
        const std::string& name = *look.sprite;
        glm::vec2 p0 = r.min, p1 = r.max;
        glm::vec2 uv0{0, 0}, uv1{1, 1};
        float radial = -1.f;
        float f = std::clamp(look.fillAmount, 0.f, 1.f);
        if (look.fillMethod == FillMethod::Horizontal) {
            // Rectangle and texture are cut by the same share, so the image is revealed and not
            // squeezed: 0.25 of a width of 200 draws 50 pixels with the left quarter of the image.
            p1.x = p0.x + (p1.x - p0.x) * f;
            uv1.x = f;
        } else if (look.fillMethod == FillMethod::Vertical) {
            // Fills from the bottom up. uv0.y is the top edge, so a fill of 0.25 shows v from 0.75
            // to 1, the lowest quarter of the image.
            p1.y = p0.y + (p1.y - p0.y) * f;
            uv0.y = 1.f - f;
        } else if (look.fillMethod == FillMethod::Radial) {
            radial = f;
        }
        if (name.empty()) {
            Quad(p0, p1, uv0, uv1, c, white_, 1, look.cornerRadius * k, look.gradientTop, radial);
        } else {
            const GpuSprite& s = SpriteFor(name);
            // The borders are kept for unfilled images; a sprite with a fill method is drawn as
            // one quad, and its borders stretch with it.
            if (look.fillMethod == FillMethod::None && s.border != glm::vec4(0.f))
                NineSlice(s, p0, p1, c, k);
            else
                Quad(p0, p1, uv0, uv1, c, s.id, 0, 0.f, glm::vec4(0.f), radial);
        }
    } else if (look.kind == UILook::Kind::Bar) {
        // Half the height as radius gives the bar round ends.
        float rad = r.Size().y * 0.5f;
        Quad(r.min, r.max, {0, 0}, {1, 1}, look.color, white_, 1, rad);
        float v = std::clamp(look.value, 0.f, 1.f);
        if (v > 0.f) {
            glm::vec2 inset(std::min(3.f * k, r.Size().y * 0.15f));
            glm::vec2 a = r.min + inset, b = r.max - inset;
            // The fill is at least as wide as it is high, so it keeps its round ends at small
            // values. A 200x20 bar at scale 1 has an inset of 3 and 194x14 inside: a value of 0.5
            // gives 97, and 0.01 gives 14 instead of 1.94. A value of 0 draws no fill.
            b.x = a.x + std::max((b.x - a.x) * v, b.y - a.y);
            // Lightens the fill colour towards white by 35 % at the top and keeps its alpha.
            glm::vec4 top(glm::mix(glm::vec3(look.fillColor), glm::vec3(1.f), 0.35f), look.fillColor.a);
            Quad(a, b, {0, 0}, {1, 1}, look.fillColor, white_, 1, (b.y - a.y) * 0.5f, top);
        }
    } else if (look.kind == UILook::Kind::Field) {
        Quad(r.min, r.max, {0, 0}, {1, 1}, look.color, white_, 1, 12.f * k);
    }
}

// ---- pixels ------------------------------------------------------------------------------------

bool Renderer::ReadPixels(std::vector<uint8_t>& rgba, int& w, int& h) const {
    // No target exists before the first Draw; the outputs are left untouched then.
    if (!fbo_) return false;
    w = w_;
    h = h_;
    std::vector<uint8_t> raw(size_t(w) * size_t(h) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    rgba.resize(raw.size());
    size_t row = size_t(w) * 4;
    // GL gives the bottom row first and the result starts with the top one: at a height of 960,
    // row 0 is taken from raw row 959.
    for (int y = 0; y < h; ++y) std::memcpy(&rgba[size_t(y) * row], &raw[size_t(h - 1 - y) * row], row);
    return true;
}

// The last frame as a new texture, or null before the first Draw.
TexturePtr Renderer::ReadTexture() const {
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    if (!ReadPixels(px, w, h)) return nullptr;
    auto t = std::make_shared<Texture>("screenshot", w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
            // Alpha is set to full, whatever blending left in the target, so the picture is
            // opaque.
            t->SetPixel(x, y, glm::vec4(p[0], p[1], p[2], 255) / 255.f);
        }
    return t;
}

}  // namespace engine::gl
