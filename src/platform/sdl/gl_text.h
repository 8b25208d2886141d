#pragma once
// Text for labels: DejaVu Sans (regular and bold) baked once with stb_truetype into one atlas.
#include <future>
#include <string_view>
#include <vector>

#include <epoxy/gl.h>
#include <glm/glm.hpp>

namespace engine::gl {

struct GlyphQuad {
    glm::vec2 p0, p1;    // pixels, y up
    glm::vec2 uv0, uv1;  // atlas
};

enum class FontWeight { Regular, Bold };

class TextAtlas {
  public:
    // False when the font files are missing (labels then draw nothing; the log says which file).
    bool Load();
    // Starts baking the atlas on a worker thread (or at once where there are no threads); Ready()
    // waits for it and uploads it, on the GL thread, the first time a label needs it.
    void BeginLoad();
    bool Ready();
    bool Loaded() const { return texture_ != 0; }
    GLuint Texture() const { return texture_; }
    // Lays out one line with its baseline at y = 0, starting at x = 0, at `px` pixels per em.
    float Layout(std::string_view utf8, float px, FontWeight w, std::vector<GlyphQuad>* out) const;
    // Ascent and descent (negative) of the font at `px`.
    float Ascent(float px) const { return ascent_ * px; }
    float Descent(float px) const { return descent_ * px; }
    ~TextAtlas();

  private:
    static constexpr int kSize = 2048;
    static constexpr float kBakePx = 52.f;
    struct Face;
    struct Baked {
        bool ok = false;
        std::vector<unsigned char> pixels, packed[2];
        float ascent = 0.8f, descent = -0.2f;
    };
    static Baked Bake();
    bool Upload(Baked b);
    std::future<Baked> baking_;
    bool failed_ = false;
    std::vector<unsigned char> packed_[2];  // stbtt_packedchar arrays, as bytes
    GLuint texture_ = 0;
    float ascent_ = 0.8f, descent_ = -0.2f;
};

}  // namespace engine::gl
