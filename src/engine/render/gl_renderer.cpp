/*
 * Draws the engine's frames with OpenGL. Create checks the current context and runs Init, which
 * makes the programs, buffers and vertex arrays that the later calls rely on. Uploads store
 * textures and meshes under their id minus one, and the draw passes look them up there. Render
 * turns the main camera's view into a draw list and plays it back pass by pass; Present then draws
 * the 2D overlay on top, and ReadPixels fetches the result. The passes share one GL state machine,
 * so some of them depend on what an earlier one set or switched off.
 */
#include "engine/render/gl_renderer.hpp"

#include <SDL.h>

#include <algorithm>
#include <cstddef>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/gl_objects.hpp"
#include "engine/render/gl_shaders.hpp"
#include "engine/render/render_target.hpp"

namespace engine {
namespace {

// The skinned vertex shader holds this many bone matrices.
static_assert(kMaxMeshBones == 16);
// Matrices go to GL as a plain run of 16 floats each. Padding would shift every bone after the
// first when DrawSkinned uploads several in one call.
static_assert(sizeof(Matrix4x4) == 16 * sizeof(float));

// The vertex array remembers the attribute layout and the index buffer, so a draw only has to bind
// vao. The bones buffer is made only for meshes that carry bone data.
struct GpuMesh {
  gl::VertexArray vao;
  gl::Buffer vertices, indices, bones;
  GLsizei indexCount = 0;
};

// Uniforms of the world passes, looked up once per program.
struct WorldUniforms {
  // GL silently ignores a write to location -1, so programs that lack some of these uniforms can
  // still share SetWorldUniforms.
  GLint viewProj = -1, camPos = -1, toSun = -1, sunColor = -1, ambSky = -1, ambGround = -1,
        rim = -1, fogColor = -1, fog = -1, tex = -1;
  void Find(const gl::Program& p) {
    viewProj = p.Uniform("uViewProj");
    camPos = p.Uniform("uCamPos");
    toSun = p.Uniform("uToSun");
    sunColor = p.Uniform("uSunColor");
    ambSky = p.Uniform("uAmbSky");
    ambGround = p.Uniform("uAmbGround");
    rim = p.Uniform("uRim");
    fogColor = p.Uniform("uFogColor");
    fog = p.Uniform("uFog");
    tex = p.Uniform("uTex");
  }
};

// Writes to the program in use. Alpha is dropped, and k may push a channel past 1: 0.6 at
// intensity 2 arrives as 1.2, since float uniforms are not clamped.
void Rgb(GLint location, Color c, float k = 1) {
  glUniform3f(location, c.r * k, c.g * k, c.b * k);
}

// A mesh's per-instance attributes (model, normal matrix, colour, emissive): only the mesh
// pass gives them a buffer, so only it enables them. WebGL refuses any draw with an
// enabled attribute that has no buffer.
constexpr GLuint kFirstInstanceAttrib = 4;
// Nine locations: 4 to 7 hold the model matrix columns, 8 to 10 the normal matrix columns, 11 the
// colour and 12 the emissive colour. Bone data sits at 13, outside this range, so InstanceAttribs
// leaves it alone.
constexpr GLuint kLastInstanceAttrib = 12;

// The enabled flags belong to the bound vertex array, so the mesh's own must be bound first.
void InstanceAttribs(bool enabled) {
  for (GLuint loc = kFirstInstanceAttrib; loc <= kLastInstanceAttrib; ++loc) {
    if (enabled) {
      glEnableVertexAttribArray(loc);
    } else {
      glDisableVertexAttribArray(loc);
    }
  }
}

// Records the buffer now bound to GL_ARRAY_BUFFER, with this layout, in the bound vertex array;
// both must be bound before the call. A stride of 0 means tightly packed, and a divisor of 1
// advances the attribute once per instance instead of once per vertex.
void Attrib(GLuint location, int size, GLsizei stride, size_t offset, GLuint divisor = 0) {
  glEnableVertexAttribArray(location);
  glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offset));
  glVertexAttribDivisor(location, divisor);
}

// Streams `bytes` into a buffer, orphaning last frame's storage.
void Stream(GLenum target, const gl::Buffer& buffer, const void* data, size_t bytes) {
  // The buffer stays bound afterwards. DrawShadows and DrawSprites count on that when they call
  // Attrib next.
  glBindBuffer(target, buffer.id());
  // Fresh storage spares the driver from waiting for draws that still read the old contents.
  glBufferData(target, static_cast<GLsizeiptr>(bytes), nullptr, GL_STREAM_DRAW);
  if (bytes) glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
}

// Every pixel white, whatever its alpha.
bool IsWhite(const Image& image) {
  for (size_t i = 0; i < image.rgba.size(); i += 4) {
    // The AND of three bytes is 255 only if each of them is: 255 & 255 & 254 gives 254.
    if ((image.rgba[i] & image.rgba[i + 1] & image.rgba[i + 2]) != 255) return false;
  }
  return true;
}

// The program that u was looked up in must already be in use, because glUniform calls write to the
// current program.
void SetWorldUniforms(const WorldUniforms& u, const DrawList& list) {
  const RenderSettings& s = list.settings;
  glUniformMatrix4fv(u.viewProj, 1, GL_FALSE, list.viewProjection.m);
  Vector3 c = list.cameraPosition;
  glUniform3f(u.camPos, c.x, c.y, c.z);
  // The setting points the way the light travels; the uniform takes the opposite, unit-length
  // direction from a surface to the sun.
  Vector3 toSun = (-s.sunDirection).normalized();
  glUniform3f(u.toSun, toSun.x, toSun.y, toSun.z);
  Rgb(u.sunColor, s.sunColor, s.sunIntensity);
  Rgb(u.ambSky, s.ambientSky, s.ambientIntensity);
  Rgb(u.ambGround, s.ambientGround, s.ambientIntensity);
  glUniform1f(u.rim, s.rimStrength);
  Rgb(u.fogColor, s.fogColor);
  // Three fog values share one vector; the third is a switch, 1 for fog and 0 for none.
  glUniform3f(u.fog, s.fogStart, s.fogDensity, s.fog ? 1.0f : 0.0f);
  // The sampler reads texture unit 0, the unit the textured passes make active before binding.
  glUniform1i(u.tex, 0);
}

// Depth-tested, depth-writing, back faces culled: the solid mesh passes.
void UseOpaqueState() {
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  // Culling is switched off again at the end of each mesh pass, so the later flat quads show from
  // both sides.
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glActiveTexture(GL_TEXTURE0);
}

// Depth-tested without writing depth, premultiplied alpha: shadows, sprites, particles.
void UseBlendedState() {
  // The depth comparison is not set here: these passes keep the GL_LEQUAL that DrawSky sets just
  // before them.
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  // The source colour already contains its alpha, so it is added whole. White at alpha 0.5 is
  // stored as 0.5, and over a background of 0.4 gives 0.5 + 0.4 * 0.5 = 0.7.
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

}  // namespace

// Everything that names GL types lives here, which keeps them out of the class declaration. The
// vectors only grow, and an id that was skipped leaves an empty entry.
struct GlRenderer::Gpu {
  gl::Program mesh, skinned, sky, shadow, sprite, particle, overlay;
  WorldUniforms meshU, skinnedU, shadowU, spriteU, particleU;
  std::vector<GpuMesh> meshes;            // index id - 1
  std::vector<gl::TextureName> textures;  // index id - 1
  std::vector<int> mipmapBuilds;          // index id - 1
  gl::TextureName white;
  gl::Buffer instances, spriteInstances, shadowInstances, particleVertices, particleIndices,
      overlayVertices, unitQuad, shadowQuad;
  gl::VertexArray empty, shadowVao, spriteVao, particleVao, overlayVao;
  gl::RenderTarget target;
  // Number of quads the particle index buffer already covers; DrawParticles refills it only when a
  // frame needs more.
  size_t particleQuadCapacity = 0;
  // Stays 0 without the anisotropic filtering extension, which UploadTexture takes as "do not set
  // it".
  float maxAnisotropy = 0;
  // Counts from the start of Render through the end of Present.
  int drawCalls = 0;

  // Falls back to the white pixel for the null handle, an id past the end or an empty entry. White
  // leaves a colour unchanged when multiplied, so untextured things need no shader of their own.
  GLuint Texture(uint32_t id) const {
    if (id == 0 || id > textures.size() || !textures[id - 1]) return white.id();
    return textures[id - 1].id();
  }
};

GlRenderer::GlRenderer(Engine& engine) : Renderer(engine), gpu_(std::make_unique<Gpu>()) {}
// Defined here because unique_ptr can only delete Gpu where the type is complete.
GlRenderer::~GlRenderer() = default;

std::unique_ptr<GlRenderer> GlRenderer::Create(Engine& engine) {
  if (!SDL_GL_GetCurrentContext()) {
    Log("GL renderer: no current GL context");
    return nullptr;
  }
  // The version is major times ten plus minor, so 33 stands for 3.3; the log line splits it with /
  // 10 and % 10.
  if (gl::ContextVersion() < 33) {
    Log("GL renderer: OpenGL 3.3 needed, the context has ", gl::ContextVersion() / 10, ".",
        gl::ContextVersion() % 10);
    return nullptr;
  }
  // The constructor is private, out of reach of make_unique. A renderer whose Init fails is
  // destroyed on return, so callers get a fully set up one or null.
  std::unique_ptr<GlRenderer> r(new GlRenderer(engine));
  if (!r->Init()) return nullptr;
  Log("GL renderer on ", reinterpret_cast<const char*>(glGetString(GL_RENDERER)), ", ",
      reinterpret_cast<const char*>(glGetString(GL_VERSION)));
  return r;
}

bool GlRenderer::Init() {
  Gpu& g = *gpu_;
  namespace s = gl::shaders;
  // The chain stops at the first program that fails to build. Skinned and rigid meshes share a
  // fragment shader, so they are shaded alike.
  if (!g.mesh.Build("mesh", s::kMeshVertex, s::kMeshFragment) ||
      !g.skinned.Build("skinned", s::kSkinnedVertex, s::kMeshFragment) ||
      !g.sky.Build("sky", s::kSkyVertex, s::kSkyFragment) ||
      !g.shadow.Build("shadow", s::kShadowVertex, s::kShadowFragment) ||
      !g.sprite.Build("sprite", s::kSpriteVertex, s::kSpriteFragment) ||
      !g.particle.Build("particle", s::kParticleVertex, s::kParticleFragment) ||
      !g.overlay.Build("overlay", s::kOverlayVertex, s::kOverlayFragment)) {
    return false;
  }
  // Uniform locations exist only once a program is linked, so these lookups must follow the
  // builds.
  g.meshU.Find(g.mesh);
  g.skinnedU.Find(g.skinned);
  g.shadowU.Find(g.shadow);
  g.spriteU.Find(g.sprite);
  g.particleU.Find(g.particle);

  g.white = gl::TextureName::Make();
  const uint8_t white[4] = {255, 255, 255, 255};
  glBindTexture(GL_TEXTURE_2D, g.white.id());
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  if (gl::HasExtension("GL_EXT_texture_filter_anisotropic")) {
    glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &g.maxAnisotropy);
  }

  for (gl::Buffer* b : {&g.instances, &g.spriteInstances, &g.shadowInstances, &g.particleVertices,
                        &g.particleIndices, &g.overlayVertices, &g.unitQuad, &g.shadowQuad}) {
    *b = gl::Buffer::Make();
  }
  for (gl::VertexArray* v : {&g.empty, &g.shadowVao, &g.spriteVao, &g.particleVao, &g.overlayVao}) {
    *v = gl::VertexArray::Make();
  }
  // Counter-clockwise seen from -z: the front of a sprite faces its object's -z.
  const float quad[8] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.5f, 0.5f, -0.5f, 0.5f};
  // Both quads are drawn as four-vertex triangle fans, which makes triangles 0 1 2 and 0 2 3. The
  // corners must therefore go around the edge in order; swapping two neighbours would fold the
  // quad over itself.
  const float shadowQuad[8] = {-1, -1, -1, 1, 1, 1, 1, -1};
  glBindVertexArray(g.spriteVao.id());
  glBindBuffer(GL_ARRAY_BUFFER, g.unitQuad.id());
  glBufferData(GL_ARRAY_BUFFER, sizeof(quad), quad, GL_STATIC_DRAW);
  Attrib(0, 2, 0, 0);
  glBindVertexArray(g.shadowVao.id());
  glBindBuffer(GL_ARRAY_BUFFER, g.shadowQuad.id());
  glBufferData(GL_ARRAY_BUFFER, sizeof(shadowQuad), shadowQuad, GL_STATIC_DRAW);
  Attrib(0, 2, 0, 0);

  // These pointers are recorded once. Stream replaces a buffer's storage but keeps its name, so
  // they stay valid from frame to frame.
  glBindVertexArray(g.particleVao.id());
  glBindBuffer(GL_ARRAY_BUFFER, g.particleVertices.id());
  constexpr GLsizei kPv = sizeof(ParticleVertex);
  Attrib(0, 3, kPv, offsetof(ParticleVertex, position));
  Attrib(1, 2, kPv, offsetof(ParticleVertex, uv));
  Attrib(2, 4, kPv, offsetof(ParticleVertex, color));
  Attrib(3, 1, kPv, offsetof(ParticleVertex, look));
  // The index buffer binding is part of the bound vertex array, so binding it here ties it to
  // particleVao.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.particleIndices.id());

  glBindVertexArray(g.overlayVao.id());
  glBindBuffer(GL_ARRAY_BUFFER, g.overlayVertices.id());
  constexpr GLsizei kOv = sizeof(OverlayVertex);
  Attrib(0, 2, kOv, offsetof(OverlayVertex, x));
  Attrib(1, 2, kOv, offsetof(OverlayVertex, u));
  Attrib(2, 4, kOv, offsetof(OverlayVertex, r));
  // Reads mode, threshold and softness together as one three-float attribute, so those fields must
  // stay adjacent and in this order. The position, uv and colour fields above depend on the same
  // thing.
  Attrib(3, 3, kOv, offsetof(OverlayVertex, mode));
  glBindVertexArray(0);
  // Gives the screen its size straight away, before the first frame asks for it.
  ProcessInput();
  // GL keeps an error flag until it is read, so one check at the end covers the setup calls above.
  return glGetError() == GL_NO_ERROR;
}

// The id counts from 1, and the picture must hold four bytes per pixel. Uploading to an id again
// reuses its GL texture name, so handles given out earlier show the new picture.
void GlRenderer::UploadTexture(uint32_t id, const Image& image, const TextureOptions& options) {
  Gpu& g = *gpu_;
  if (g.textures.size() < id) g.textures.resize(id);
  if (g.mipmapBuilds.size() < id) g.mipmapBuilds.resize(id);
  gl::TextureName& t = g.textures[id - 1];
  if (!t) t = gl::TextureName::Make();
  // Premultiplied, so filtering never bleeds the colour of transparent pixels. A white
  // picture (glyphs, masks) keeps only its alpha: a quarter of the memory, read back as
  // premultiplied white through the swizzle, where the context has one.
  const bool white = gl::kTextureSwizzle && IsWhite(image);
  // One byte per pixel for white pictures, four otherwise: a 64 by 64 picture takes 4096 bytes
  // instead of 16384.
  std::vector<uint8_t> pixels(white ? image.rgba.size() / 4 : image.rgba.size());
  for (size_t i = 0; i < image.rgba.size(); i += 4) {
    unsigned a = image.rgba[i + 3];
    if (white) {
      pixels[i / 4] = static_cast<uint8_t>(a);
      continue;
    }
    // Adding 127 rounds to nearest instead of down: 100 at alpha 130 is 13000 / 255 = 50.98,
    // stored as 51 and not 50. Alpha 255 leaves the colour unchanged and alpha 0 makes it 0.
    for (int c = 0; c < 3; ++c)
      pixels[i + c] = static_cast<uint8_t>((image.rgba[i + c] * a + 127) / 255);
    pixels[i + 3] = static_cast<uint8_t>(a);
  }
  glBindTexture(GL_TEXTURE_2D, t.id());
  // Rows are packed without padding. With GL's default alignment of 4, a one-byte-per-pixel row of
  // width 5 would be read as 8 bytes and skew the picture.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, white ? GL_R8 : GL_RGBA8, image.width, image.height, 0,
               white ? GL_RED : GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
#ifndef __EMSCRIPTEN__
  // All four channels read the stored byte, so alpha 128 comes back as 128 in each: white
  // premultiplied by its alpha.
  static constexpr GLint kAlphaOnly[4] = {GL_RED, GL_RED, GL_RED, GL_RED};
  static constexpr GLint kColour[4] = {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA};
  // Set for both formats, because the swizzle stays with the texture name and an id can change
  // from one format to the other on a later upload.
  glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, white ? kAlphaOnly : kColour);
#endif
  GLint wrap = options.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  GLint mag = options.smooth ? GL_LINEAR : GL_NEAREST;
  GLint min = mag;
  if (options.mipmaps) {
    // Builds the smaller levels from the level 0 just uploaded, so it has to come after
    // glTexImage2D.
    glGenerateMipmap(GL_TEXTURE_2D);
    ++g.mipmapBuilds[id - 1];
    min = options.smooth ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST;
    // The level is capped at 8: hardware that offers 16 gets 8, and hardware that offers 4 gets 4.
    if (g.maxAnisotropy > 0) {
      glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT,
                      std::min(8.0f, g.maxAnisotropy));
    }
  }
  // Has to be set even without mipmaps: GL's default minifying filter expects them, and a texture
  // lacking the levels its filter needs does not sample properly.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
}

// Gives 0 for the null handle and for ids past the last upload.
int GlRenderer::MipmapBuilds(Texture texture) const {
  const std::vector<int>& builds = gpu_->mipmapBuilds;
  return texture && texture.id <= builds.size() ? builds[texture.id - 1] : 0;
}

void GlRenderer::UploadMesh(uint32_t id, const MeshData& mesh) {
  Gpu& g = *gpu_;
  if (g.meshes.size() < id) g.meshes.resize(id);
  GpuMesh& m = g.meshes[id - 1];
  m.vao = gl::VertexArray::Make();
  m.vertices = gl::Buffer::Make();
  m.indices = gl::Buffer::Make();
  m.indexCount = static_cast<GLsizei>(mesh.indices.size());
  glBindVertexArray(m.vao.id());
  glBindBuffer(GL_ARRAY_BUFFER, m.vertices.id());
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(Vertex)),
               mesh.vertices.data(), GL_STATIC_DRAW);
  constexpr GLsizei kV = sizeof(Vertex);
  Attrib(0, 3, kV, offsetof(Vertex, position));
  Attrib(1, 3, kV, offsetof(Vertex, normal));
  Attrib(2, 2, kV, offsetof(Vertex, uv));
  Attrib(3, 4, kV, offsetof(Vertex, color));
  // Bound while the mesh's vertex array is bound, which stores it there; the draw calls then pass
  // only a null offset.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indices.id());
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * 4),
               mesh.indices.data(), GL_STATIC_DRAW);
  if (!mesh.bones.empty()) {
    static_assert(sizeof(VertexBone) == 2);
    m.bones = gl::Buffer::Make();
    glBindBuffer(GL_ARRAY_BUFFER, m.bones.id());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.bones.size() * sizeof(VertexBone)),
                 mesh.bones.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(13);
    // Not normalised, so a byte of 3 reaches the shader as 3.0 and not 3/255, which keeps the
    // values whole.
    glVertexAttribPointer(13, 2, GL_UNSIGNED_BYTE, GL_FALSE, sizeof(VertexBone), nullptr);
  }
  // Only the divisors are fixed here. DrawMeshes sets the pointers for each batch, since they
  // depend on where its instances start, and enables the attributes then.
  for (GLuint loc = kFirstInstanceAttrib; loc <= kLastInstanceAttrib; ++loc) {
    glVertexAttribDivisor(loc, 1);
  }
  glBindVertexArray(0);
}

void GlRenderer::ProcessInput() {
  int w = 0, h = 0;
  // The drawable size is in pixels, which can exceed the window size on high-density displays.
  if (SDL_Window* window = SDL_GL_GetCurrentWindow()) SDL_GL_GetDrawableSize(window, &w, &h);
  // Without a window, or with an empty one, the current viewport supplies the size.
  if (w <= 0 || h <= 0) {
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    w = viewport[2], h = viewport[3];
  }
  // The size is set before the base class handles input, so that already runs against this frame's
  // screen.
  SetScreenSize(w, h);
  Renderer::ProcessInput();
}

std::string_view GlRenderer::renderLevelName() const {
  return level_ ? level_->name : std::string_view{};
}

int GlRenderer::GrantedSamples(int asked) {
  return gpu_->target.GrantedSamples(asked);
}

// A frame without a camera is only the clear colour: it needs no offscreen picture, so a
// level's buffers are made with the first world to draw (after the loading screen).
void GlRenderer::Render() {
  gpu_->drawCalls = 0;
  Camera* camera = Camera::Main(engine());
  const bool leveled = level_ && camera;
  gl::RenderTarget::Size size{screenWidth(), screenHeight()};
  // The level may draw at another size than the window, so the viewport uses the size Begin
  // returns.
  if (leveled) size = gpu_->target.Begin(*level_, screenWidth(), screenHeight());
  glViewport(0, 0, size.width, size.height);
  // A scissor rectangle would also limit the clear.
  glDisable(GL_SCISSOR_TEST);
  // glClear obeys the depth mask, and the blended passes and Present leave it off; without this
  // line the old depth values would survive.
  glDepthMask(GL_TRUE);
  Color clear = settings().skyHorizon;
  glClearColor(clear.r, clear.g, clear.b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (camera) {
    BuildDrawList(*this, *camera, drawList_);
    DrawScene();
  } else {
    // Without a camera the list must be emptied, or the statistics and lastDrawList would still
    // describe the previous world.
    drawList_.Clear();
  }
  // Comes before Present, so the overlay is drawn at full window size whatever the level.
  if (leveled) gpu_->target.Finish(screenWidth(), screenHeight());
  stats_ = drawList_.stats;
  stats_.drawCalls = gpu_->drawCalls;
}

// Opaque passes first, characters before the tiles and props behind them, so hidden
// pixels fail the depth test before any shading; then the sky only where nothing was
// drawn; then the blended passes over both.
void GlRenderer::DrawScene() {
  // The blended passes and Present leave blending on, and UseOpaqueState does not touch it.
  glDisable(GL_BLEND);
  DrawSkinned();
  DrawMeshes();
  DrawSky();
  DrawShadows();
  DrawSprites();
  DrawParticles();
  glBindVertexArray(0);
}

void GlRenderer::DrawSky() {
  Gpu& g = *gpu_;
  const RenderSettings& s = drawList_.settings;
  g.sky.Use();
  // The inverse takes points on the screen back into the world.
  Matrix4x4 inv = drawList_.viewProjection.Inverse();
  glUniformMatrix4fv(g.sky.Uniform("uInvViewProj"), 1, GL_FALSE, inv.m);
  Vector3 c = drawList_.cameraPosition;
  glUniform3f(g.sky.Uniform("uCamPos"), c.x, c.y, c.z);
  Rgb(g.sky.Uniform("uTop"), s.skyTop);
  Rgb(g.sky.Uniform("uHorizon"), s.skyHorizon);
  Rgb(g.sky.Uniform("uBottom"), s.skyBottom);
  Vector3 toSun = (-s.sunDirection).normalized();
  glUniform3f(g.sky.Uniform("uToSun"), toSun.x, toSun.y, toSun.z);
  Rgb(g.sky.Uniform("uSunColor"), s.sunColor);
  // The sky lies on the far plane, where the depth buffer was cleared: it passes only
  // where no mesh is.
  glEnable(GL_DEPTH_TEST);
  // The cleared depth is the far plane's own value, so a strict GL_LESS would reject the sky
  // everywhere.
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glBindVertexArray(g.empty.id());
  // One triangle with no vertex buffers behind it: the vertex shader has only the vertex number to
  // tell the corners apart. The core profile still wants a vertex array bound, hence the empty
  // one.
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++g.drawCalls;
}

void GlRenderer::DrawMeshes() {
  Gpu& g = *gpu_;
  if (drawList_.meshBatches.empty()) return;
  g.mesh.Use();
  SetWorldUniforms(g.meshU, drawList_);
  UseOpaqueState();
  // The instances of all batches go up in one go; each batch then reads its own stretch of the
  // buffer.
  Stream(GL_ARRAY_BUFFER, g.instances, drawList_.meshInstances.data(),
         drawList_.meshInstances.size() * sizeof(MeshInstance));
  constexpr GLsizei kI = sizeof(MeshInstance);
  for (const MeshBatch& b : drawList_.meshBatches) {
    if (b.mesh.id > g.meshes.size()) continue;
    const GpuMesh& m = g.meshes[b.mesh.id - 1];
    glBindVertexArray(m.vao.id());
    glBindBuffer(GL_ARRAY_BUFFER, g.instances.id());
    // OpenGL 3.3 has no draw call that takes a first instance, so the attribute pointers are moved
    // instead: a batch with first = 3 starts three instance sizes in.
    size_t base = size_t{b.first} * kI;
    // A matrix attribute takes one location per column. Column 2 goes to location 6, 32 bytes into
    // the matrix.
    for (GLuint col = 0; col < 4; ++col) {
      glVertexAttribPointer(
          4 + col, 4, GL_FLOAT, GL_FALSE, kI,
          reinterpret_cast<const void*>(base + offsetof(MeshInstance, model) + col * 16));
    }
    // Columns of three floats are 12 bytes apart, so column 2 goes to location 10 at byte 24.
    for (GLuint col = 0; col < 3; ++col) {
      glVertexAttribPointer(
          8 + col, 3, GL_FLOAT, GL_FALSE, kI,
          reinterpret_cast<const void*>(base + offsetof(MeshInstance, normal) + col * 12));
    }
    glVertexAttribPointer(11, 4, GL_FLOAT, GL_FALSE, kI,
                          reinterpret_cast<const void*>(base + offsetof(MeshInstance, color)));
    glVertexAttribPointer(12, 4, GL_FLOAT, GL_FALSE, kI,
                          reinterpret_cast<const void*>(base + offsetof(MeshInstance, emissive)));
    InstanceAttribs(true);
    glBindTexture(GL_TEXTURE_2D, g.Texture(b.texture.id));
    glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(b.count));
    ++g.drawCalls;
  }
  glDisable(GL_CULL_FACE);
}

// Each character is a draw call of its own, because its bones, colour and emissive colour are
// uniforms and not instance attributes.
void GlRenderer::DrawSkinned() {
  Gpu& g = *gpu_;
  if (drawList_.skinned.empty()) return;
  g.skinned.Use();
  SetWorldUniforms(g.skinnedU, drawList_);
  // GL names an array uniform by its first element; the upload below fills consecutive elements
  // from there.
  GLint bones = g.skinned.Uniform("uBones[0]");
  GLint color = g.skinned.Uniform("uColor"), emissive = g.skinned.Uniform("uEmissive");
  UseOpaqueState();
  for (const SkinnedDraw& d : drawList_.skinned) {
    if (d.mesh.id > g.meshes.size()) continue;
    const GpuMesh& m = g.meshes[d.mesh.id - 1];
    glBindVertexArray(m.vao.id());
    // DrawMeshes may have drawn the same mesh in an earlier frame and left these enabled in its
    // vertex array.
    InstanceAttribs(false);
    // The palette holds the characters' matrices back to back: firstBone 32 with boneCount 16
    // sends entries 32 to 47. The count must not exceed the shader's 16.
    glUniformMatrix4fv(bones, static_cast<GLsizei>(d.boneCount), GL_FALSE,
                       drawList_.bonePalette[d.firstBone].m);
    glUniform4fv(color, 1, d.color);
    glUniform4fv(emissive, 1, d.emissive);
    glBindTexture(GL_TEXTURE_2D, g.Texture(d.texture.id));
    glDrawElements(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr);
    ++g.drawCalls;
  }
  glDisable(GL_CULL_FACE);
}

void GlRenderer::DrawShadows() {
  Gpu& g = *gpu_;
  if (drawList_.shadows.empty()) return;
  g.shadow.Use();
  SetWorldUniforms(g.shadowU, drawList_);
  UseBlendedState();
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Negative values pull the shadows slightly towards the camera, so they win the depth test
  // against the surface they lie on instead of flickering.
  glPolygonOffset(-1, -2);
  glBindVertexArray(g.shadowVao.id());
  Stream(GL_ARRAY_BUFFER, g.shadowInstances, drawList_.shadows.data(),
         drawList_.shadows.size() * sizeof(ShadowInstance));
  constexpr GLsizei kS = sizeof(ShadowInstance);
  Attrib(1, 4, kS, offsetof(ShadowInstance, center), 1);
  Attrib(2, 1, kS, offsetof(ShadowInstance, alpha), 1);
  glDrawArraysInstanced(GL_TRIANGLE_FAN, 0, 4, static_cast<GLsizei>(drawList_.shadows.size()));
  ++g.drawCalls;
  // Left on, the offset would also shift the sprites and particles drawn next.
  glDisable(GL_POLYGON_OFFSET_FILL);
}

void GlRenderer::DrawSprites() {
  Gpu& g = *gpu_;
  if (drawList_.spriteBatches.empty()) return;
  g.sprite.Use();
  SetWorldUniforms(g.spriteU, drawList_);
  UseBlendedState();
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(g.spriteVao.id());
  Stream(GL_ARRAY_BUFFER, g.spriteInstances, drawList_.sprites.data(),
         drawList_.sprites.size() * sizeof(SpriteInstance));
  constexpr GLsizei kS = sizeof(SpriteInstance);
  for (const SpriteBatch& b : drawList_.spriteBatches) {
    // As in DrawMeshes, the pointers move to the batch's first instance, while the unit quad at
    // location 0 stays put for every sprite.
    size_t base = size_t{b.first} * kS;
    for (GLuint col = 0; col < 4; ++col) {
      Attrib(1 + col, 4, kS, base + offsetof(SpriteInstance, model) + col * 16, 1);
    }
    Attrib(5, 4, kS, base + offsetof(SpriteInstance, color), 1);
    Attrib(6, 4, kS, base + offsetof(SpriteInstance, uv), 1);
    Attrib(7, 1, kS, base + offsetof(SpriteInstance, lit), 1);
    glBindTexture(GL_TEXTURE_2D, g.Texture(b.texture.id));
    glDrawArraysInstanced(GL_TRIANGLE_FAN, 0, 4, static_cast<GLsizei>(b.count));
    ++g.drawCalls;
  }
}

void GlRenderer::DrawParticles() {
  Gpu& g = *gpu_;
  if (drawList_.particles.empty()) return;
  size_t quads = drawList_.particles.size() / 4;
  // Bound before the index buffer is refilled, because the index binding belongs to whichever
  // vertex array is bound.
  glBindVertexArray(g.particleVao.id());
  // The index pattern does not depend on the particles, so it is rebuilt only when a frame has
  // more quads than before. The minimum of 1024 avoids repeated small growth: 300 quads reserve
  // 1024, 5000 reserve 5000.
  if (quads > g.particleQuadCapacity) {
    size_t capacity = std::max<size_t>(quads, 1024);
    std::vector<uint32_t> indices;
    indices.reserve(capacity * 6);
    for (uint32_t q = 0; q < capacity; ++q) {
      // Two triangles per four vertices; quad 2 gets 8 9 10 and 8 10 11.
      for (uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u})
        indices.push_back(q * 4 + k);
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.particleIndices.id());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 4),
                 indices.data(), GL_STATIC_DRAW);
    g.particleQuadCapacity = capacity;
  }
  g.particle.Use();
  glUniformMatrix4fv(g.particleU.viewProj, 1, GL_FALSE, drawList_.viewProjection.m);
  UseBlendedState();
  Stream(GL_ARRAY_BUFFER, g.particleVertices, drawList_.particles.data(),
         drawList_.particles.size() * sizeof(ParticleVertex));
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_INT, nullptr);
  ++g.drawCalls;
}

void GlRenderer::Present() {
  Gpu& g = *gpu_;
  // Turns this frame's overlay commands into triangles, asking FontTexture for the atlas of each
  // text command's font.
  overlay().Build(overlayGeometry_, [this](Font& font) { return FontTexture(font); });
  if (overlayGeometry_.vertices.empty()) return;
  // The world may have been drawn with a smaller or larger viewport; the overlay is laid out in
  // window pixels.
  glViewport(0, 0, screenWidth(), screenHeight());
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  g.overlay.Use();
  glUniform2f(g.overlay.Uniform("uScreen"), static_cast<float>(screenWidth()),
              static_cast<float>(screenHeight()));
  glUniform1i(g.overlay.Uniform("uTex"), 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(g.overlayVao.id());
  Stream(GL_ARRAY_BUFFER, g.overlayVertices, overlayGeometry_.vertices.data(),
         overlayGeometry_.vertices.size() * sizeof(OverlayVertex));
  for (const OverlayBatch& b : overlayGeometry_.batches) {
    if (b.count == 0) continue;
    if (b.clip) {
      glEnable(GL_SCISSOR_TEST);
      // Overlay and scissor both measure from the bottom-left corner, so no flip is needed. Sizes
      // are clamped at 0 because GL rejects negative ones; a clip of width -5 simply hides its
      // batch.
      glScissor(static_cast<GLint>(b.clip->x), static_cast<GLint>(b.clip->y),
                static_cast<GLsizei>(std::max(0.0f, b.clip->width)),
                static_cast<GLsizei>(std::max(0.0f, b.clip->height)));
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    glBindTexture(GL_TEXTURE_2D, g.Texture(b.texture.id));
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(b.first), static_cast<GLsizei>(b.count));
    ++g.drawCalls;
  }
  glDisable(GL_SCISSOR_TEST);
  glBindVertexArray(0);
  // Replaces the count Render stored, which did not include the overlay.
  stats_.drawCalls = g.drawCalls;
}

Image GlRenderer::ReadPixels() const {
  Image image;
  image.width = screenWidth();
  image.height = screenHeight();
  std::vector<uint8_t> rows(static_cast<size_t>(image.width) * image.height * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
  image.rgba.resize(rows.size());
  size_t stride = static_cast<size_t>(image.width) * 4;
  for (int y = 0; y < image.height; ++y) {
    // GL returns the bottom row first, so rows are copied in reverse: with height 4, output row 0
    // comes from row 3.
    std::copy_n(rows.data() + static_cast<size_t>(image.height - 1 - y) * stride, stride,
                image.rgba.data() + static_cast<size_t>(y) * stride);
  }
  // The framebuffer's alpha is left over from blending; the picture is meant to be opaque.
  for (size_t i = 3; i < image.rgba.size(); i += 4)
    image.rgba[i] = 255;
  return image;
}

void GlRenderer::OpenURL(std::string_view url) {
  Renderer::OpenURL(url);
  // A string_view need not end in a zero byte, which the C call requires, so the text is copied.
  std::string text(url);
  if (SDL_OpenURL(text.c_str()) != 0) Log("cannot open URL ", text, ": ", SDL_GetError());
}

}  // namespace engine
