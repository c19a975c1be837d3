/*
 * Holds the GLSL text for seven passes: rigid meshes, skinned meshes, sky, ground shadows,
 * sprites, particles and the 2D overlay. None of the strings has a #version line, so one must be
 * put in front before they compile. The outputs of a vertex stage must match the inputs of its
 * fragment stage by name and type, so change both together. Meshes, shadows and sprites paste in
 * the same Light and Fog text and need its uniforms set for each program; sky, particles and
 * overlay go without fog. Both macros are undefined at the end, so only the finished strings leave
 * the header.
 */
#pragma once
// GLSL sources of the GL renderer. Textures hold premultiplied colour; every blended
// pass writes premultiplied colour (blend ONE, ONE_MINUS_SRC_ALPHA), so an alpha of 0
// adds light.
namespace engine::gl::shaders {

// Shared lighting and fog of the world passes.
#define TF_LIGHTING                                                                                \
  "uniform vec3 uCamPos;\n"                                                                        \
  "uniform vec3 uToSun;\n"                                                                         \
  "uniform vec3 uSunColor;\n"                                                                      \
  "uniform vec3 uAmbSky;\n"                                                                        \
  "uniform vec3 uAmbGround;\n"                                                                     \
  "uniform float uRim;\n"                                                                          \
  "uniform vec3 uFogColor;\n"                                                                      \
  "uniform vec3 uFog;\n" /* start, density, on */                                                  \
  "vec3 Light(vec3 base, vec3 n, vec3 world) {\n"                                                  \
  "  vec3 v = normalize(uCamPos - world);\n"                                                       \
  "  float ndl = dot(n, uToSun);\n"                                                                \
  "  float wrap = clamp(ndl * 0.5 + 0.5, 0.0, 1.0);\n"                                             \
  "  float diff = wrap * wrap;\n"                                                                  \
  "  vec3 amb = mix(uAmbGround, uAmbSky, n.y * 0.5 + 0.5);\n"                                      \
  "  vec3 h = normalize(uToSun + v);\n"                                                            \
  "  float specular = pow(max(dot(n, h), 0.0), 40.0) * 0.22 * step(0.0, ndl);\n"                   \
  "  float rim = pow(1.0 - max(dot(n, v), 0.0), 3.0) * uRim;\n"                                    \
  "  vec3 c = base * (amb + uSunColor * diff) + uSunColor * specular + rim * uAmbSky;\n" /* A soft \
                                                                                        shoulder   \
                                                                                        instead of \
                                                                                        clipping   \
                                                                                        keeps      \
                                                                                        bright     \
                                                                                        colours    \
                                                                                        from going \
                                                                                        white. */  \
  "  vec3 over = max(c - 0.9, 0.0);\n"                                                             \
  "  return min(c, 0.9) + over / (1.0 + over * 10.0);\n"                                           \
  "}\n"                                                                                            \
  "float Fog(vec3 world) {\n"                                                                      \
  "  float d = length(uCamPos - world);\n"                                                         \
  "  return uFog.z * (1.0 - exp(-uFog.y * max(d - uFog.x, 0.0)));\n"                               \
  "}\n"

// Vertex inputs and outputs of the lit mesh passes, rigid and skinned.
#define TF_MESH_VERTEX_IO                   \
  "layout(location = 0) in vec3 aPos;\n"    \
  "layout(location = 1) in vec3 aNormal;\n" \
  "layout(location = 2) in vec2 aUv;\n"     \
  "layout(location = 3) in vec4 aColor;\n"  \
  "uniform mat4 uViewProj;\n"               \
  "out vec3 vWorld;\n"                      \
  "out vec3 vNormal;\n"                     \
  "out vec2 vUv;\n"                         \
  "out vec4 vColor;\n"                      \
  "out vec4 vEmissive;\n"

// A mat4 input takes four attribute locations and a mat3 three, so iModel fills 4 to 7, iNormal 8
// to 10, and the colours start at 11. The vertex setup must use the same numbers. The normal
// matrix arrives ready made instead of being taken from iModel, and the fragment stage brings the
// normal back to unit length.
inline constexpr const char* kMeshVertex = TF_MESH_VERTEX_IO R"(
layout(location = 4) in mat4 iModel;
layout(location = 8) in mat3 iNormal;
layout(location = 11) in vec4 iColor;
layout(location = 12) in vec4 iEmissive;
void main() {
  vec4 w = iModel * vec4(aPos, 1.0);
  vWorld = w.xyz;
  vNormal = iNormal * aNormal;
  vUv = aUv;
  vColor = aColor * iColor;
  vEmissive = iEmissive;
  gl_Position = uViewProj * w;
}
)";

// Rigid skinning: each vertex follows the bone aBone.x names; aBone.y = 1 draws it unlit.
// Meshes without bone tags read (0, 0) and follow the first bone.
inline constexpr const char* kSkinnedVertex = TF_MESH_VERTEX_IO R"(
layout(location = 13) in vec2 aBone;
uniform mat4 uBones[16];
uniform vec4 uColor;
uniform vec4 uEmissive;
void main() {
  mat4 bone = uBones[int(aBone.x + 0.5)];
  vec4 w = bone * vec4(aPos, 1.0);
  vWorld = w.xyz;
  vNormal = mat3(bone) * aNormal;
  vUv = aUv;
  vColor = aColor * uColor;
  vEmissive = vec4(uEmissive.rgb, max(uEmissive.a, aBone.y));
  gl_Position = uViewProj * w;
}
)";

inline constexpr const char* kMeshFragment = "precision highp float;\n" TF_LIGHTING R"(
uniform sampler2D uTex;
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec4 vEmissive;
out vec4 outColor;
void main() {
  vec3 base = vColor.rgb * texture(uTex, vUv).rgb;
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  vec3 col = mix(Light(base, n, vWorld), base, vEmissive.a) + vEmissive.rgb;
  outColor = vec4(mix(col, uFogColor, Fog(vWorld)), 1.0);
}
)";

// Needs no vertex buffer: vertex ids 0, 1 and 2 give (-1, -1), (3, -1) and (-1, 3), one triangle
// that covers the whole screen. With z equal to w the depth is 1, the far plane, so against a
// depth buffer cleared to 1 the depth test must let equal values pass.
inline constexpr const char* kSkyVertex = R"(
out vec2 vNdc;
void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  vNdc = p;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Turns the pixel back into a point on the far plane; the divide by w must come before the camera
// position is subtracted to get the view direction. The powers below 1 make the colour leave the
// horizon quickly: at y = 0.1 the mix is already about 28% of the way to uTop. The sun is a tight
// spot plus a wide glow, together adding 0.62 of uSunColor at its centre.
inline constexpr const char* kSkyFragment = R"(
precision highp float;
uniform mat4 uInvViewProj;
uniform vec3 uCamPos;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
uniform vec3 uToSun;
uniform vec3 uSunColor;
in vec2 vNdc;
out vec4 outColor;
void main() {
  vec4 far = uInvViewProj * vec4(vNdc, 1.0, 1.0);
  vec3 dir = normalize(far.xyz / far.w - uCamPos);
  float y = dir.y;
  vec3 col = y > 0.0 ? mix(uHorizon, uTop, pow(y, 0.55)) : mix(uHorizon, uBottom, pow(-y, 0.45));
  float sun = max(dot(dir, uToSun), 0.0);
  col += uSunColor * (pow(sun, 180.0) * 0.5 + pow(sun, 8.0) * 0.12);
  outColor = vec4(col, 1.0);
}
)";

// Lays a flat quad in the world's xz plane at the height of the centre, with iCentreRadius.w as
// the scale. With radius 2, corner (1, -1) lands 2 along x and -2 along z from the centre. The
// corners must reach from -1 to 1, because the fragment stage fades the disc out at length 1.
inline constexpr const char* kShadowVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iCentreRadius;
layout(location = 2) in float iAlpha;
uniform mat4 uViewProj;
out vec2 vCorner;
out float vAlpha;
out vec3 vWorld;
void main() {
  vec3 w = iCentreRadius.xyz + vec3(aCorner.x, 0.0, aCorner.y) * iCentreRadius.w;
  vCorner = aCorner;
  vAlpha = iAlpha;
  vWorld = w;
  gl_Position = uViewProj * vec4(w, 1.0);
}
)";

// Full strength up to a quarter of the radius, half at 0.625 and nothing from 1 outwards, so the
// quad's corners stay invisible. Fog weakens the shadow instead of tinting it, so a distant one
// fades away rather than leaving a dark spot in the fog. The colour is scaled together with its
// alpha to stay premultiplied.
inline constexpr const char* kShadowFragment = "precision highp float;\n" TF_LIGHTING R"(
in vec2 vCorner;
in float vAlpha;
in vec3 vWorld;
out vec4 outColor;
void main() {
  float d = length(vCorner);
  float a = vAlpha * (1.0 - smoothstep(0.25, 1.0, d)) * (1.0 - Fog(vWorld));
  outColor = vec4(0.05, 0.04, 0.1, 1.0) * a;
}
)";

// Corners run from -0.5 to 0.5. iUv holds left, top, right, bottom, and y is turned round because
// v grows downwards: a corner at y = 0.5 takes iUv.y, the top row. iModel fills locations 1 to 4.
// The sprite's front looks along its local -z.
inline constexpr const char* kSpriteVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in mat4 iModel;
layout(location = 5) in vec4 iColor;
layout(location = 6) in vec4 iUv;
layout(location = 7) in float iLit;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
out vec3 vWorld;
out vec3 vNormal;
out float vLit;
void main() {
  vec4 w = iModel * vec4(aCorner, 0.0, 1.0);
  vUv = vec2(mix(iUv.x, iUv.z, aCorner.x + 0.5), mix(iUv.y, iUv.w, 0.5 - aCorner.y));
  vColor = iColor;
  vWorld = w.xyz;
  vNormal = normalize(mat3(iModel) * vec3(0.0, 0.0, -1.0));
  vLit = iLit;
  gl_Position = uViewProj * w;
}
)";

// The tint is premultiplied first, so its product with the texture is premultiplied as well. Light
// expects plain colour, so alpha is divided out and put back after: 0.2 at alpha 0.5 is lit as
// 0.4. Nearly clear pixels are discarded, which also keeps that division away from zero. The
// normal is turned towards the camera so both sides are lit alike, and the fog colour is scaled by
// alpha so that it doesn't fill the clear parts.
inline constexpr const char* kSpriteFragment = "precision highp float;\n" TF_LIGHTING R"(
uniform sampler2D uTex;
in vec2 vUv;
in vec4 vColor;
in vec3 vWorld;
in vec3 vNormal;
in float vLit;
out vec4 outColor;
void main() {
  vec4 c = texture(uTex, vUv) * vec4(vColor.rgb * vColor.a, vColor.a);
  if (c.a <= 0.002) discard;
  vec3 n = dot(vNormal, uCamPos - vWorld) > 0.0 ? vNormal : -vNormal;
  vec3 rgb = vLit > 0.5 && c.a > 0.0 ? Light(c.rgb / c.a, n, vWorld) * c.a : c.rgb;
  outColor = vec4(mix(rgb, uFogColor * c.a, Fog(vWorld)), c.a);
}
)";

// Positions arrive already in world space, so the quads must be built before upload. All corners
// of a particle need the same aLook: it is interpolated, and a mixed value would switch shape
// partway across the quad.
inline constexpr const char* kParticleVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aLook;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
out float vLook;
void main() {
  vUv = aUv;
  vColor = aColor;
  vLook = aLook;
  gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// The shape comes from arithmetic alone, without a texture. Look 0 is a soft round dot, 1 a square
// that fades only over its outer 18%, and 2 a glow slightly taller than wide, squared to fall off
// faster. At the middle of its top edge that glow is down to about 0.001, so no hard cut shows.
// Scaling all four channels keeps vColor premultiplied, and a colour with alpha 0 still adds
// light.
inline constexpr const char* kParticleFragment = R"(
precision highp float;
in vec2 vUv;
in vec4 vColor;
in float vLook;
out vec4 outColor;
void main() {
  vec2 p = vUv * 2.0 - 1.0;
  float a;
  if (vLook < 0.5) {
    float d = length(p);
    a = 1.0 - smoothstep(0.15, 1.0, d);
  } else if (vLook < 1.5) {
    vec2 e = abs(p);
    a = 1.0 - smoothstep(0.82, 1.0, max(e.x, e.y));
  } else {
    a = 1.0 - smoothstep(0.1, 1.0, length(vec2(p.x, p.y * 0.9)));
    a *= a;
  }
  outColor = vColor * a;
}
)";

// Maps pixels from the bottom-left corner to clip space without a flip: on a 540 by 960 screen,
// (270, 960) becomes (0, 1), the middle of the top edge. uScreen must be in the same pixels as the
// positions.
inline constexpr const char* kOverlayVertex = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec3 aText;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out vec3 vText;
void main() {
  vUv = aUv;
  vColor = aColor;
  vText = aText;
  gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Text reads only the texture's alpha, as a distance field. fwidth tells how much the field
// changes over one screen pixel, which keeps the edge about equally sharp at any text size;
// softness widens it further. With threshold 0.5 and w = 0.1, a field of 0.4 is clear, 0.5 half
// covered and 0.6 solid. A lower threshold makes the glyph fatter, which is how outlines are
// drawn.
inline constexpr const char* kOverlayFragment = R"(
precision highp float;
uniform sampler2D uTex;
in vec2 vUv;
in vec4 vColor;
in vec3 vText;  // mode, edge threshold, softness
out vec4 outColor;
void main() {
  if (vText.x < 0.5) {
    outColor = texture(uTex, vUv) * vColor;
  } else {
    float d = texture(uTex, vUv).a;
    float w = fwidth(d) * 0.7 + vText.z;
    outColor = vColor * smoothstep(vText.y - w, vText.y + w, d);
  }
}
)";

#undef TF_LIGHTING
#undef TF_MESH_VERTEX_IO

}  // namespace engine::gl::shaders
