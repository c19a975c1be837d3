/*
 * Moves the camera through its views, with FixedUpdate choosing the work from three flags: follow
 * the player, look at the death target, or follow closely after a win. The fly-in and the death
 * move are tweens that raise their flag only on completion, so that tween and follow do not both
 * write the position. camOffset links the phases: the map setup or the end of the fly-in measures
 * it, and the follow and the death move read it. A missing marker or player skips the step that
 * needs it.
 */
#include "game/characters/camera_follow.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/tween/tweens.hpp"
#include "game/match/game_play_controller.hpp"
#include "game/match/tags.hpp"

namespace game {

using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

// Takes a new reference to the owning object whenever the field points somewhere else, then clears
// the caller's field once that object is dead. The field must point to a live transform when first
// seen, since its object is read through it.
engine::Transform* CameraFollow::Link::Check(engine::Transform*& field) {
  if (field != seen) {
    seen = field;
    object = field ? field->gameObject().ref() : engine::Ref<engine::GameObject>();
  }
  engine::GameObject* alive = object.Get();
  if (field && (!alive || alive->isDestroyed())) {
    field = nullptr;
    seen = nullptr;
  }
  return field;
}

void CameraFollow::Awake() {
  SetInstance(this);
  _transform = &transform();
}

void CameraFollow::Start() {
  if (PlayerPos1 && PlayerPos2) DeltaCurrentPos = PlayerPos1->position() - PlayerPos2->position();
  if (!CamPosStart) {
    engine::Log("CameraFollow: no start view marker; the camera stays where it was placed");
    return;
  }
  GamePlayController* controller = GamePlayController::instance;
  if (controller && controller->isTypeMap3X3) {
    Vector3 p = CamPosStart->localPosition();
    // Only the z part of the distance between the two player places is added; x and y of the
    // marker stay.
    p.z += DeltaCurrentPos.z;
    CamPosStart->SetLocalPosition(p);
  }
  _transform->SetLocalPosition(CamPosStart->localPosition());
}

void CameraFollow::CamOffsetMap3x3() {
  _transform->SetPosition(_transform->position() + DeltaCurrentPos);
  if (CamPosStart) CamPosStart->SetPosition(_transform->position());
  if (!CamSecondPos) return;
  CamSecondPos->SetPosition(CamSecondPos->position() + DeltaCurrentPos);
  // Measured after the marker has moved, so the offset belongs to the shifted view.
  if (PlayerPos1) camOffset = CamSecondPos->position() - PlayerPos1->position();
}

void CameraFollow::CamOffsetMap4x4() {
  if (CamSecondPos && PlayerPos2) camOffset = CamSecondPos->position() - PlayerPos2->position();
}

void CameraFollow::StartGamepLay() {
  if (!CamSecondPos) {
    engine::Log("CameraFollow: no playing view marker; no fly-in");
    return;
  }
  engine::tween::RotateLocal(*_transform, CamSecondPos->localRotation(), kFlyInSeconds);
  engine::tween::Move(*_transform, CamSecondPos->position(), kFlyInSeconds).OnComplete([this] {
    isCameraStart = true;
    // Measured from where the camera really ended, so following starts without a jump.
    if (Transform* player = FindPlayer()) camOffset = _transform->position() - player->position();
  });
}

void CameraFollow::CameraPlayerDie(engine::Transform* target) {
  targetCamera = target;
  // Stops the follow in FixedUpdate before the tween begins to write the same position.
  isCameraStart = false;
  Transform* player = FindPlayer();
  if (!player) return;
  newPos = player->position() + camOffset * 0.5f;
  engine::tween::Move(*_transform, newPos, kDieSeconds).OnComplete([this] {
    isCameraPlayerDie = true;
  });
}

void CameraFollow::CameraPlayerWin() {
  isCameraWon = true;
  isCameraStart = false;
  StartCoroutine(waitLookAtPlayer());
}

engine::Routine CameraFollow::waitLookAtPlayer() {
  co_await engine::WaitForSeconds(kWinSeconds);
  isCameraWon = false;
}

void CameraFollow::CameraStart() {
  if (CamPosStart)
    _transform->SetPositionAndRotation(CamPosStart->position(), CamPosStart->rotation());
}

void CameraFollow::CameraInShop() {
  if (CameraShop) _transform->SetPosition(CameraShop->position());
  _transform->SetLocalRotation(Quaternion::Euler(kShopTilt, 0, 0));
}

void CameraFollow::FixedUpdate() {
  GamePlayController* controller = GamePlayController::instance;
  if (controller && controller->isInShop) return;
  if (isCameraStart) {
    CameraFollowPlayer(1);
    LookAt(targetCamera, target_);
  }
  if (isCameraPlayerDie) LookAt(targetCamera, target_);
  if (isCameraWon) {
    CameraFollowPlayer(0.5f);
    LookAt(Player, player_);
  }
}

void CameraFollow::CameraFollowPlayer(float deltaOffset) {
  Transform* player = FindPlayer();
  if (!player) return;
  Vector3 at = player->position();
  newPos = at + camOffset * deltaOffset;
  // The x of camOffset is dropped to keep the camera in line with the player. With an offset of
  // (2, 10, -8) and a factor of 0.5, the goal is 5 above and 4 behind, at the player's own x.
  CamEnd = {at.x, newPos.y, newPos.z};
  _transform->SetPosition(Vector3::Slerp(_transform->position(), CamEnd, smoothFactor));
}

engine::Transform* CameraFollow::FindPlayer() {
  if (player_.Check(Player)) return Player;
  if (engine::GameObject* tagged = engine().FindWithTag(tags::kPlayer))
    Player = &tagged->transform();
  return player_.Check(Player);
}

void CameraFollow::LookAt(engine::Transform*& target, Link& link) {
  if (link.Check(target)) _transform->LookAt(target->position());
}

}  // namespace game
