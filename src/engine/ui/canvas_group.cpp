#include "engine/ui/canvas_group.hpp"

#include "engine/core/object.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine::ui {
namespace {

// Walks up the rectangles from the object: the first group that says no decides, the
// first that ignores its parents ends the walk.
template <class Flag>
bool GroupsAllow(const GameObject& object, Flag flag) {
  for (const RectTransform* r = object.GetComponent<RectTransform>(); r; r = r->parentRect()) {
    for (CanvasGroup* g : r->parts().groups) {
      if (g->isDestroyed() || !g->enabled()) continue;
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
