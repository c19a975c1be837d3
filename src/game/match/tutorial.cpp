/*
 * Teaches level 1 in two stages. Before the drop, Tutorial swaps its screens on a timer and
 * TutorialArrow bobs over its place, until the player enters TutorialTrigger, which has the match
 * controller drop the floor. The controller then calls TutorialHint::FloorDropped, which records
 * the tiles still in place. From there TutorialHint::Update points an arrow at the nearest
 * opponent standing on one of them, until none is left or the match is over.
 */
#include "game/match/tutorial.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/trace.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/tween/tweens.hpp"
#include "game/characters/enemy_ai_controller.hpp"
#include "game/characters/player_controller.hpp"
#include "game/match/game_play_controller.hpp"
#include "game/match/level.hpp"
#include "game/match/tile_map.hpp"
#include "game/shared/analytics_controller.hpp"
#include "game/shared/tags.hpp"

namespace game {
namespace {

// Emits its event at each call with a screen, changed or not, so a caller that may be repeating
// itself tests activeSelf first.
void Show(engine::GameObject* screen, bool shown) {
  if (!screen) return;
  screen->SetActive(shown);
  engine::Trace::Emit("panel",
                      engine::json::Value::Object({{"name", screen->name()}, {"shown", shown}}));
}

constexpr const char* kPushOff = "push_off";
constexpr const char* kPushOffArrow = "push_off_arrow";

// Height is left out: (0, 5, 0) and (3, 0, 4) are 5 apart.
float FlatDistance(engine::Vector3 a, engine::Vector3 b) {
  return std::hypot(a.x - b.x, a.z - b.z);
}

}  // namespace

void Tutorial::Awake() {
  // Held as a reference that can be asked whether the arrow still exists, since the arrow may be
  // gone by the time OnDisable or the timed step needs it.
  if (Arrow) arrow_ = Arrow->ref();
  TutorialBegin();
}

void Tutorial::OnDisable() {
  engine::GameObject* arrow = arrow_.Get();
  if (arrow && !arrow->isDestroyed() && arrow->activeSelf()) Show(arrow, false);
}

void Tutorial::TutorialBegin() {
  if (auto* analytics = AnalyticsController::instance) {
    analytics->TutorialBegin();
    analytics->TutorialStep(1);
  }
  Show(TutorialStep1, true);
  StartCoroutine(waitTutorialStep());
}

engine::Routine Tutorial::waitTutorialStep() {
  co_await engine::WaitForSeconds(kStepSeconds);
  Show(TutorialStep1, false);
  Show(TutorialStep2, true);
  if (engine::GameObject* arrow = arrow_.Get()) Show(arrow, true);
  if (auto* analytics = AnalyticsController::instance) {
    analytics->TutorialStep(2);
    // Completion is reported as soon as the second screen shows; it doesn't wait for the player to
    // act on it.
    analytics->TutorialComplete();
  }
}

void TutorialArrow::Start() {
  originPos = transform().position();
  secondPos = {originPos.x, originPos.y + highdistance, originPos.z};
  DoActionTutorial();
}

// One leg up and one leg down, each started when the one before completes. The second leg's
// completion calls this method again, so the bobbing has no end of its own.
void TutorialArrow::DoActionTutorial() {
  engine::tween::Move(transform(), secondPos, kHalfBobSeconds).OnComplete([this] {
    engine::tween::Move(transform(), originPos, kHalfBobSeconds).OnComplete([this] {
      DoActionTutorial();
    });
  });
}

void TutorialTrigger::OnTriggerEnter(engine::Collider& other) {
  // The flag makes the drop happen once, however often the player comes back into the trigger.
  if (!other.CompareTag(tags::kPlayer) || isDetectionPlayer) return;
  isDetectionPlayer = true;
  if (auto* controller = GamePlayController::instance) controller->FallingTileMap();
  if (Tutorial) Show(Tutorial, false);
}

// ---- TutorialHint ---------------------------------------------------------------

void TutorialHint::Awake() {
  SetInstance(this);
  if (Instruction) Instruction->SetActive(false);
  if (Arrow) Arrow->SetActive(false);
}

// Has to run after the tiles were told to fall, because a tile that is no longer kinematic is how
// a falling one is recognised. The footprints are a snapshot and aren't updated later.
void TutorialHint::FloorDropped() {
  droppedAt_ = engine().frameTime();
  left_.clear();
  auto* controller = GamePlayController::instance;
  for (const TileMap* tile : controller ? controller->ListTileMap : std::vector<TileMap*>{}) {
    if (tile->rigidBody && !tile->rigidBody->isKinematic()) continue;  // falling
    // Half sizes are stored for the distance test from the centre. A tile without a collider gets
    // a size of zero and is left with just the edge margin around its centre.
    engine::Vector3 size = tile->collider ? tile->collider->size() : engine::Vector3{};
    left_.push_back({tile->transform().position(), size.x / 2, size.z / 2});
  }
  if (left_.empty()) droppedAt_ = -1;  // nothing left to stand on
}

// With a centre at x = 4 and half width 1.5, x may run from 2.5 to 5.5, plus kEdgeMargin on both
// sides; z works the same way. Height has a lower limit only, so a body in the air above a tile
// still counts.
bool TutorialHint::OnWhatIsLeft(engine::Vector3 body) const {
  return std::any_of(left_.begin(), left_.end(), [body](const Footprint& f) {
    return body.y >= f.centre.y - kFallenDepth &&
           std::abs(body.x - f.centre.x) <= f.halfX + kEdgeMargin &&
           std::abs(body.z - f.centre.z) <= f.halfZ + kEdgeMargin;
  });
}

void TutorialHint::Update() {
  // A negative time means there is nothing to hint at: no drop yet, or the hint is finished.
  if (droppedAt_ < 0 || engine().frameTime() - droppedAt_ < kDelaySeconds) return;
  auto* controller = GamePlayController::instance;
  bool playing = controller && controller->MatchPlaying();
  PointAt(playing ? StandingNearestPlayer() : nullptr);
  ShowInstruction(target_ != nullptr);
  // The arrow and the text were hidden just above, so this can end the updates. PlaceArrow returns
  // early in this frame because the target is null, and never works with the -1.
  if (!playing) droppedAt_ = -1;  // the match is over: nothing more to tell
  PlaceArrow();
}

// The opponent pointed at gets a head start of 0.0001 so the arrow doesn't flicker between two at
// nearly equal distance: at 3.00005 it counts as 2.99995 and still beats another at 3. Without a
// player the distances are taken from the origin.
EnemyAIController* TutorialHint::StandingNearestPlayer() const {
  if (!Level::instance) return nullptr;
  engine::Vector3 player = PlayerController::instance
                               ? PlayerController::instance->transform().position()
                               : engine::Vector3{};
  EnemyAIController* nearest = nullptr;
  float best = std::numeric_limits<float>::infinity();
  for (EnemyAIController* enemy : Level::instance->ListEnemyAIController) {
    if (enemy->isDie || enemy->isDestroyed()) continue;
    engine::Vector3 body = enemy->HipsPosition();
    if (!OnWhatIsLeft(body)) continue;
    // Ties keep the earlier one, and the one pointed at already.
    float d = FlatDistance(body, player) - (enemy == target_ ? 1e-4f : 0);
    if (d < best) {
      best = d;
      nearest = enemy;
    }
  }
  return nearest;
}

void TutorialHint::PointAt(EnemyAIController* enemy) {
  if (enemy == target_) return;
  // Set even when there is no arrow, because Update decides from the target whether the
  // instruction shows.
  target_ = enemy;
  if (!Arrow) return;
  if (enemy) {
    Arrow->SetActive(true);
    engine::Trace::Emit(
        "hint", engine::json::Value::Object(
                    {{"name", kPushOffArrow}, {"shown", true}, {"enemy", enemy->SpawnIndex()}}));
  } else if (Arrow->activeSelf()) {
    Arrow->SetActive(false);
    engine::Trace::Emit("hint",
                        engine::json::Value::Object({{"name", kPushOffArrow}, {"shown", false}}));
  }
}

void TutorialHint::ShowInstruction(bool shown) {
  if (!Instruction || Instruction->activeSelf() == shown) return;
  Instruction->SetActive(shown);
  engine::Trace::Emit("hint", engine::json::Value::Object({{"name", kPushOff}, {"shown", shown}}));
}

void TutorialHint::PlaceArrow() {
  if (!Arrow || !target_) return;
  // The phase runs from 0 to 1 in each kBobSeconds, counted from the drop, so the movement goes on
  // evenly when the target changes. The lift is 0 at phase 0, half of bobHeight at 0.25 and all of
  // it at 0.5.
  double phase = std::fmod(engine().frameTime() - droppedAt_, kBobSeconds) / kBobSeconds;
  float bob = bobHeight * 0.5f * (1 - static_cast<float>(std::cos(2 * std::numbers::pi * phase)));
  Arrow->transform().SetPosition(target_->HipsPosition() +
                                 engine::Vector3{0, arrowHeight + bob, 0});
}

}  // namespace game
