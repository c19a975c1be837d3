#pragma once
// The small arena components: the billboard, the picture lists, the way points of a
// floor, the floor's common collider and the scenery sets.
#include <string_view>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/render/material.hpp"
#include "engine/render/sprite_renderer.hpp"

namespace game {

// The sign that shows each turn's picture; its id marks the safe tiles.
class Billboard : public engine::Component {
 public:
  static constexpr int kSafeId = 100000;

  int id = 0;
  engine::SpriteRenderer* spriteRenderer = nullptr;

  void Awake() override;
  void Start() override;
};

// The picture lists and the platform materials. Entry k of both picture lists shows
// the same picture.
class MapController : public engine::Component, public engine::SharedInstance<MapController> {
 public:
  std::vector<engine::Sprite> listSprite;
  std::vector<engine::Sprite> listSpritePlatform;
  std::vector<engine::Material> ListFlatform;

  void Awake() override { SetInstance(this); }
};

// The way points of one floor; entry k is also where opponent k spawns.
class WayPoints : public engine::Component {
 public:
  std::vector<engine::Transform*> ListWayPoints;

  void Awake() override;
};

// Marks the floor's common collider object.
class Ground : public engine::Component {
 public:
  void Start() override;
};

// The scenery sets; all start hidden.
class EviromentController : public engine::Component {
 public:
  std::vector<engine::GameObject*> ListEnvironment;

  void GetCurrentEnviroment(int index);
  void DeActiveCurrentEnviroment(int curentIndex, int newIndex);
};

}  // namespace game
