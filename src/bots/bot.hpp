#pragma once
// Players for headless runs. Each frame a bot looks at the match as a person sees it
// (the floor, the pictures, where everyone stands) and moves the joystick through
// pointer events; what it does reaches the game one frame later, as a finger's would.
//   idle    never touches the joystick
//   safe    runs to the nearest safe tile after each painting and stands still there;
//           in the tutorial, to the tile the arrow points at
//   hunter  does what safe does and, while a safe tile is secured or none is painted,
//           runs into the nearest opponent; before some matches it visits the shop
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "bots/joystick_finger.hpp"
#include "bots/shop_visit.hpp"
#include "engine/core/math.hpp"
#include "engine/core/system.hpp"
#include "game/characters/player_controller.hpp"
#include "game/shared/turn_timings.hpp"

namespace engine {
class Engine;
}

namespace bots {

// What a bot sees of the match this frame.
struct MatchView {
  bool playing = false;  // the match runs and the player's character is alive
  engine::Vector3 player;
  std::vector<engine::Vector3> safeTiles;  // this turn's safe tiles, painting order
  bool floorWhole = true;                  // the floor's common ground is in place
  std::vector<engine::Vector3> opponents;  // upright opponents that can be knocked over
  // While the tutorial's arrow is shown: the floor tile it points at.
  std::optional<engine::Vector3> arrowTile;
  double now = 0;
};

MatchView LookAtMatch(const engine::Engine& engine);

class Bot : public engine::EngineSystem {
 public:
  explicit Bot(engine::Engine& engine) : engine_(engine), finger_(engine) {}
  void ProcessInput() override;

  // The stick input wanted now (x along world +x, y along world +z), or nothing to let go.
  virtual std::optional<engine::Vector2> Decide(const MatchView& view) = 0;

  // Steering towards a point: full input far away, easing in near it, nothing within
  // kHoldRadius.
  static std::optional<engine::Vector2> Towards(engine::Vector3 from, engine::Vector3 to);
  // Running into a point: full input straight at it.
  static engine::Vector2 Into(engine::Vector3 from, engine::Vector3 to);
  static constexpr float kHoldRadius = 0.3f;
  static constexpr float kEaseRadius = 1.0f;
  static constexpr float kMinInput = 0.3f;

 protected:
  engine::Engine& engine_;

 private:
  JoystickFinger finger_;
};

class IdleBot : public Bot {
 public:
  using Bot::Bot;
  std::optional<engine::Vector2> Decide(const MatchView&) override { return std::nullopt; }
};

class SafeBot : public Bot {
 public:
  using Bot::Bot;
  std::optional<engine::Vector2> Decide(const MatchView& view) override;
  static const engine::Vector3* NearestSafeTile(const MatchView& view);
};

class HunterBot : public SafeBot {
 public:
  // The shop visits draw from a stream split off the game's source at start.
  explicit HunterBot(engine::Engine& engine);
  void ProcessInput() override;
  std::optional<engine::Vector2> Decide(const MatchView& view) override;

  // From the painting to the fall, as the turn runs.
  static constexpr double kPaintToFall = game::turn::kFall;
  // The character's running speed, and the time kept in hand to be back on the tile
  // before the fall.
  static constexpr float kRunSpeed = game::PlayerController::kMoveSpeed;
  static constexpr double kSpareSeconds = 0.6;
  static constexpr float kOnTileRadius = 0.8f;

 private:
  void FollowTurn(const MatchView& view);
  bool painted_ = false;
  double paintedAt_ = 0;
  bool fell_ = false;
  bool secured_ = false;
  ShopVisit shop_;
};

// The bot for a --bot name ("idle", "safe", "hunter"); null for "none" and, with a log
// line, for a name it does not know.
std::unique_ptr<Bot> MakeBot(std::string_view name, engine::Engine& engine);

}  // namespace bots
