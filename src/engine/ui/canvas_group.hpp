#pragma once
// A common opacity and input switch for an object and everything under it. Opacity
// multiplies down the tree; it does not change hits, so a fully transparent group still
// blocks the pointer while blocksRaycasts is on (and takes no clicks while it is not
// interactable).
#include "engine/core/component.hpp"
#include "engine/tween/targets.hpp"

namespace engine::ui {

class CanvasGroup : public Component, public tween::Fadeable {
 public:
  float alpha = 1;
  // Off: nothing under the group is hit; the pointer reaches what lies behind.
  bool blocksRaycasts = true;
  // Off: the controls under the group ignore the pointer (they still block it).
  bool interactable = true;
  // Groups above this one have no say over its tree.
  bool ignoreParentGroups = false;

  float GetOpacity() const override { return alpha; }
  void SetOpacity(float opacity) override { alpha = opacity; }
};

}  // namespace engine::ui

namespace engine {
class GameObject;
}

namespace engine::ui {

// What the groups from an object up say: may its graphics be hit, may its controls act.
bool GroupsAllowRaycasts(const GameObject& object);
bool GroupsAllowInteraction(const GameObject& object);

}  // namespace engine::ui
