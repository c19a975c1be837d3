/*
 * Puts the component on the renderer's list of skinned meshes while it is enabled; without a
 * renderer it does nothing.
 */
#include "engine/render/skinned_mesh_renderer.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/render/renderer.hpp"

namespace engine {

void SkinnedMeshRenderer::OnEnable() {
  Renderer* r = Renderer::Of(engine());
  if (!r) return;
  const MeshInfo* info = r->GetMeshInfo(mesh);
  // Only a warning: the component is listed anyway. A mesh whose highest bone is 4 has boneCount
  // 5.
  if (info && static_cast<int>(bones.size()) < info->boneCount) {
    Log("skinned mesh on \"", name(), "\" names ", info->boneCount, " bones but has ", bones.size(),
        "; the rest follow the object");
  }
  SceneLists::Add(r->scene().skinned, this);
}

void SkinnedMeshRenderer::OnDisable() {
  if (Renderer* r = Renderer::Of(engine())) SceneLists::Remove(r->scene().skinned, this);
}

}  // namespace engine
