#pragma once
// A soft dark disc on the ground under the object, so players read where a character
// stands. It shrinks and fades as the object rises and disappears once it falls below.
#include "engine/core/component.hpp"

namespace engine {

class BlobShadow : public Component {
 public:
  float radius = 0.45f;
  float opacity = 0.45f;
  float groundY = 0;          // used when the renderer has no ground probe
  float baseHeight = 0;       // its own height over the ground when standing (hips, say)
  float fadeHeight = 3;       // fully faded this far above the ground
  float dropDistance = 0.6f;  // hidden once this far below the ground

  // The disc for an object at height `height` above the ground: scale of the radius
  // and of the opacity, both 0 when hidden.
  struct Look {
    float radiusScale = 0;
    float alpha = 0;
  };
  Look LookAt(float height) const;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
