/*
 * Steers a beginner-like player through one match, one frame at a time. LookAtDecoys gathers what
 * the game shows beyond the common view, and ProcessInput stores it in sight_ before anything is
 * decided. Decide then picks the first that applies: a push-off hint, a boredom hunt, or a walk to
 * a painted goal. Reaction, wobble, sidestep and run-up live in members as end times on the view's
 * clock, so each choice carries over between frames. Distances are measured on the ground plane,
 * ignoring height.
 */
#include "bots/casual_bot.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "engine/core/engine.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "game/characters/enemy_ai_controller.hpp"
#include "game/match/game_play_controller.hpp"
#include "game/match/tile_map.hpp"
#include "game/match/tutorial.hpp"

namespace bots {

using engine::Vector2;
using engine::Vector3;

namespace {

// Keeps the casual stream apart from the game's even though both start from one seed.
constexpr uint64_t kStreamSalt = 0xC0FFEE5EEDull;
// A painted tile this close to a safe spot is that spot, not a decoy.
constexpr float kSameSpot = 0.5f;
// Looks further apart than this belong to different matches.
constexpr double kSameMatchGap = 0.5;
// Close enough to a decoy to see it is the wrong picture.
constexpr float kDecoyNoticeRadius = 0.6f;

float FlatDistance(Vector3 a, Vector3 b) {
  return Vector2(a.x - b.x, a.z - b.z).magnitude();
}

Vector2 Rotated(Vector2 v, float radians) {
  float c = std::cos(radians), s = std::sin(radians);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

std::optional<Vector3> ArrowSpot(const game::GamePlayController& controller) {
  if (!controller.TutorialPanel || !controller.TutorialPanel->activeInHierarchy()) return {};
  auto* tutorial = controller.TutorialPanel->GetComponent<game::Tutorial>();
  engine::GameObject* arrow = tutorial ? tutorial->Arrow : nullptr;
  if (!arrow || !arrow->activeInHierarchy()) return {};
  auto* trigger = arrow->GetComponentInChildren<game::TutorialTrigger>();
  if (!trigger) return {};
  return trigger->transform().position();
}

std::optional<PushOffSight> PushOffSpot(const game::GamePlayController& controller) {
  const game::TutorialHint* hint = game::TutorialHint::instance;
  if (!hint || !hint->Arrow || !hint->Arrow->activeInHierarchy() || !hint->target()) return {};
  // Both fields start at the hips, so with no standing tile in the list the tile's middle falls
  // back to the opponent's own position.
  PushOffSight sight{hint->target()->HipsPosition(), hint->target()->HipsPosition()};
  float best = std::numeric_limits<float>::infinity();
  for (const game::TileMap* tile : controller.ListTileMap) {
    if (tile->rigidBody && !tile->rigidBody->isKinematic()) continue;  // fallen
    Vector3 at = tile->transform().position();
    if (float d = FlatDistance(at, sight.body); d < best) {
      best = d;
      sight.tile = at;
    }
  }
  return sight;
}

bool NearAny(const std::vector<Vector3>& spots, Vector3 p) {
  return std::any_of(spots.begin(), spots.end(),
                     [p](Vector3 s) { return FlatDistance(s, p) < kSameSpot; });
}

}  // namespace

CasualSight LookAtDecoys(const engine::Engine&) {
  CasualSight sight;
  game::GamePlayController* controller = game::GamePlayController::instance;
  if (!controller) return sight;
  sight.arrowSpot = ArrowSpot(*controller);
  sight.pushOff = PushOffSpot(*controller);
  std::vector<Vector3> safe;
  for (engine::Transform* t : controller->ListTarget)
    safe.push_back(t->position());
  // The arrow's tile carries a picture too; without this it would be listed as a decoy.
  if (sight.arrowSpot) safe.push_back(*sight.arrowSpot);
  for (game::TileMap* tile : controller->ListTileMap) {
    if (!tile->spRenderer || !tile->spRenderer->sprite) continue;
    Vector3 at = tile->transform().position();
    if (!NearAny(safe, at)) sight.decoyTiles.push_back(at);
  }
  return sight;
}

// Splits each opponent's offset into a part along the path and a part across it. Walking from (0,
// 0) to (4, 0) with an opponent at (2, 0.5), ahead is 2 and aside is 0.5, under 0.9, so it blocks.
// The result points into the caller's vector and lasts only as long as that does.
const Vector3* InTheWay(const std::vector<Vector3>& opponents, Vector3 from, Vector3 to) {
  Vector2 path{to.x - from.x, to.z - from.z};
  float length = path.magnitude();
  if (length <= 0) return nullptr;
  Vector2 along = path / length;
  const Vector3* first = nullptr;
  float firstAlong = std::numeric_limits<float>::infinity();
  for (const Vector3& o : opponents) {
    Vector2 d{o.x - from.x, o.z - from.z};
    float ahead = Vector2::Dot(d, along);
    // Opponents behind the start or beyond the goal don't block, however close they are.
    if (ahead <= 0 || ahead >= length) continue;
    float aside = std::abs(d.x * along.y - d.y * along.x);
    if (aside < CasualBot::kInTheWayRadius && ahead < firstAlong) {
      firstAlong = ahead;
      first = &o;
    }
  }
  return first;
}

CasualBot::CasualBot(engine::Engine& engine)
    : Bot(engine), random_(engine.random().Split(kStreamSalt)) {}

CasualBot::CasualBot(engine::Engine& engine, uint64_t seed) : Bot(engine), random_(seed) {}

void CasualBot::ProcessInput() {
  // The whole sight is replaced first, so decisions made after this use the current tiles and
  // hints.
  See(LookAtDecoys(engine_));
  Bot::ProcessInput();
}

double CasualBot::Draw(double min, double max) {
  return min + (max - min) * random_.value();
}

double CasualBot::DrawReaction() {
  // Box-Muller; 1 - value keeps the log away from zero.
  double u = 1.0 - random_.value() * 0.999999;
  double v = random_.value();
  double normal = std::sqrt(-2.0 * std::log(u)) * std::cos(2.0 * std::numbers::pi * v);
  // The exponential makes slow reactions stretch further than quick ones: a normal of 1 gives
  // about 1.49 s, -1 about 0.67 s. At -3 it would be 0.30 s, which the clamp lifts to 0.45.
  double reaction = kReactionMedian * std::exp(kReactionSpread * normal);
  return std::clamp(reaction, kReactionMin, kReactionMax);
}

void CasualBot::FollowTurn(const MatchView& view) {
  bool painted = !view.safeTiles.empty() || sight_.arrowSpot.has_value();
  // Only the change from unpainted to painted makes a new plan; drawing on every painted frame
  // would keep pushing reactAt away.
  if (painted && !painted_) {
    plan_ = {};
    plan_.reactAt = view.now + DrawReaction();
    if (!sight_.decoyTiles.empty() && random_.value() < kDecoyChance) {
      int pick = random_.Range(0, static_cast<int>(sight_.decoyTiles.size()));
      plan_.decoy = sight_.decoyTiles[pick];
      // The look is counted from the reaction, not the painting: painted at 10.0 with a reaction
      // of 1.2 and a look of 0.8, it heads for the decoy from 11.2 until 12.0 at the latest.
      plan_.decoyUntil = plan_.reactAt + Draw(kDecoyLookMin, kDecoyLookMax);
    }
  }
  painted_ = painted;
}

std::optional<Vector3> CasualBot::Goal(const MatchView& view) {
  if (!painted_ || view.now < plan_.reactAt) return {};
  if (plan_.decoy) {
    bool noticed = view.now >= plan_.decoyUntil ||
                   FlatDistance(view.player, *plan_.decoy) < kDecoyNoticeRadius;
    if (!noticed) return plan_.decoy;
    // Dropping the decoy is final for this painting, so stepping away from it can't make it the
    // goal again.
    plan_.decoy.reset();
  }
  // painted_ is set, so with no safe tiles the arrow spot must be what counted as painted.
  if (view.safeTiles.empty()) return sight_.arrowSpot;
  return *SafeBot::NearestSafeTile(view);
}

// Angle and strength are drawn together and held for 0.25 to 0.7 s; fresh draws each frame would
// average out to a jitter around the true aim.
std::optional<Vector2> CasualBot::Wobbly(std::optional<Vector2> aim, double now) {
  if (!aim) return aim;
  if (now >= wobbleUntil_) {
    float max = kWobbleDegrees * std::numbers::pi_v<float> / 180;
    wobbleRadians_ = static_cast<float>(Draw(-max, max));
    push_ = static_cast<float>(Draw(kPushMin, 1));
    wobbleUntil_ = now + Draw(kWobbleHoldMin, kWobbleHoldMax);
  }
  return Rotated(*aim, wobbleRadians_) * push_;
}

const Vector3* CasualBot::Bored(const MatchView& view) {
  // Relies on FollowTurn having updated painted_ this frame. While tiles are painted the wait
  // restarts every frame, so the six seconds run from the last painted one.
  if (painted_ || idleSince_ < 0 || view.now - lastLook_ > kSameMatchGap) idleSince_ = view.now;
  lastLook_ = view.now;
  if (view.now - idleSince_ < kBoredSeconds) return nullptr;
  const Vector3* nearest = nullptr;
  for (const Vector3& o : view.opponents) {
    if (!nearest || FlatDistance(o, view.player) < FlatDistance(*nearest, view.player))
      nearest = &o;
  }
  return nearest;
}

// Compares progress over windows of kStuckSeconds. If the goal was 3.0 away and is 2.9 half a
// second later, the gain of 0.1 is under 0.2 and it turns a quarter circle left or right at
// random. A goal that moved by kSameSpot or more starts a new window instead.
Vector2 CasualBot::AroundObstacles(Vector2 aim, Vector3 goal, const MatchView& view) {
  auto aside = [&] { return Rotated(aim, sidestepSign_ * std::numbers::pi_v<float> / 2); };
  if (view.now < sidestepUntil_) return aside();
  float distance = FlatDistance(view.player, goal);
  bool sameGoal = progressSince_ >= 0 && FlatDistance(goal, progressGoal_) < kSameSpot;
  if (sameGoal && view.now - progressSince_ < kStuckSeconds) return aim;
  bool stuck = sameGoal && progressDistance_ - distance < kStuckDistance;
  progressGoal_ = goal;
  progressDistance_ = distance;
  progressSince_ = view.now;
  if (!stuck) return aim;
  sidestepSign_ = random_.value() < 0.5f ? -1.0f : 1.0f;
  sidestepUntil_ = view.now + kSidestepSeconds;
  progressSince_ = -1;  // the next look starts after the sidestep
  return aside();
}

Vector3 RunUpSpot(const PushOffSight& prey, Vector3 player) {
  Vector2 side{player.x - prey.body.x, player.z - prey.body.z};
  // Standing exactly on the opponent gives no direction to normalise, so a fixed one is used.
  side = side.sqrMagnitude() > 0 ? side.normalized() : Vector2{0, 1};
  std::optional<Vector3> best;
  float bestDistance = std::numeric_limits<float>::infinity();
  for (int k = 0; k < CasualBot::kRunUpDirections; ++k) {
    float a = 2 * std::numbers::pi_v<float> * k / CasualBot::kRunUpDirections;
    Vector2 out{std::cos(a), std::sin(a)};
    Vector3 spot{prey.body.x + CasualBot::kRunUp * out.x, player.y,
                 prey.body.z + CasualBot::kRunUp * out.y};
    bool onTile = std::abs(spot.x - prey.tile.x) <= CasualBot::kRunUpKeep &&
                  std::abs(spot.z - prey.tile.z) <= CasualBot::kRunUpKeep;
    // Spots across the opponent are dropped because reaching them would mean walking through it.
    // With the opponent in the tile's middle only the diagonals stay on the tile: 1.1 out at 45
    // degrees is 0.78 on each axis, within 0.8, while straight out is 1.1.
    if (!onTile || Vector2::Dot(out, side) < 0) continue;
    if (float d = FlatDistance(spot, player); d < bestDistance) {
      bestDistance = d;
      best = spot;
    }
  }
  if (best) return *best;
  // Pressed between the opponent and the edge: along the edge, towards the tile's middle.
  Vector2 along{-side.y, side.x};
  if (Vector2::Dot(along, {prey.tile.x - player.x, prey.tile.z - player.z}) < 0) along = -along;
  return player + Vector3{along.x, 0, along.y} * CasualBot::kRunUp;
}

std::optional<Vector2> CasualBot::PushOff(const MatchView& view, const PushOffSight& prey) {
  if (!NearAny(view.opponents, prey.body)) {
    // Knocked over: it flies off or gets up again; wait for it in the tile's middle
    // rather than run after it over the edge.
    runUp_.reset();
    touchingSince_ = -1;
    return Towards(view.player, prey.tile);
  }
  if (runUp_) {
    // kOutOfReach is a little above kTouching, so a run-up ended by distance doesn't count as
    // leaning again at once, and below kRunUp, so it can end before the spot is reached.
    bool outOfReach = FlatDistance(view.player, prey.body) >= kOutOfReach;
    if (!outOfReach && view.now < runUpUntil_) return Into(view.player, *runUp_);
    runUp_.reset();
    touchingSince_ = -1;
  }
  if (FlatDistance(view.player, prey.body) >= kTouching) {
    touchingSince_ = -1;
  } else if (touchingSince_ < 0) {
    touchingSince_ = view.now;
  } else if (view.now - touchingSince_ >= kStuckSeconds) {
    // The spot is chosen once and kept; backing off starts with the next call, as this one still
    // pushes.
    runUp_ = RunUpSpot(prey, view.player);
    runUpUntil_ = view.now + kRunUpSeconds;
  }
  return Wobbly(Into(view.player, prey.body), view.now);
}

std::optional<Vector2> CasualBot::Decide(const MatchView& view) {
  // Must come first: Bored and Goal both read the painted_ and plan_ it sets.
  FollowTurn(view);
  if (sight_.pushOff) return PushOff(view, *sight_.pushOff);
  if (const Vector3* prey = Bored(view)) return Wobbly(Into(view.player, *prey), view.now);
  std::optional<Vector3> goal = Goal(view);
  std::optional<Vector2> aim = goal ? Towards(view.player, *goal) : std::nullopt;
  if (!aim) {
    progressSince_ = -1;  // standing still on purpose is no lack of progress
    return std::nullopt;
  }
  // The aim turns to the blocker, but progress is still measured to the real goal, so a blocker
  // that won't budge leads to a sidestep.
  if (const Vector3* opponent = InTheWay(view.opponents, view.player, *goal)) {
    aim = Into(view.player, *opponent);
  }
  return Wobbly(AroundObstacles(*aim, *goal, view), view.now);
}

}  // namespace bots
