/*
 * Flattens the scene's component lists into arrays of instances, batches and vertices for one
 * camera view. BuildDrawList empties the output, fills in the camera data and derives the frustum
 * planes, and only then runs the Add functions, which read that data. Meshes, skinned meshes and
 * sprites are tested against the frustum by bounding sphere, while shadows and particles have
 * tests of their own. Opaque-style batches go nearest first, sprites and particles farthest first
 * within their ordering rules.
 */
#include "engine/render/draw_list.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/object.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/blob_shadow.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/particle_effect.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/skinned_mesh_renderer.hpp"
#include "engine/render/sprite_renderer.hpp"

namespace engine {
namespace {

using Plane = std::array<float, 4>;

// The six planes of a GL clip-space frustum, pointing inwards.
std::array<Plane, 6> FrustumPlanes(const Matrix4x4& vp) {
  // The matrix is column-major, so the entries of one row lie four apart.
  auto row = [&](int r) { return Plane{vp.m[r], vp.m[4 + r], vp.m[8 + r], vp.m[12 + r]}; };
  Plane r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
  std::array<Plane, 6> planes;
  for (int i = 0; i < 4; ++i) {
    // A point is inside when -w <= x <= w, and likewise for y and z. Row 3 yields w, so w + x >= 0
    // is the left plane and w - x >= 0 the right one; the next pairs are bottom and top, near and
    // far.
    planes[0][i] = r3[i] + r0[i];
    planes[1][i] = r3[i] - r0[i];
    planes[2][i] = r3[i] + r1[i];
    planes[3][i] = r3[i] - r1[i];
    planes[4][i] = r3[i] + r2[i];
    planes[5][i] = r3[i] - r2[i];
  }
  for (Plane& p : planes) {
    // With a normal of length 1 the plane equation gives a true distance, which SphereVisible can
    // compare with a radius.
    float n = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
    if (n > 0) {
      for (float& v : p)
        v /= n;
    }
  }
  return planes;
}

// Rejects a sphere only when it lies wholly behind one plane. One just outside a corner can still
// pass, which costs a needless draw but hides nothing visible.
bool SphereVisible(const std::array<Plane, 6>& planes, Vector3 c, float radius) {
  for (const Plane& p : planes) {
    if (p[0] * c.x + p[1] * c.y + p[2] * c.z + p[3] < -radius) return false;
  }
  return true;
}

// Length of the longest axis column, so a bounding radius grows enough under uneven scale: (1, 3,
// 2) gives 3.
float MaxScale(const Matrix4x4& m) {
  float s = 0;
  for (int c = 0; c < 3; ++c) {
    float x = m.m[c * 4], y = m.m[c * 4 + 1], z = m.m[c * 4 + 2];
    s = std::max(s, std::sqrt(x * x + y * y + z * z));
  }
  return s;
}

// Inverse transpose of the upper 3x3, column-major: it keeps normals at right angles to
// surfaces under non-uniform scale.
void NormalMatrix(const Matrix4x4& m, float out[9]) {
  float a = m.m[0], b = m.m[4], c = m.m[8];
  float d = m.m[1], e = m.m[5], f = m.m[9];
  float g = m.m[2], h = m.m[6], i = m.m[10];
  float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
  float D = -(b * i - c * h), E = a * i - c * g, F = -(a * h - b * g);
  float G = b * f - c * e, H = -(a * f - c * d), I = a * e - b * d;
  float det = a * A + b * B + c * C;
  // An object flattened to zero along an axis has no inverse; k = 0 then gives zero normals
  // instead of a division by zero.
  float k = std::abs(det) > 1e-12f ? 1 / det : 0;
  // The inverse is the transposed cofactor matrix over det; its transpose is the
  // cofactor matrix itself, written here column by column.
  out[0] = A * k, out[1] = D * k, out[2] = G * k;
  out[3] = B * k, out[4] = E * k, out[5] = H * k;
  out[6] = C * k, out[7] = F * k, out[8] = I * k;
}

void Put(float* dst, Color c) {
  dst[0] = c.r, dst[1] = c.g, dst[2] = c.b, dst[3] = c.a;
}

// Scales the three axis columns, which applies the scale in the object's own space before the
// model matrix; the translation in 12 to 14 stays.
void Scale3(Matrix4x4& m, float sx, float sy, float sz) {
  for (int r = 0; r < 3; ++r) {
    m.m[r] *= sx;
    m.m[4 + r] *= sy;
    m.m[8 + r] *= sz;
  }
}

void AddMeshes(const Renderer& renderer, const std::array<Plane, 6>& planes, DrawList& out) {
  struct Entry {
    uint64_t key;
    float distance;  // of the bounding sphere's centre from the camera
    MeshInstance instance;
  };
  std::vector<Entry> entries;
  entries.reserve(renderer.scene().meshes.size());
  for (const MeshRenderer* r : renderer.scene().meshes) {
    const MeshInfo* info = renderer.GetMeshInfo(r->mesh);
    // Unknown meshes and fully transparent ones are passed over without counting as culled.
    if (!info || r->material.color.a <= 0) continue;
    Matrix4x4 model = r->transform().localToWorldMatrix();
    Vector3 centre = model.MultiplyPoint(info->center);
    if (!SphereVisible(planes, centre, info->radius * MaxScale(model))) {
      ++out.stats.culled;
      continue;
    }
    Entry e;
    // Mesh id in the upper half, texture id in the lower: mesh 2 with texture 5 gives 0x200000005.
    // Sorting by it brings together what can share a batch, and both ids are unpacked from it
    // below.
    e.key = (uint64_t{r->mesh.id} << 32) | r->material.texture.id;
    e.distance = (centre - out.cameraPosition).magnitude();
    std::copy(model.m, model.m + 16, e.instance.model);
    NormalMatrix(model, e.instance.normal);
    Put(e.instance.color, r->material.color);
    Put(e.instance.emissive, r->material.emissive);
    // Emission needs three floats; the fourth carries the unlit flag.
    e.instance.emissive[3] = r->material.unlit ? 1 : 0;
    entries.push_back(e);
    out.stats.triangles += info->triangleCount;
  }
  std::stable_sort(entries.begin(), entries.end(),
                   [](const Entry& a, const Entry& b) { return a.key < b.key; });
  // Runs of one mesh and texture become batches, nearest batch first: what it hides
  // behind it then fails the depth test before any shading.
  struct Run {
    size_t begin, end;
    float nearest;
  };
  std::vector<Run> runs;
  for (size_t i = 0; i < entries.size(); ++i) {
    // A change of key opens a new run. Keys A, A, B at distances 9, 4 and 6 give the run [0, 2)
    // with nearest 4 and the run [2, 3) with nearest 6.
    if (runs.empty() || entries[runs.back().begin].key != entries[i].key) {
      runs.push_back({i, i, entries[i].distance});
    }
    runs.back().end = i + 1;
    runs.back().nearest = std::min(runs.back().nearest, entries[i].distance);
  }
  std::stable_sort(runs.begin(), runs.end(),
                   [](const Run& a, const Run& b) { return a.nearest < b.nearest; });
  // Runs hold indices into entries, so entries must keep its order from here on.
  out.meshInstances.reserve(entries.size());
  for (const Run& run : runs) {
    MeshBatch b;
    b.mesh.id = static_cast<uint32_t>(entries[run.begin].key >> 32);
    b.texture.id = static_cast<uint32_t>(entries[run.begin].key);
    // Read before this run's instances are appended, so it is the index of the first of them.
    b.first = static_cast<uint32_t>(out.meshInstances.size());
    b.count = static_cast<uint32_t>(run.end - run.begin);
    out.meshBatches.push_back(b);
    for (size_t i = run.begin; i < run.end; ++i)
      out.meshInstances.push_back(entries[i].instance);
  }
}

// The sphere around every bone, grown by the farthest a vertex sits from its bone.
bool SkinVisible(const std::array<Plane, 6>& planes, const MeshInfo& info, const Matrix4x4* bones,
                 uint32_t count) {
  Vector3 centre{};
  float scale = 0;
  for (uint32_t b = 0; b < count; ++b) {
    centre += bones[b].MultiplyPoint({});
    scale = std::max(scale, MaxScale(bones[b]));
  }
  // Needs count to be at least 1, which AddSkinned ensures.
  centre = centre / static_cast<float>(count);
  float spread = 0;
  for (uint32_t b = 0; b < count; ++b) {
    spread = std::max(spread, Vector3::Distance(bones[b].MultiplyPoint({}), centre));
  }
  // Measured from the mesh origin, as a vertex may hang on any bone: a centre 1 away with radius
  // 0.5 at scale 2 reaches (1 + 0.5) * 2 = 3.
  float reach = (info.center.magnitude() + info.radius) * scale;
  return SphereVisible(planes, centre, spread + reach);
}

void AddSkinned(const Renderer& renderer, const std::array<Plane, 6>& planes, DrawList& out) {
  for (const SkinnedMeshRenderer* r : renderer.scene().skinned) {
    const MeshInfo* info = renderer.GetMeshInfo(r->mesh);
    if (!info || r->material.color.a <= 0) continue;
    SkinnedDraw d;
    d.mesh = r->mesh;
    d.texture = r->material.texture;
    d.firstBone = static_cast<uint32_t>(out.bonePalette.size());
    // At least one matrix, so a mesh without bones still follows its own transform.
    d.boneCount = static_cast<uint32_t>(std::max(info->boneCount, 1));
    for (uint32_t b = 0; b < d.boneCount; ++b) {
      // A missing or null bone falls back to the object's transform, so the palette holds exactly
      // boneCount matrices for this draw.
      const Transform* bone = b < r->bones.size() && r->bones[b] ? r->bones[b] : &r->transform();
      out.bonePalette.push_back(bone->localToWorldMatrix());
    }
    // The address is taken after the pushes, since growing the palette may move it.
    if (!SkinVisible(planes, *info, &out.bonePalette[d.firstBone], d.boneCount)) {
      // Gives back the matrices of a culled mesh, so the next one starts at the same index.
      out.bonePalette.resize(d.firstBone);
      ++out.stats.culled;
      continue;
    }
    Put(d.color, r->material.color);
    Put(d.emissive, r->material.emissive);
    d.emissive[3] = r->material.unlit ? 1 : 0;
    out.skinned.push_back(d);
    out.stats.triangles += info->triangleCount;
  }
}

void AddSprites(const Renderer& renderer, const std::array<Plane, 6>& planes, DrawList& out) {
  struct Entry {
    int order;
    float depth;
    Texture texture;
    SpriteInstance instance;
  };
  std::vector<Entry> entries;
  for (const SpriteRenderer* s : renderer.scene().sprites) {
    if (!s->sprite || s->color.a <= 0) continue;
    Matrix4x4 model = s->transform().localToWorldMatrix();
    Vector3 centre = model.MultiplyPoint({});
    // Half the diagonal: size (3, 4) gives 2.5 before the transform's scale. It has to be worked
    // out before Scale3 puts the size into the model, or the size would count twice.
    float radius = 0.5f * s->size.magnitude() * MaxScale(model);
    if (!SphereVisible(planes, centre, radius)) {
      ++out.stats.culled;
      continue;
    }
    // A negative width mirrors the sprite about its own centre line.
    Scale3(model, s->size.x * (s->flipX ? -1.0f : 1.0f), s->size.y, 1);
    Entry e;
    e.order = s->sortingOrder;
    e.depth = out.view.MultiplyPoint(centre).z;
    e.texture = s->sprite;
    std::copy(model.m, model.m + 16, e.instance.model);
    Put(e.instance.color, s->color);
    e.instance.uv[0] = 0, e.instance.uv[1] = 0, e.instance.uv[2] = 1, e.instance.uv[3] = 1;
    e.instance.lit = s->unlit ? 0 : 1;
    entries.push_back(e);
  }
  // sortingOrder decides first; within one order the farther sprite goes first, so nearer ones
  // blend over it. Full ties keep the scene's order.
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    if (a.order != b.order) return a.order < b.order;
    return a.depth > b.depth;
  });
  for (const Entry& e : entries) {
    // Only neighbours share a batch: textures A, A, B, A give three batches, because joining the
    // last A to the first two would draw it before B.
    if (out.spriteBatches.empty() || !(out.spriteBatches.back().texture == e.texture)) {
      out.spriteBatches.push_back({e.texture, static_cast<uint32_t>(out.sprites.size()), 0});
    }
    out.spriteBatches.back().count += 1;
    out.sprites.push_back(e.instance);
  }
}

void AddShadows(const Renderer& renderer, DrawList& out) {
  const Renderer::GroundProbe& probe = renderer.groundProbe();
  for (const BlobShadow* b : renderer.scene().shadows) {
    Vector3 p = b->transform().position();
    float ground = b->groundY;
    if (probe) {
      std::optional<float> hit = probe(p);
      // With a probe in place, no ground below means no shadow; groundY serves only without a
      // probe.
      if (!hit) continue;
      ground = *hit;
    }
    // Height of the object's foot: y = 2.5 over ground 1 with baseHeight 0.5 gives 1. At the
    // default fade settings that shrinks the disc to about 0.88 and its alpha to 0.2.
    BlobShadow::Look look = b->LookAt(p.y - ground - b->baseHeight);
    if (look.alpha <= 0.001f) continue;
    // Lifted slightly so the disc does not lie in the same plane as the ground and flicker against
    // it.
    out.shadows.push_back({{p.x, ground + 0.02f, p.z}, b->radius * look.radiusScale, look.alpha});
  }
}

void AddParticles(const Renderer& renderer, const Camera& camera, DrawList& out) {
  Quaternion rot = camera.transform().rotation();
  Vector3 right = rot * Vector3::right(), up = rot * Vector3::up();
  Vector3 forward = rot * Vector3::forward();
  struct Entry {
    float depth;
    const ParticleEffect* effect;
    const Particle* particle;
  };
  std::vector<Entry> entries;
  for (const ParticleEffect* e : renderer.scene().particles) {
    for (const Particle& p : e->particles()) {
      // Depth is measured along the view direction, not as a straight distance, so it compares
      // directly with the near plane.
      entries.push_back({Vector3::Dot(p.position - out.cameraPosition, forward), e, &p});
    }
  }
  // Farthest first across all effects together, so particles of different effects blend in the
  // right order where they overlap.
  std::sort(entries.begin(), entries.end(),
            [](const Entry& a, const Entry& b) { return a.depth > b.depth; });
  out.particles.reserve(entries.size() * 4);
  for (const Entry& e : entries) {
    if (e.depth < camera.nearClipPlane) continue;
    const ParticleSettings& s = e.effect->settings;
    const Particle& p = *e.particle;
    float size = e.effect->SizeOf(p);
    Vector3 ax, ay;
    if (s.look == ParticleLook::Streak) {
      // Leaves the part of the velocity that is visible across the view. A particle flying
      // straight at the camera has almost none, and its streak then points up instead of dividing
      // by a speed near zero.
      Vector3 v = p.velocity - forward * Vector3::Dot(p.velocity, forward);
      float speed = v.magnitude();
      Vector3 dir = speed > 1e-3f ? v / speed : up;
      Vector3 side = Vector3::Cross(forward, dir).normalized();
      ax = side * (size * 0.22f);
      // ax and ay are half extents. The half length grows from 0.5 of the size at rest to 0.5 + 12
      // * 0.07 = 1.34 of it, and speeds above 12 add nothing.
      ay = dir * (size * (0.5f + std::min(speed, 12.0f) * 0.07f));
    } else {
      float r = (s.look == ParticleLook::Flake ? p.rotation : 0) * kDeg2Rad;
      float c = std::cos(r) * size * 0.5f, sn = std::sin(r) * size * 0.5f;
      // Both axes turn together in the camera's plane, so the quad stays square and faces the
      // viewer.
      ax = right * c + up * sn;
      ay = up * c - right * sn;
    }
    Color col = e.effect->ColorOf(p);
    float alpha = mathf::Clamp01(col.a);
    // Colour is multiplied by alpha beforehand. In premultiplied blending an alpha of 0 keeps the
    // background whole, so additive particles only add light and can share one sorted list with
    // the others.
    float pc[4] = {col.r * alpha, col.g * alpha, col.b * alpha, s.additive ? 0 : alpha};
    const Vector3 corners[4] = {p.position - ax - ay, p.position + ax - ay, p.position + ax + ay,
                                p.position - ax + ay};
    const float uvs[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    // Exactly four vertices for each particle; the particle count in the stats relies on it.
    for (int k = 0; k < 4; ++k) {
      ParticleVertex v;
      v.position[0] = corners[k].x, v.position[1] = corners[k].y, v.position[2] = corners[k].z;
      v.uv[0] = uvs[k][0], v.uv[1] = uvs[k][1];
      std::copy(pc, pc + 4, v.color);
      v.look = static_cast<float>(s.look);
      out.particles.push_back(v);
    }
  }
}

}  // namespace

void DrawList::Clear() {
  // Clearing keeps the storage, so a list reused from frame to frame seldom allocates.
  meshInstances.clear();
  meshBatches.clear();
  skinned.clear();
  bonePalette.clear();
  sprites.clear();
  spriteBatches.clear();
  shadows.clear();
  particles.clear();
  stats = {};
}

void BuildDrawList(const Renderer& renderer, const Camera& camera, DrawList& out) {
  out.Clear();
  out.width = renderer.screenWidth();
  out.height = renderer.screenHeight();
  out.settings = renderer.settings();
  out.view = camera.worldToCameraMatrix();
  out.projection = camera.projectionMatrix();
  // The view matrix acts first, then the projection; the planes taken from this product are
  // therefore in world space, like the sphere centres tested against them.
  out.viewProjection = out.projection * out.view;
  out.cameraPosition = camera.transform().position();
  auto planes = FrustumPlanes(out.viewProjection);
  AddMeshes(renderer, planes, out);
  AddSkinned(renderer, planes, out);
  AddSprites(renderer, planes, out);
  AddShadows(renderer, out);
  AddParticles(renderer, camera, out);
  // Sizes are final only now. The culled and triangle counts were summed by the Add functions
  // along the way.
  out.stats.meshInstances = static_cast<int>(out.meshInstances.size());
  out.stats.meshBatches = static_cast<int>(out.meshBatches.size());
  out.stats.skinnedMeshes = static_cast<int>(out.skinned.size());
  out.stats.sprites = static_cast<int>(out.sprites.size());
  out.stats.spriteBatches = static_cast<int>(out.spriteBatches.size());
  out.stats.shadows = static_cast<int>(out.shadows.size());
  out.stats.particles = static_cast<int>(out.particles.size() / 4);
}

}  // namespace engine
