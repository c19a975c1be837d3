/*
 * Keeps the records every drawing back end needs: it checks pictures and meshes, gives them ids
 * and passes the data to the virtual upload hooks. An id is the entry's index plus one, and
 * entries are not removed, so an id keeps its meaning for the renderer's whole life. Fonts go
 * through the same texture path by way of their atlas. Components that are destroyed are taken off
 * the scene lists here.
 */
#include "engine/render/renderer.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/render/blob_shadow.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/particle_effect.hpp"
#include "engine/render/skinned_mesh_renderer.hpp"
#include "engine/render/sprite_renderer.hpp"

namespace engine {
namespace {

bool ValidImage(const Image& image) {
  // The cast comes first so that the product is computed in size_t, not int; a 2x2 picture must
  // hold 16 bytes.
  return image.width > 0 && image.height > 0 &&
         image.rgba.size() == static_cast<size_t>(image.width) * image.height * 4;
}

// Needs at least one vertex because it starts from front(); AddMesh turns empty meshes away before
// calling. The sphere is centred on the bounding box, and a second pass takes the farthest vertex
// as radius: vertices at x = 0 and x = 2 on one axis give centre 1 and radius 1.
MeshInfo Measure(const MeshData& mesh) {
  MeshInfo info;
  info.vertexCount = static_cast<int>(mesh.vertices.size());
  info.triangleCount = static_cast<int>(mesh.indices.size() / 3);
  for (const VertexBone& b : mesh.bones)
    info.boneCount = std::max(info.boneCount, b.bone + 1);
  Vector3 lo = mesh.vertices.front().position, hi = lo;
  for (const Vertex& v : mesh.vertices) {
    lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y), std::min(lo.z, v.position.z)};
    hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y), std::max(hi.z, v.position.z)};
  }
  info.center = (lo + hi) * 0.5f;
  for (const Vertex& v : mesh.vertices) {
    info.radius = std::max(info.radius, Vector3::Distance(v.position, info.center));
  }
  return info;
}

}  // namespace

Renderer::Renderer(Engine& engine) : engine_(engine) {}
Renderer::~Renderer() = default;

Renderer* Renderer::Of(const Engine& engine) {
  return engine.GetSystem<Renderer>();
}

Texture Renderer::AddTexture(const Image& image, const TextureOptions& options,
                             std::string_view name) {
  if (!ValidImage(image)) {
    Log("texture \"", name, "\" ignored: ", image.width, "x", image.height, " with ",
        image.rgba.size(), " bytes is not an RGBA picture");
    return {};
  }
  textureSizes_.push_back({static_cast<float>(image.width), static_cast<float>(image.height)});
  textureOptions_.push_back(options);
  // Read after the push, so the first texture gets id 1 and its size sits at index 0.
  Texture t{static_cast<uint32_t>(textureSizes_.size()), image.width, image.height};
  UploadTexture(t.id, image, options);
  // A repeated name finds the newer texture from now on; the older one is still reachable by its
  // handle.
  if (!name.empty()) textureNames_[std::string(name)] = t;
  return t;
}

bool Renderer::UpdateTexture(Texture texture, const Image& image) {
  if (!texture || texture.id > textureSizes_.size()) {
    Log("UpdateTexture: no texture ", texture.id);
    return false;
  }
  if (!ValidImage(image)) {
    Log("UpdateTexture: ", image.width, "x", image.height, " with ", image.rgba.size(),
        " bytes is not an RGBA picture");
    return false;
  }
  textureSizes_[texture.id - 1] = {static_cast<float>(image.width),
                                   static_cast<float>(image.height)};
  // Same id and the options given to AddTexture, so handles already given out go on working.
  UploadTexture(texture.id, image, textureOptions_[texture.id - 1]);
  return true;
}

Texture Renderer::FindTexture(std::string_view name) const {
  auto it = textureNames_.find(name);
  return it == textureNames_.end() ? Texture{} : it->second;
}

Mesh Renderer::AddMesh(const MeshData& mesh, std::string_view name) {
  if (mesh.vertices.empty() || mesh.indices.empty() || mesh.indices.size() % 3 != 0) {
    Log("mesh \"", name, "\" ignored: ", mesh.vertices.size(), " vertices and ",
        mesh.indices.size(), " indices do not make triangles");
    return {};
  }
  // All checks come before anything is stored, so a rejected mesh uses up no id.
  for (uint32_t i : mesh.indices) {
    if (i >= mesh.vertices.size()) {
      Log("mesh \"", name, "\" ignored: index ", i, " past its ", mesh.vertices.size(),
          " vertices");
      return {};
    }
  }
  if (!mesh.bones.empty() && mesh.bones.size() != mesh.vertices.size()) {
    Log("mesh \"", name, "\" ignored: ", mesh.bones.size(), " bone tags for ", mesh.vertices.size(),
        " vertices");
    return {};
  }
  for (const VertexBone& b : mesh.bones) {
    if (b.bone >= kMaxMeshBones) {
      Log("mesh \"", name, "\" ignored: bone ", int{b.bone}, " past the ", kMaxMeshBones,
          " a skinned mesh may name");
      return {};
    }
  }
  meshInfos_.push_back(Measure(mesh));
  Mesh m{static_cast<uint32_t>(meshInfos_.size())};
  UploadMesh(m.id, mesh);
  if (!name.empty()) meshNames_[std::string(name)] = m;
  return m;
}

Mesh Renderer::FindMesh(std::string_view name) const {
  auto it = meshNames_.find(name);
  return it == meshNames_.end() ? Mesh{} : it->second;
}

// The pointer leads into a vector that AddMesh grows, so don't keep it across a call to AddMesh.
const MeshInfo* Renderer::GetMeshInfo(Mesh mesh) const {
  if (!mesh || mesh.id > meshInfos_.size()) return nullptr;
  return &meshInfos_[mesh.id - 1];
}

Font* Renderer::LoadFont(const std::string& path) {
  auto it = fonts_.find(path);
  // The entry is stored even when the load gave null, so a bad file is tried and logged once, not
  // on each request.
  if (it == fonts_.end()) it = fonts_.emplace(path, FontEntry{Font::Load(path), {}, 0}).first;
  return it->second.font.get();
}

// Matches by the font's address, so a font that did not come from LoadFont gets a null handle. The
// first request creates the texture; later ones upload only when the atlas version differs from
// the one last sent.
Texture Renderer::FontTexture(Font& font) {
  for (auto& [path, entry] : fonts_) {
    if (entry.font.get() != &font) continue;
    if (!entry.texture) {
      TextureOptions options;
      options.mipmaps = false;
      entry.texture = AddTexture(font.atlas(), options, "font:" + font.name());
      entry.uploadedVersion = font.atlasVersion();
    } else if (entry.uploadedVersion != font.atlasVersion()) {
      UpdateTexture(entry.texture, font.atlas());
      entry.uploadedVersion = font.atlasVersion();
    }
    return entry.texture;
  }
  return {};
}

void Renderer::OpenURL(std::string_view url) {
  Log("open URL ", url);
}

void Renderer::ProcessInput() {
  overlay_.Clear();
}

// Each side is at least 1, so 0x0 becomes 1x1 and an aspect ratio cannot divide by zero.
void Renderer::SetScreenSize(int width, int height) {
  screenWidth_ = std::max(width, 1);
  screenHeight_ = std::max(height, 1);
}

// The lists hold raw pointers, so a destroyed component must not stay in one. Removing a component
// that OnDisable already took off changes nothing.
void Renderer::OnComponentDestroyed(Component& component) {
  if (auto* c = dynamic_cast<Camera*>(&component)) SceneLists::Remove(scene_.cameras, c);
  if (auto* m = dynamic_cast<MeshRenderer*>(&component)) SceneLists::Remove(scene_.meshes, m);
  if (auto* k = dynamic_cast<SkinnedMeshRenderer*>(&component)) {
    SceneLists::Remove(scene_.skinned, k);
  }
  if (auto* s = dynamic_cast<SpriteRenderer*>(&component)) SceneLists::Remove(scene_.sprites, s);
  if (auto* b = dynamic_cast<BlobShadow*>(&component)) SceneLists::Remove(scene_.shadows, b);
  if (auto* p = dynamic_cast<ParticleEffect*>(&component)) {
    SceneLists::Remove(scene_.particles, p);
  }
}

}  // namespace engine
