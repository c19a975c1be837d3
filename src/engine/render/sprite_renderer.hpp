#pragma once
// A picture on an object in the world: a quad of `size` units in the object's local x/y
// plane, seen from both sides, its top towards local +y. No sprite: nothing is drawn.
#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/render/handles.hpp"

namespace engine {

class SpriteRenderer : public Component {
 public:
  Sprite sprite;
  Color color = Color::white();
  Vector2 size{1, 1};
  bool flipX = false;
  int sortingOrder = 0;  // higher draws later, over lower ones
  bool unlit = true;     // pictures keep their colours; false shades them like meshes

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
