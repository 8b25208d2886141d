/*
 * Holds the GLSL text for four programs as compile-time string constants, built from two vertex
 * stages and several fragment stages. Mesh shading happens in world space: the vertex stage hands
 * over world position and normal, and each fragment stage derives the light, view and facing terms
 * from them. Facing decides much of the result: lit turns back-facing normals around, glass thins
 * out its far side, and liquid paints its far wall as the top surface. The quad program instead
 * picks its colour rule per draw through u_mode. Apart from the plain copy mode, colours leave
 * with straight alpha, not multiplied into rgb.
 */
#pragma once
// GLSL ES 3.00 sources of the renderer's programs.
//
// mesh.vert feeds lit, glass and liquid; quad.vert feeds sprites, UI, text and particles.

namespace engine::gl {

inline constexpr const char* kMeshVert = R"(#version 300 es
layout(location = 0) in vec3 a_pos;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
uniform mat4 u_model;
uniform mat4 u_viewProj;
uniform mat3 u_normalMat;
out vec3 v_world;
out vec3 v_normal;
out vec2 v_uv;
out vec3 v_local;
void main() {
    vec4 w = u_model * vec4(a_pos, 1.0);
    v_world = w.xyz;
    v_normal = normalize(u_normalMat * a_normal);
    v_uv = a_uv;
    v_local = a_pos;
    gl_Position = u_viewProj * w;
}
)";

// Soft key light from the upper left, a sky/ground hemisphere fill and a rim: the bright, toy-like
// look of a casual game rather than hard shading.
inline constexpr const char* kLitFrag = R"(#version 300 es
precision highp float;
in vec3 v_world;
in vec3 v_normal;
in vec2 v_uv;
in vec3 v_local;
uniform vec4 u_color;
uniform vec3 u_camPos;
uniform vec3 u_lightDir;
uniform float u_gloss;
uniform float u_emission;
out vec4 o_color;
void main() {
    vec3 N = normalize(v_normal);
    vec3 V = normalize(u_camPos - v_world);
    if (dot(N, V) < 0.0) N = -N;
    vec3 L = normalize(-u_lightDir);
    float wrap = max(dot(N, L) * 0.6 + 0.4, 0.0);
    vec3 hemi = mix(vec3(0.72, 0.68, 0.8), vec3(1.05, 1.02, 1.0), N.y * 0.5 + 0.5);
    vec3 c = u_color.rgb * (hemi * 0.55 + wrap * 0.6);
    float spec = pow(max(dot(N, normalize(L + V)), 0.0), 48.0) * u_gloss;
    float rim = pow(1.0 - max(dot(N, V), 0.0), 3.0) * 0.22;
    c += vec3(spec * 0.6 + rim);
    c = mix(c, u_color.rgb, u_emission);
    o_color = vec4(c, u_color.a);
}
)";

// Opacity is built from the facing side and the viewing angle, so the wall is clear in the middle
// and dense at the silhouette. With u_color.a at 0.4 and no stripe or highlight, a front wall seen
// head-on gets 0.4 * 0.55 = 0.22, and at grazing angle, where fres reaches 1, 0.82; the back wall
// goes from 0.12 to 0.37. The cap of 0.92 keeps what lies behind faintly visible even under a
// highlight. The front test must come before the normal is flipped, since afterwards both sides
// would pass. Stripes are placed in uv, so they follow the mesh's mapping.
inline constexpr const char* kGlassFrag = R"(#version 300 es
precision highp float;
in vec3 v_world;
in vec3 v_normal;
in vec2 v_uv;
in vec3 v_local;
uniform vec4 u_color;
uniform vec3 u_camPos;
uniform vec3 u_lightDir;
uniform float u_gloss;
out vec4 o_color;
void main() {
    vec3 N = normalize(v_normal);
    vec3 V = normalize(u_camPos - v_world);
    bool front = dot(N, V) >= 0.0;
    if (!front) N = -N;
    float ndv = max(dot(N, V), 0.0);
    float fres = pow(1.0 - ndv, 2.2);
    vec3 L = normalize(-u_lightDir);
    float spec = pow(max(dot(N, normalize(L + V)), 0.0), 90.0) * u_gloss;
    // Two vertical window reflections on the front, like a photographed test tube.
    float stripe = 0.0;
    if (front) {
        stripe = smoothstep(0.045, 0.0, abs(v_uv.x - 0.41)) * 0.75 + smoothstep(0.02, 0.0, abs(v_uv.x - 0.61)) * 0.35;
        stripe *= smoothstep(0.02, 0.12, v_uv.y) * smoothstep(1.0, 0.85, v_uv.y);
    }
    float a = u_color.a * (front ? 0.55 : 0.3) + fres * (front ? 0.6 : 0.25) + stripe + spec;
    vec3 c = mix(u_color.rgb, vec3(1.0), clamp(0.35 + fres * 0.5 + stripe + spec, 0.0, 1.0));
    o_color = vec4(c, clamp(a, 0.0, 0.92));
}
)";

// The tube liquid. Heights are world y: the surface stays level when the tube tilts. Bands come
// from the slot textures (centre of the upper half is the colour, the lower half a symbol mask).
inline constexpr const char* kLiquidFrag = R"(#version 300 es
precision highp float;
in vec3 v_world;
in vec3 v_normal;
in vec2 v_uv;
in vec3 v_local;
uniform sampler2D u_tex0;
uniform sampler2D u_tex1;
uniform sampler2D u_tex2;
uniform sampler2D u_tex3;
uniform sampler2D u_tex4;
uniform vec3 u_camPos;
uniform vec3 u_lightDir;
uniform float u_fillY;     // world height of the surface
uniform vec3 u_bandY;      // world heights where slots 1, 2, 3 begin
uniform float u_bottomY;   // world height of the liquid's bottom
uniform float u_unit;      // world length of one local unit along the tube
uniform float u_surfaceOnly;
uniform float u_symbols;
out vec4 o_color;

vec4 Slot(int i) {
    if (i == 0) return texture(u_tex1, vec2(0.5, 0.25));
    if (i == 1) return texture(u_tex2, vec2(0.5, 0.25));
    if (i == 2) return texture(u_tex3, vec2(0.5, 0.25));
    return texture(u_tex4, vec2(0.5, 0.25));
}
float SymbolMask(int i, vec2 p) {
    vec2 uv = vec2(p.x, 0.5 + (1.0 - p.y) * 0.5);
    if (i == 0) return texture(u_tex1, uv).a;
    if (i == 1) return texture(u_tex2, uv).a;
    if (i == 2) return texture(u_tex3, uv).a;
    return texture(u_tex4, uv).a;
}
int BandAt(float y) {
    return y < u_bandY.x ? 0 : (y < u_bandY.y ? 1 : (y < u_bandY.z ? 2 : 3));
}
void main() {
    float y = v_world.y;
    if (y > u_fillY) discard;
    vec3 N = normalize(v_normal);
    vec3 V = normalize(u_camPos - v_world);
    bool back = dot(N, V) < 0.0;
    float toSurface = (u_fillY - y) / u_unit;
    if (u_surfaceOnly > 0.5 && !back && toSurface > 0.06) discard;
    int top = BandAt(u_fillY - 0.001);
    vec3 topColor = Slot(top).rgb;
    if (back) {
        // The inside of the far wall, seen through the cut: it reads as the liquid's top surface.
        o_color = vec4(mix(topColor, vec3(1.0), 0.3), 1.0);
        return;
    }
    int band = BandAt(y);
    vec3 base = y < u_bottomY + 0.001 ? texture(u_tex0, vec2(0.5, 0.25)).rgb : Slot(band).rgb;
    vec3 L = normalize(-u_lightDir);
    float ndv = max(dot(N, V), 0.0);
    float wrap = max(dot(N, L) * 0.5 + 0.5, 0.0);
    vec3 c = base * (0.72 + 0.38 * wrap);
    c = mix(c, base * 0.7, pow(1.0 - ndv, 2.0) * 0.6);      // darker at the silhouette: volume
    c += vec3(pow(max(dot(N, normalize(L + V)), 0.0), 30.0) * 0.25);
    if (u_symbols > 0.5) {
        float lo = band == 0 ? u_bottomY : (band == 1 ? u_bandY.x : (band == 2 ? u_bandY.y : u_bandY.z));
        float hi = band == 0 ? u_bandY.x : (band == 1 ? u_bandY.y : (band == 2 ? u_bandY.z : u_fillY + 0.5 * u_unit));
        hi = min(hi, u_fillY);
        float bandH = (hi - lo) / u_unit;
        float r = length(v_local.xz);
        float arc = (v_uv.x - 0.5) * 6.2831853 * r;
        float s = min(bandH, 0.42) * 0.8;
        vec2 p = vec2(arc / s + 0.5, ((y - lo) / u_unit - bandH * 0.5) / s + 0.5);
        if (bandH > 0.12 && p.x > 0.0 && p.x < 1.0 && p.y > 0.0 && p.y < 1.0) {
            float lum = dot(base, vec3(0.299, 0.587, 0.114));
            vec3 ink = lum > 0.55 ? vec3(0.16, 0.1, 0.26) : vec3(1.0);
            c = mix(c, ink, SymbolMask(band, p) * 0.85);
        }
    }
    // A thin darker seam between layers and a lighter line at the surface.
    float seam = min(min(abs(y - u_bandY.x), abs(y - u_bandY.y)), abs(y - u_bandY.z)) / u_unit;
    if (u_fillY - y > 0.03 * u_unit) c *= mix(0.86, 1.0, smoothstep(0.0, 0.018, seam));
    c = mix(c, mix(topColor, vec3(1.0), 0.55), smoothstep(0.06, 0.0, toSurface));
    o_color = vec4(c, 1.0);
}
)";

// v_pos is the position before u_mvp, so in mode 1 u_rect and u_radius must use the same pixel
// units as a_pos. There the fragment stage measures a signed distance d to the rounded edge and
// fades alpha across one pixel. For a rectangle from 0,0 to 100,40 with radius 10, the point 50,40
// gives q = (-40, 10) and d = 0, hence half alpha; the corner 100,40 gives d of about 4.1 and is
// discarded. The radial cut needs uv centred on 0.5: it starts at low v and sweeps through low u,
// so an amount of 0.25 keeps that quarter.
inline constexpr const char* kQuadVert = R"(#version 300 es
layout(location = 0) in vec3 a_pos;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform mat4 u_mvp;
out vec2 v_uv;
out vec4 v_color;
out vec2 v_pos;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    v_pos = a_pos.xy;
    gl_Position = u_mvp * vec4(a_pos, 1.0);
}
)";

// u_mode: 0 textured (sprites, particles), 1 rounded rectangle with gradient, 2 text (alpha in red),
// 3 the texel as it is (the frame shown on the screen).
// u_fill: radial fill (x = on, y = amount).
inline constexpr const char* kQuadFrag = R"(#version 300 es
precision highp float;
in vec2 v_uv;
in vec4 v_color;
in vec2 v_pos;
uniform sampler2D u_tex;
uniform int u_mode;
uniform vec4 u_rect;       // min xy, max xy in pixels (mode 1)
uniform float u_radius;
uniform vec4 u_colorTop;   // gradient top (mode 1), alpha 0 = none
uniform vec2 u_radial;
out vec4 o_color;
void main() {
    if (u_mode == 3) {
        o_color = texture(u_tex, v_uv);
        return;
    }
    vec4 c;
    if (u_mode == 1) {
        vec2 half_ = (u_rect.zw - u_rect.xy) * 0.5;
        vec2 q = abs(v_pos - (u_rect.xy + half_)) - half_ + vec2(u_radius);
        float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - u_radius;
        float t = clamp((v_pos.y - u_rect.y) / max(1.0, u_rect.w - u_rect.y), 0.0, 1.0);
        c = u_colorTop.a > 0.0 ? mix(v_color, u_colorTop, t) : v_color;
        c.a *= clamp(0.5 - d, 0.0, 1.0);
    } else if (u_mode == 2) {
        c = vec4(v_color.rgb, v_color.a * texture(u_tex, v_uv).r);
    } else {
        c = texture(u_tex, v_uv) * v_color;
    }
    if (u_radial.x > 0.5) {
        vec2 d = v_uv - 0.5;
        float a = atan(d.x, d.y) / 6.2831853 + 0.5;
        if (a > u_radial.y) discard;
    }
    if (c.a <= 0.002) discard;
    o_color = c;
}
)";

}  // namespace engine::gl
