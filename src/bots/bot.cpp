#include "bots/bot.hpp"

#include <limits>

#include "bots/casual_bot.hpp"
#include "engine/anim/animator.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/render/camera.hpp"
#include "game/characters/enemy_ai_controller.hpp"
#include "game/characters/player_collision.hpp"
#include "game/characters/player_controller.hpp"
#include "game/match/game_play_controller.hpp"
#include "game/match/level.hpp"
#include "game/match/tile_map.hpp"
#include "game/match/tutorial.hpp"

namespace bots {

using engine::Vector2;
using engine::Vector3;

namespace {

// Keeps the hunter's shop visits apart from the game's draws.
constexpr uint64_t kShopSalt = 0x5401'5ee5'0000'0001ull;

// Height is left out, so a jump or a fall does not change which point is nearest.
float FlatDistance(Vector3 a, Vector3 b) {
  return Vector2(a.x - b.x, a.z - b.z).magnitude();
}

// Null for an empty list; on a tie the earlier point wins. The result points into the given
// vector, so it must not outlive it.
const Vector3* Nearest(const std::vector<Vector3>& points, Vector3 from) {
  const Vector3* best = nullptr;
  float bestDistance = std::numeric_limits<float>::infinity();
  for (const Vector3& p : points) {
    if (float d = FlatDistance(p, from); d < bestDistance) {
      bestDistance = d;
      best = &p;
    }
  }
  return best;
}

bool Knockable(const game::EnemyAIController& enemy) {
  return !enemy.isDie && !enemy.isLockDie && !enemy.isOnCollision && enemy.isOnGroud &&
         enemy.isActiveAndEnabled();
}

// The floor tile under the tutorial arrow's tip as the camera sees it: the tip is placed
// so that from the playing view it points onto the tile's middle.
std::optional<Vector3> ArrowTile(const engine::Engine& engine,
                                 const game::GamePlayController& controller) {
  auto* tutorial = controller.TutorialPanel
                       ? controller.TutorialPanel->GetComponentInChildren<game::Tutorial>(true)
                       : nullptr;
  engine::GameObject* arrow = tutorial ? tutorial->Arrow : nullptr;
  if (!arrow || !arrow->activeInHierarchy() || controller.ListTileMap.empty()) return std::nullopt;
  Vector3 tip = arrow->transform().position();
  std::vector<Vector3> tiles;
  for (game::TileMap* tile : controller.ListTileMap)
    tiles.push_back(tile->transform().position());
  Vector3 seen = tip;
  float floor = tiles.front().y;
  if (engine::Camera* camera = engine::Camera::Main(engine)) {
    Vector3 eye = camera->transform().position();
    // Extends the line from the eye through the tip down to the floor. With the eye at height 10,
    // the tip at 2 and the floor at 0 the factor is 10 / 8 = 1.25. An eye level with or below the
    // tip has no such crossing, so the tip itself is used.
    if (eye.y > tip.y) seen = eye + (tip - eye) * ((eye.y - floor) / (eye.y - tip.y));
  }
  // The list is not empty here, so Nearest finds a tile; it is copied out before the local vector
  // goes away.
  return *Nearest(tiles, seen);
}

}  // namespace

MatchView LookAtMatch(const engine::Engine& engine) {
  MatchView view;
  view.now = engine.frameTime();
  game::GamePlayController* controller = game::GamePlayController::instance;
  game::PlayerController* player = game::PlayerController::instance;
  bool dead = game::PlayerCollision::instance && game::PlayerCollision::instance->isDead;
  // Outside a running round the view keeps its defaults apart from the time, and ProcessInput then
  // lifts the finger.
  if (!controller || !player || dead || !controller->isStart || controller->isWon) return view;
  view.playing = true;
  view.player = player->transform().position();
  for (engine::Transform* tile : controller->ListTarget)
    view.safeTiles.push_back(tile->position());
  // A missing ground map counts as a whole floor.
  view.floorWhole =
      !controller->CollidderGroundMap || controller->CollidderGroundMap->activeInHierarchy();
  view.arrowTile = ArrowTile(engine, *controller);
  if (game::Level* level = game::Level::instance) {
    for (game::EnemyAIController* enemy : level->ListEnemyAIController) {
      if (!Knockable(*enemy)) continue;
      // Aims at the hips when there is such a bone, and at the object's root otherwise.
      view.opponents.push_back(enemy->_hipsBone ? enemy->_hipsBone->position()
                                                : enemy->transform().position());
    }
  }
  return view;
}

void Bot::ProcessInput() {
  if (engine_.frameFrozen()) return;  // a paused game gets no fingers
  MatchView view = LookAtMatch(engine_);
  std::optional<Vector2> input = view.playing ? Decide(view) : std::nullopt;
  if (input) {
    finger_.Steer(*input);
  } else {
    finger_.Release();
  }
}

// Stick input that eases off near the target: full from kEaseRadius outwards, then in proportion
// to the distance but not below kMinInput. Within kHoldRadius there is no input, which also keeps
// the division below away from zero.
std::optional<Vector2> Bot::Towards(Vector3 from, Vector3 to) {
  Vector2 d{to.x - from.x, to.z - from.z};
  float distance = d.magnitude();
  if (distance <= kHoldRadius) return std::nullopt;
  float strength = distance >= kEaseRadius ? 1 : std::max(kMinInput, distance / kEaseRadius);
  return d / distance * strength;
}

// Full strength right up to the target, so the bot runs into it instead of stopping. On the same
// spot there is no direction to normalize, so it picks {0, 1}.
Vector2 Bot::Into(Vector3 from, Vector3 to) {
  Vector2 d{to.x - from.x, to.z - from.z};
  return d.sqrMagnitude() > 0 ? d.normalized() : Vector2{0, 1};
}

const Vector3* SafeBot::NearestSafeTile(const MatchView& view) {
  return Nearest(view.safeTiles, view.player);
}

std::optional<Vector2> SafeBot::Decide(const MatchView& view) {
  const Vector3* tile = NearestSafeTile(view);
  // The tutorial arrow counts just when no safe tile is known.
  if (!tile && view.arrowTile) tile = &*view.arrowTile;
  if (!tile) return std::nullopt;
  return Towards(view.player, *tile);
}

HunterBot::HunterBot(engine::Engine& engine)
    : SafeBot(engine), shop_(engine, engine.random().Split(kShopSalt).NextU64()) {}

void HunterBot::ProcessInput() {
  // Steps before the pause check in Bot::ProcessInput, so the shop also advances on frozen frames.
  shop_.Step();
  Bot::ProcessInput();
}

// A turn begins when safe tiles appear after a view without them; that starts the clock and clears
// the flags. fell_ then stays set until the next turn, which lets Decide tell the floor before the
// fall from the floor that came back.
void HunterBot::FollowTurn(const MatchView& view) {
  bool painted = !view.safeTiles.empty();
  if (painted && !painted_) {
    paintedAt_ = view.now;
    fell_ = false;
    secured_ = false;
  }
  painted_ = painted;
  if (!view.floorWhole) fell_ = true;
}

std::optional<Vector2> HunterBot::Decide(const MatchView& view) {
  // Must come first: the checks below read the flags it updates.
  FollowTurn(view);
  const Vector3* prey = Nearest(view.opponents, view.player);
  const Vector3* tile = NearestSafeTile(view);
  // Nothing painted, or the fall has passed and the floor is back: free to hunt.
  if (!tile || (fell_ && view.floorWhole)) {
    if (!prey) return std::nullopt;
    return Into(view.player, *prey);
  }
  if (!view.floorWhole) return SafeBot::Decide(view);
  // Stays set for the rest of the turn, so the bot has to reach the tile once before it may leave
  // it to hunt.
  if (FlatDistance(view.player, *tile) <= kOnTileRadius) secured_ = true;
  if (secured_ && prey) {
    double left = paintedAt_ + kPaintToFall - view.now;
    double there = FlatDistance(view.player, *prey) / kRunSpeed;
    double back = FlatDistance(*prey, *tile) / kRunSpeed;
    // Chases while the way there, the way back and the reserve fit in the time left. If those were
    // 1.2, 0.8 and 0.5 seconds, it would need more than 2.5. Checked anew on each decision, so a
    // chase is dropped once time runs short.
    if (there + back + kSpareSeconds < left) return Into(view.player, *prey);
  }
  return SafeBot::Decide(view);
}

// Null means no bot; "none" and an empty name give it silently, an unknown name logs a message
// first.
std::unique_ptr<Bot> MakeBot(std::string_view name, engine::Engine& engine) {
  if (name == "idle") return std::make_unique<IdleBot>(engine);
  if (name == "safe") return std::make_unique<SafeBot>(engine);
  if (name == "hunter") return std::make_unique<HunterBot>(engine);
  if (name == "casual") return std::make_unique<CasualBot>(engine);
  if (name != "none" && !name.empty()) engine::Log("--bot: no bot named \"", name, "\"");
  return nullptr;
}

}  // namespace bots
