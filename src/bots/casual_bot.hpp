#pragma once
// A player new to the game. After each painting it takes a moment to react, now and
// then sets off for a decoy tile before it sees its mistake, steers with a wobbling
// finger and knocks an opponent over only when one stands in its way. It does not hunt;
// only when nothing has happened for a long while (the last opponent sharing the
// tutorial's one tile) does it go and push the nearest one. Told to push one off, it
// goes for that one at once, stepping back for a run-up when it only leans on it, and
// waits in the tile's middle once it is knocked over. Its
// draws come from its own random stream, so the game's draws stay as they are.
#include <optional>
#include <vector>

#include "bots/bot.hpp"
#include "engine/core/random.hpp"

namespace bots {

// The opponent a push-off hint points at, and the middle of the tile it stands on.
struct PushOffSight {
  engine::Vector3 body;
  engine::Vector3 tile;
};

// What the casual player sees beyond the common view: painted tiles that are not the
// billboard's picture, the tutorial's arrow spot when it is shown, and the push-off
// hint's opponent.
struct CasualSight {
  std::vector<engine::Vector3> decoyTiles;
  std::optional<engine::Vector3> arrowSpot;
  std::optional<PushOffSight> pushOff;
};

CasualSight LookAtDecoys(const engine::Engine& engine);

class CasualBot : public Bot {
 public:
  // The stream is seeded from a copy of the game's generator at start: the same run
  // seed gives the same player, and the game's own draws are left untouched.
  explicit CasualBot(engine::Engine& engine);
  CasualBot(engine::Engine& engine, uint64_t seed);

  void ProcessInput() override;
  std::optional<engine::Vector2> Decide(const MatchView& view) override;
  void See(CasualSight sight) { sight_ = std::move(sight); }

  // Reaction after a painting: a log-normal draw around the median, kept in range.
  static constexpr double kReactionMin = 0.45;
  static constexpr double kReactionMedian = 1.0;
  static constexpr double kReactionMax = 2.4;
  static constexpr double kReactionSpread = 0.4;  // sigma of the log
  // The chance of setting off for a decoy first, and how long until it notices.
  static constexpr float kDecoyChance = 0.3f;
  static constexpr double kDecoyLookMin = 0.5;
  static constexpr double kDecoyLookMax = 1.2;
  // The finger's wobble: an angle off the aim, held for a while, and a push that is
  // never quite full.
  static constexpr float kWobbleDegrees = 25;
  static constexpr double kWobbleHoldMin = 0.25;
  static constexpr double kWobbleHoldMax = 0.7;
  static constexpr float kPushMin = 0.75f;
  // An opponent closer than this to the path ahead is in the way.
  static constexpr float kInTheWayRadius = 0.9f;
  // Held against something (a body lying there, an opponent it cannot push): after
  // kStuckSeconds with less than kStuckDistance gained on its goal it steps aside.
  static constexpr double kStuckSeconds = 0.5;
  static constexpr float kStuckDistance = 0.2f;
  static constexpr double kSidestepSeconds = 0.5;
  // With nothing painted for this long it goes for the nearest opponent.
  static constexpr double kBoredSeconds = 6;
  // Pushing off: closer than kTouching for kStuckSeconds without a knock, it is only
  // leaning on the opponent (inside its reach, so no new contact comes); it steps back
  // towards a spot kRunUp from it on the tile (at most kRunUpKeep from its middle on
  // either axis) until it is kOutOfReach away or kRunUpSeconds have passed, and charges
  // again.
  static constexpr float kTouching = 0.9f;
  static constexpr float kOutOfReach = 0.95f;
  static constexpr float kRunUp = 1.1f;
  static constexpr float kRunUpKeep = 0.8f;
  static constexpr int kRunUpDirections = 16;
  static constexpr double kRunUpSeconds = 1.0;

 private:
  struct Plan {
    double reactAt = 0;
    std::optional<engine::Vector3> decoy;
    double decoyUntil = 0;
  };

  void FollowTurn(const MatchView& view);
  std::optional<engine::Vector3> Goal(const MatchView& view);
  const engine::Vector3* Bored(const MatchView& view);
  std::optional<engine::Vector2> PushOff(const MatchView& view, const PushOffSight& prey);
  std::optional<engine::Vector2> Wobbly(std::optional<engine::Vector2> aim, double now);
  engine::Vector2 AroundObstacles(engine::Vector2 aim, engine::Vector3 goal, const MatchView& view);
  double DrawReaction();
  double Draw(double min, double max);

  engine::Random random_;
  CasualSight sight_;
  bool painted_ = false;
  double idleSince_ = -1;
  double lastLook_ = -1;  // a gap means a new match: the wait starts again
  Plan plan_;
  float wobbleRadians_ = 0;
  float push_ = 1;
  double wobbleUntil_ = -1;
  // Progress while steering: the goal and how far it was at the last look, and a
  // sidestep under way.
  engine::Vector3 progressGoal_;
  float progressDistance_ = 0;
  double progressSince_ = -1;
  double sidestepUntil_ = -1;
  float sidestepSign_ = 1;
  // Pushing off: since when it has leant on the opponent, and a run-up under way.
  double touchingSince_ = -1;
  std::optional<engine::Vector3> runUp_;
  double runUpUntil_ = -1;
};

// Where to take a run-up at an opponent on a tile: of the spots kRunUp from it on the
// player's side of it that stay on the tile, the one nearest the player; with none
// (pressed between it and the edge), kRunUp along the edge towards the tile's middle.
engine::Vector3 RunUpSpot(const PushOffSight& prey, engine::Vector3 player);

// The opponent standing within kInTheWayRadius of the straight path from `from` to
// `to`, nearest along it; null when the way is clear.
const engine::Vector3* InTheWay(const std::vector<engine::Vector3>& opponents, engine::Vector3 from,
                                engine::Vector3 to);

}  // namespace bots
