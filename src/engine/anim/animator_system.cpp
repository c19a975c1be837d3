/*
 * Keeps the list of enabled animators and evaluates them in the order they were added. Animators
 * add and remove themselves from OnEnable and OnDisable, possibly while Animate is walking the
 * list.
 */
#include "engine/anim/animator_system.hpp"

#include <algorithm>

#include "engine/anim/animator.hpp"
#include "engine/core/engine.hpp"

namespace engine {

AnimatorSystem* AnimatorSystem::Of(const Engine& engine) {
  return engine.GetSystem<AnimatorSystem>();
}

void AnimatorSystem::Add(Animator& animator) {
  // Adding twice has no effect, so an animator is evaluated once per pass.
  if (std::find(animators_.begin(), animators_.end(), &animator) == animators_.end())
    animators_.push_back(&animator);
}

void AnimatorSystem::Remove(Animator& animator) {
  // The slot is emptied rather than erased, so indices hold for an Animate under way.
  std::replace(animators_.begin(), animators_.end(), &animator, static_cast<Animator*>(nullptr));
  Compact();
}

int AnimatorSystem::animatorCount() const {
  return static_cast<int>(std::count_if(animators_.begin(), animators_.end(),
                                        [](const Animator* a) { return a != nullptr; }));
}

void AnimatorSystem::Animate(float dt) {
  // Counts passes under way, nested ones included. An animator added during a pass lands at the
  // end and is still reached by it.
  ++depth_;
  // Index loop: a behaviour may enable or disable animators while they play.
  for (size_t i = 0; i < animators_.size(); ++i) {
    if (Animator* a = animators_[i]) a->Evaluate(dt);
  }
  --depth_;
  Compact();
}

void AnimatorSystem::OnComponentDestroyed(Component& component) {
  if (auto* a = dynamic_cast<Animator*>(&component)) Remove(*a);
}

void AnimatorSystem::Compact() {
  // Empty slots go only when no pass is walking the list.
  if (depth_ == 0) std::erase(animators_, nullptr);
}

}  // namespace engine
