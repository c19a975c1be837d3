#pragma once
// One floor tile: in place (kinematic, tagged "Ground"), falling (dynamic), or fallen
// (tagged "Default") until the reset brings it back from below.
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/render/handles.hpp"
#include "game/shared/tags.hpp"

namespace engine {
class BoxCollider;
class Rigidbody;
class SpriteRenderer;
}  // namespace engine

namespace game {

class TileMap : public engine::Component {
 public:
  static constexpr float kRiseDepth = 2.0f;
  static constexpr float kRiseSeconds = 0.5f;
  static constexpr float kTagDelay = 1.0f;

  int id = 0;
  int originId = 0;
  engine::SpriteRenderer* spRenderer = nullptr;
  engine::Rigidbody* rigidBody = nullptr;
  engine::BoxCollider* collider = nullptr;
  engine::Vector3 oriPos{};
  engine::Vector3 secondPos{};
  std::string newTag = tags::kDefault;
  std::string originTag = tags::kGround;

  void Awake() override;
  void Fall();
  engine::Routine waitChangeTag();
  void ResetNewTurn();

  // Picture and collider switches the turn cycle uses.
  void SetPicture(engine::Sprite sprite);
  void ClearPicture();
  void SetColliderEnabled(bool enabled);
};

}  // namespace game
