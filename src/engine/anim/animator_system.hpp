#pragma once
// Plays every enabled animator once a frame, in the order they were enabled.
#include <vector>

#include "engine/core/system.hpp"

namespace engine {

class Animator;
class Engine;

class AnimatorSystem : public EngineSystem {
 public:
  // The engine's animation system, or null when none is installed.
  static AnimatorSystem* Of(const Engine& engine);

  void Add(Animator& animator);
  void Remove(Animator& animator);
  int animatorCount() const;

  void Animate(float dt) override;
  void OnComponentDestroyed(Component& component) override;

 private:
  void Compact();
  std::vector<Animator*> animators_;
  int depth_ = 0;
};

}  // namespace engine
