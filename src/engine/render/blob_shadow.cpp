#include "engine/render/blob_shadow.hpp"

#include "engine/core/engine.hpp"
#include "engine/render/renderer.hpp"

namespace engine {

BlobShadow::Look BlobShadow::LookAt(float height) const {
  if (height < -dropDistance) return {};
  // Below the ground (sinking with a falling tile) the disc fades out quickly.
  if (height < 0) {
    float k = 1 + height / dropDistance;
    return {1, opacity * k};
  }
  float t = fadeHeight > 0 ? mathf::Clamp01(height / fadeHeight) : 1;
  if (t >= 1) return {};
  return {1 - 0.35f * t, opacity * (1 - t) * (1 - t)};
}

void BlobShadow::OnEnable() {
  if (Renderer* r = Renderer::Of(engine())) SceneLists::Add(r->scene().shadows, this);
}

void BlobShadow::OnDisable() {
  if (Renderer* r = Renderer::Of(engine())) SceneLists::Remove(r->scene().shadows, this);
}

}  // namespace engine
