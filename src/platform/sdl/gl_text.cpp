/*
 * Bakes two font weights into one single-channel atlas on the CPU and turns UTF-8 strings into
 * textured quads. Baking makes no GL calls, so it can run on a worker thread, while uploading
 * needs the GL context. BeginLoad may start the bake early; Ready collects it, or bakes on the
 * spot, and uploads it. Layout reads the glyph tables Upload stored and returns zero width until
 * then.
 */
#include "platform/sdl/gl_text.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <system_error>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb_truetype.h>

#include "platform/log.h"

namespace engine::gl {
namespace {

constexpr int kFirst = 32, kCount = 224;  // Latin-1: ASCII and the Western accents
const char* kFontFiles[2] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                             "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"};

std::vector<unsigned char> ReadAll(const char* path) {
    std::ifstream f(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// Next code point of a UTF-8 string; malformed bytes read as '?'.
uint32_t NextCodePoint(std::string_view s, size_t& i) {
    unsigned char c = static_cast<unsigned char>(s[i++]);
    if (c < 0x80) return c;
    // The lead byte's high bits give the number of continuation bytes; a stray continuation byte
    // fits no pattern and gives -1.
    int extra = (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
    if (extra < 0) return '?';
    // Keeps the lead byte's payload bits. For C3 A9, extra is 1, the mask 0x1F and cp 3; the loop
    // then makes 3 << 6 | 0x29 = 0xE9.
    uint32_t cp = c & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        // The offending byte is not consumed, so the next call starts on it.
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return '?';
        cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    return cp;
}

}  // namespace

TextAtlas::Baked TextAtlas::Bake() {
    Baked b;
    b.pixels.assign(size_t(kSize) * kSize, 0);
    stbtt_pack_context pc;
    // Early returns leave ok false, which makes Upload refuse the result.
    if (!stbtt_PackBegin(&pc, b.pixels.data(), kSize, kSize, 0, 1, nullptr)) return b;
    stbtt_PackSetOversampling(&pc, 2, 1);
    for (int w = 0; w < 2; ++w) {
        std::vector<unsigned char> ttf = ReadAll(kFontFiles[w]);
        if (ttf.empty()) {
            Log::Error(std::string("font ") + kFontFiles[w] + " is missing; install fonts-dejavu-core");
            stbtt_PackEnd(&pc);
            return b;
        }
        b.packed[w].resize(sizeof(stbtt_packedchar) * kCount);
        auto* chars = reinterpret_cast<stbtt_packedchar*>(b.packed[w].data());
        stbtt_PackFontRange(&pc, ttf.data(), 0, kBakePx, kFirst, kCount, chars);
        if (w == 0) {
            stbtt_fontinfo info;
            stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0));
            int a, d, g;
            stbtt_GetFontVMetrics(&info, &a, &d, &g);
            // At this scale ascent minus descent is 1, so the stored values only need multiplying
            // by a pixel size.
            float k = stbtt_ScaleForPixelHeight(&info, 1.f);
            b.ascent = float(a) * k;
            b.descent = float(d) * k;
        }
    }
    stbtt_PackEnd(&pc);
    b.ok = true;
    return b;
}

bool TextAtlas::Upload(Baked b) {
    if (!b.ok) return false;
    packed_[0] = std::move(b.packed[0]);
    packed_[1] = std::move(b.packed[1]);
    ascent_ = b.ascent;
    descent_ = b.descent;
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kSize, kSize, 0, GL_RED, GL_UNSIGNED_BYTE, b.pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Back to GL's default, which other texture uploads may rely on.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    return true;
}

bool TextAtlas::Load() {
    return Upload(Bake());
}

void TextAtlas::BeginLoad() {
    try {
        baking_ = std::async(std::launch::async, &TextAtlas::Bake);
    } catch (const std::system_error&) {
        baking_ = {};  // no threads here: Ready() bakes it
    }
}

bool TextAtlas::Ready() {
    if (texture_) return true;
    if (failed_) return false;
    // get() blocks until the worker is done and leaves the future invalid.
    Baked b = baking_.valid() ? baking_.get() : Bake();
    if (!Upload(std::move(b))) {
        failed_ = true;  // once: the log says why
        Log::Warning("labels will draw without text: the font could not be loaded");
        return false;
    }
    return true;
}

TextAtlas::~TextAtlas() {
    // Needs the GL context current. The baking_ future goes after this body and waits for a bake
    // still running.
    if (texture_) glDeleteTextures(1, &texture_);
}

float TextAtlas::Layout(std::string_view s, float px, FontWeight w, std::vector<GlyphQuad>* out) const {
    int wi = w == FontWeight::Bold ? 1 : 0;
    if (packed_[wi].empty()) return 0.f;
    const auto* chars = reinterpret_cast<const stbtt_packedchar*>(packed_[wi].data());
    // Glyphs are baked at 52 pixels, so a 26 pixel label scales quads and advances by 0.5.
    float k = px / kBakePx;
    float x = 0.f, y = 0.f;
    for (size_t i = 0; i < s.size();) {
        uint32_t cp = NextCodePoint(s, i);
        // The table holds code points 32 to 255, so others must be replaced before indexing it.
        if (cp < uint32_t(kFirst) || cp >= uint32_t(kFirst + kCount)) cp = '?';
        stbtt_aligned_quad q;
        float qx = 0.f, qy = 0.f;
        stbtt_GetPackedQuad(chars, kSize, kSize, int(cp) - kFirst, &qx, &qy, &q, 0);
        // The packed quads have y growing downwards: negated, y1 becomes the bottom edge and keeps
        // t1. With a null out only the width is measured.
        if (out)
            out->push_back(
                {{x + q.x0 * k, y - q.y1 * k}, {x + q.x1 * k, y - q.y0 * k}, {q.s0, q.t1}, {q.s1, q.t0}});
        x += qx * k;
    }
    return x;
}

}  // namespace engine::gl
