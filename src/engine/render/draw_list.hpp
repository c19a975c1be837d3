#pragma once
// One frame of the 3D scene as plain arrays, ready for a GPU: culled, sorted and batched
// on the CPU so a backend only uploads and draws. Built the same way in every renderer.
#include <cstdint>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/render/handles.hpp"
#include "engine/render/render_settings.hpp"

namespace engine {

class Camera;
class SceneLists;
class Renderer;

// Per-instance data of a lit mesh, as the shader reads it.
struct MeshInstance {
  float model[16];
  float normal[9];  // inverse transpose of the model's 3x3
  float color[4];
  float emissive[4];  // rgb added after light; a = 1 for unlit
};

struct MeshBatch {
  Mesh mesh;
  Texture texture;
  uint32_t first = 0, count = 0;  // instances
};

// A skinned mesh in one draw: its bones' matrices are bonePalette[firstBone] onwards.
struct SkinnedDraw {
  Mesh mesh;
  Texture texture;
  uint32_t firstBone = 0, boneCount = 0;
  float color[4];
  float emissive[4];  // rgb added after light; a = 1 for unlit
};

struct SpriteInstance {
  float model[16];  // unit quad in x/y to the world
  float color[4];   // straight alpha
  float uv[4];      // u0, v0, u1, v1
  float lit;        // 1: shaded like a mesh
};

struct SpriteBatch {
  Texture texture;
  uint32_t first = 0, count = 0;
};

struct ShadowInstance {
  float center[3];
  float radius;
  float alpha;
};

struct ParticleVertex {
  float position[3];
  float uv[2];
  float color[4];  // premultiplied; additive particles carry alpha 0
  float look;      // ParticleLook as a number
};

struct FrameStats {
  int meshInstances = 0;
  int meshBatches = 0;
  int skinnedMeshes = 0;
  int culled = 0;
  int sprites = 0;
  int spriteBatches = 0;
  int shadows = 0;
  int particles = 0;
  int drawCalls = 0;  // filled by the backend
  int triangles = 0;
};

struct DrawList {
  Matrix4x4 view, projection, viewProjection;
  Vector3 cameraPosition;
  int width = 0, height = 0;
  RenderSettings settings;
  std::vector<MeshInstance> meshInstances;
  std::vector<MeshBatch> meshBatches;   // opaque, grouped by mesh and texture
  std::vector<SkinnedDraw> skinned;     // opaque
  std::vector<Matrix4x4> bonePalette;   // bone to world, for the skinned draws
  std::vector<SpriteInstance> sprites;  // back to front
  std::vector<SpriteBatch> spriteBatches;
  std::vector<ShadowInstance> shadows;
  std::vector<ParticleVertex> particles;  // four per particle, back to front
  FrameStats stats;

  void Clear();
};

// Fills `out` with what `camera` sees of the renderer's scene.
void BuildDrawList(const Renderer& renderer, const Camera& camera, DrawList& out);

}  // namespace engine
