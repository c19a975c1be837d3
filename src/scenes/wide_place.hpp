#pragma once
// Rectangles that move to other places on a wide (landscape) screen, where the floor
// fills the middle of the screen, and back on a narrow one. It sits on an object that
// stays active, so hidden rectangles are in place when they show.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/ui/rect_transform.hpp"

namespace scenes {

class WidePlaces : public engine::Component {
 public:
  // Screen width over height from which the wide places hold.
  float minAspect = 1.5f;

  // Moves `rect` to `position` from a point anchor at `anchor` on a wide screen.
  void Add(engine::ui::RectTransform& rect, engine::Vector2 anchor, engine::Vector2 position);
  void Update() override { Place(false); }

 private:
  struct Spot {
    engine::Vector2 anchorMin, anchorMax, position;
  };
  struct Entry {
    engine::Ref<engine::GameObject> object;
    engine::ui::RectTransform* rect;
    Spot narrow, wide;
  };
  void Place(bool always);

  std::vector<Entry> entries_;
  int wide_ = -1;
};

}  // namespace scenes
