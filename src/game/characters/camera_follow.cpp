/*
 * Moves the camera from the start view through a fly-in to following the player, and then to a
 * closer view on death or a win. Start places it at the start marker, StartGamepLay tweens it to
 * the playing marker, and FlyInDone sets isCameraStart, after which FixedUpdate does the
 * following. The death and win calls clear that flag and set their own, so the flags decide what
 * each fixed step does. Reframe fits offset and field of view to the window and grid, and the
 * other methods use its result once framed_ is set.
 */
#include "game/characters/camera_follow.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/render/camera.hpp"
#include "engine/tween/tweens.hpp"
#include "game/shared/match_view.hpp"
#include "game/shared/tags.hpp"

namespace game {

using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

// A raw pointer cannot tell that its object is gone, so a reference is taken when the field
// changes and tested on later calls. A destroyed target sets the field to null. Each field needs
// its own Link, and its object must still exist at the first check.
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
  // Saved before framing or the fly-in changes it, so CameraStart can restore it.
  if (auto* camera = GetComponent<engine::Camera>()) startFieldOfView_ = camera->fieldOfView;
  if (PlayerPos1 && PlayerPos2) DeltaCurrentPos = PlayerPos1->position() - PlayerPos2->position();
  if (!CamPosStart) {
    engine::Log("CameraFollow: no start view marker; the camera stays where it was placed");
    return;
  }
  const MatchView* match = MatchView::instance;
  if (match && match->grid3x3()) {
    Vector3 p = CamPosStart->localPosition();
    p.z += DeltaCurrentPos.z;
    CamPosStart->SetLocalPosition(p);
  }
  _transform->SetLocalPosition(CamPosStart->localPosition());
  Reframe();
}

void CameraFollow::Reframe() {
  const MatchView* match = MatchView::instance;
  auto* camera = GetComponent<engine::Camera>();
  const bool is3X3 = match && match->grid3x3();
  const float half = is3X3 ? framingRules.floorHalf3X3 : framingRules.floorHalf4X4;
  if (!camera || half <= 0) return;
  const float aspect = camera->aspect();
  // FixedUpdate calls this every step, so the work is repeated only when the aspect or the grid
  // has changed.
  if (framed_ && aspect == framedAspect_ && is3X3 == framed3X3_) return;
  // The scene's offsets are from the player's 4x4 spot; the 3x3 floor keeps the views
  // where they stood and so has them from farther back by the spots' difference.
  Vector3 shift{};
  if (is3X3 && PlayerPos1 && PlayerPos2) shift = PlayerPos2->position() - PlayerPos1->position();
  framing = FrameFloor(framingRules, aspect, half, shift);
  framedShift_ = shift;
  framed_ = true;
  framedAspect_ = aspect;
  framed3X3_ = is3X3;
  Transform* spot = is3X3 ? PlayerPos1 : PlayerPos2;
  // Moves the fly-in's goal to the framed view. A spot at (0, 0, -3) with an offset of (0, 8, -5)
  // puts the marker at (0, 8, -8).
  if (CamSecondPos && spot) CamSecondPos->SetPosition(spot->position() + framing.offset);
  // Outside following and winning the current view is left alone; the fly-in applies the new
  // framing later.
  if (isCameraStart || isCameraWon) {
    camOffset = framing.offset;
    camera->fieldOfView = framing.fieldOfView;
  }
}

// Shifting the marker by the spots' difference keeps the offset the 4x4 map has. With the marker
// at z -9 and spots at -4 (4x4) and -2 (3x3), the marker moves to -7 and the offset is -5, just as
// -9 is from -4. Each call shifts the camera and markers again.
void CameraFollow::CamOffsetMap3x3() {
  _transform->SetPosition(_transform->position() + DeltaCurrentPos);
  if (CamPosStart) CamPosStart->SetPosition(_transform->position());
  if (!CamSecondPos) return;
  CamSecondPos->SetPosition(CamSecondPos->position() + DeltaCurrentPos);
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
  // Brings the marker and field of view up to date before the tweens read them.
  Reframe();
  auto* camera = GetComponent<engine::Camera>();
  if (framed_ && camera) {
    engine::tween::Float(
        gameObject(), [camera] { return camera->fieldOfView; },
        [camera](float fov) { camera->fieldOfView = fov; }, framing.fieldOfView, kFlyInSeconds);
  }
  engine::tween::RotateLocal(*_transform, CamSecondPos->localRotation(), kFlyInSeconds);
  engine::tween::Move(*_transform, CamSecondPos->position(), kFlyInSeconds).OnComplete([this] {
    FlyInDone();
  });
}

void CameraFollow::FlyInDone() {
  isCameraStart = true;
  if (framed_) {
    // A framed view follows at its own offset, wherever the player went meanwhile.
    camOffset = framing.offset;
    if (auto* camera = GetComponent<engine::Camera>()) camera->fieldOfView = framing.fieldOfView;
    return;
  }
  // Without framing, the offset is taken from where the camera ended, so following starts without
  // a jump.
  if (Transform* player = FindPlayer()) camOffset = _transform->position() - player->position();
}

void CameraFollow::CameraPlayerDie(engine::Transform* target) {
  targetCamera = target;
  isCameraStart = false;
  Transform* player = FindPlayer();
  if (!player) return;
  // A framed view moves in from the portrait view's offset whatever the window: a nearer
  // landscape view would end the move among the tiles, under the floor's level.
  const Vector3 offset = framed_ ? framingRules.portrait.offset + framedShift_ : camOffset;
  // Stops halfway along the offset: a player at the origin with offset (0, 8, -6) gives (0, 4,
  // -3). Turning toward the target begins once the move is done.
  newPos = player->position() + offset * 0.5f;
  engine::tween::Move(*_transform, newPos, kDieSeconds).OnComplete([this] {
    isCameraPlayerDie = true;
  });
}

// Clears the normal follow so that the two do not pull the camera to different offsets.
// FixedUpdate then follows at half the offset until the coroutine ends it.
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
  auto* camera = GetComponent<engine::Camera>();
  if (camera && startFieldOfView_ > 0) camera->fieldOfView = startFieldOfView_;
}

void CameraFollow::CameraInShop() {
  if (CameraShop) _transform->SetPosition(CameraShop->position());
  _transform->SetLocalRotation(Quaternion::Euler(kShopTilt, 0, 0));
}

void CameraFollow::FixedUpdate() {
  const MatchView* match = MatchView::instance;
  // Returning early keeps the shop view from being overwritten by following.
  if (match && match->inShop()) return;
  Reframe();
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
  // The camera keeps the player's x and applies the offset in height and depth; a framed
  // view holds the player's place inside its follow box first.
  const Vector3 held = framed_ ? framing.Hold(at) : at;
  // Takes the player's height and depth offset but no sideways one. With the player at (6, 0, 2),
  // held at (4, 0, 1) and offset (0, 8, -6), newPos is (6, 8, -4) and the goal is (4, 8, -5).
  CamEnd = {held.x, newPos.y, newPos.z - at.z + held.z};
  _transform->SetPosition(Vector3::Slerp(_transform->position(), CamEnd, smoothFactor));
}

// Searches by tag only when the known player is missing or destroyed. The second check records a
// reference to the one found, and the result is null if there is none.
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
