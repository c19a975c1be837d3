/*
 * Moves a floor tile between resting, falling and rising by switching its rigidbody between
 * kinematic and dynamic. Awake records the resting place, Fall releases the tile and retags it
 * after a delay, and ResetNewTurn undoes both and tweens the tile up from below.
 */
#include "game/match/tile_map.hpp"

#include "engine/core/engine.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/tween/tweens.hpp"

namespace game {

void TileMap::Awake() {
  // Kept because the turn cycle overwrites id on safe tiles.
  originId = id;
  oriPos = transform().position();
  secondPos = {oriPos.x, oriPos.y - kRiseDepth, oriPos.z};
}

void TileMap::Fall() {
  if (rigidBody) rigidBody->SetIsKinematic(false);
  ClearPicture();
  StartCoroutine(waitChangeTag());
}

engine::Routine TileMap::waitChangeTag() {
  co_await engine::WaitForSeconds(kTagDelay);
  gameObject().SetTag(newTag);
}

void TileMap::ResetNewTurn() {
  id = originId;
  // A fallen tile still waiting to change its tag must not retag it after the reset.
  StopAllCoroutines();
  // Physics lets go of the body before the tile is placed and tweened, so gravity can't pull
  // against the rise.
  if (rigidBody) rigidBody->SetIsKinematic(true);
  gameObject().SetTag(originTag);
  transform().SetPosition(secondPos);
  transform().SetRotation(engine::Quaternion::identity());
  engine::tween::Move(transform(), oriPos, kRiseSeconds);
}

void TileMap::SetPicture(engine::Sprite sprite) {
  if (spRenderer) spRenderer->sprite = sprite;
}

void TileMap::ClearPicture() {
  SetPicture({});
}

void TileMap::SetColliderEnabled(bool enabled) {
  if (collider) collider->SetEnabled(enabled);
}

}  // namespace game
