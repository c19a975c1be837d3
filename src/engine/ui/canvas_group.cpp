#include "engine/ui/canvas_group.hpp"

#include "engine/core/object.hpp"

namespace engine::ui {
namespace {

template <class Flag>
bool GroupsAllow(const GameObject& object, Flag flag) {
  for (const Transform* t = &object.transform(); t; t = t->parent()) {
    for (CanvasGroup* g : t->gameObject().GetComponents<CanvasGroup>()) {
      if (!g->enabled()) continue;
      if (!flag(*g)) return false;
      if (g->ignoreParentGroups) return true;
    }
  }
  return true;
}

}  // namespace

bool GroupsAllowRaycasts(const GameObject& object) {
  return GroupsAllow(object, [](const CanvasGroup& g) { return g.blocksRaycasts; });
}

bool GroupsAllowInteraction(const GameObject& object) {
  return GroupsAllow(object, [](const CanvasGroup& g) { return g.interactable; });
}

}  // namespace engine::ui
