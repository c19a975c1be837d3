// The push-off hint of level 1 in the real "MainMenu" of a headless run: opponents are
// set on the safe tile (or well off it) as the player steps onto the trigger, and each
// that stands there is pointed at until it is moved off and falls.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/session.hpp"
#include "engine/core/trace.hpp"
#include "engine/json/value.hpp"
#include "game/characters/enemy_ai_controller.hpp"
#include "game/characters/enemy_states.hpp"
#include "game/characters/player_controller.hpp"
#include "game/match/game_play_controller.hpp"
#include "game/match/level.hpp"
#include "game/match/tile_map.hpp"
#include "game/match/tutorial.hpp"

namespace {

namespace fs = std::filesystem;
using engine::Vector3;
using engine::json::Value;
constexpr double kFrame = 1.0 / 60.0;
// Opponents' spots on the safe tile, away from where the player arrives.
constexpr Vector3 kFarCorner{-0.6f, 0, -0.6f};

struct HintEvent {
  double t;
  std::string name;
  bool shown;
  int enemy;  // -1 without one
};

class PushOffHint : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("tilefall_push_off-" + std::to_string(getpid()));
    fs::remove_all(dir);
    app::RunOptions options;
    options.headless = true;
    options.dataDir = dir;
    options.seed = 9;
    options.level = 1;
    options.tapAt = 0.5;
    session = app::Session::Start(options);
    ASSERT_TRUE(session);
    // After the session's own trace set-up: this test reads the events as they come.
    engine::Trace::SetListener([this](const Value& e) { Record(e); });
    RunUntil(
        [] {
          return game::Level::instance && game::Level::instance->ListEnemyAIController.size() >= 2;
        },
        5);
    controller = game::GamePlayController::instance;
    ASSERT_TRUE(controller && controller->ListTileMap.size() == 9);
    ASSERT_TRUE(game::TutorialHint::instance);
  }
  void TearDown() override {
    engine::Trace::SetListener(nullptr);
    session.reset();
    fs::remove_all(dir);
  }

  void Record(const Value& e) {
    std::string ev = e.Find("ev")->AsString();
    if (ev == "fall") fallAt = now();
    if (ev == "win") wonAt = now();
    if (ev != "hint") return;
    const Value* enemy = e.Find("enemy");
    hints.push_back({now(), e.Find("name")->AsString(), e.Find("shown")->AsBool(),
                     enemy ? static_cast<int>(enemy->AsInt()) : -1});
  }
  double now() const { return session->engine().frameTime(); }
  void Run(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) {
      Hold();
      session->engine().RunFrame(kFrame);
      session->AfterFrame();
    }
  }
  template <class Done>
  bool RunUntil(Done done, double limit) {
    for (double t = 0; t < limit && !done(); t += kFrame)
      Run(kFrame);
    return done();
  }

  Vector3 Tile(int k) const { return controller->ListTileMap[k]->transform().position(); }
  game::EnemyAIController& Opponent(int k) {
    return *game::Level::instance->ListEnemyAIController[k];
  }
  // Sets a character down at a spot of the floor (its own height kept).
  static void SetDown(engine::Transform& t, Vector3 at) {
    t.SetPosition({at.x, t.position().y, at.z});
  }
  // Opponents held at their spots: a target there that never asks for a new one, so
  // none walks off on its own.
  void Hold() {
    for (auto& [enemy, spot] : held) {
      enemy->targetAI.target = {spot.x, game::RunState::kRunHeight, spot.z};
      enemy->targetAI.isRightTarget = true;
      enemy->targetAI.isNewTurnTarget = false;
    }
  }
  // Each opponent held at its spot on the safe tile (off its middle) or, without one, on
  // a tile that falls; then the player onto the trigger at the tile's +z side.
  void DropWith(const std::vector<std::optional<Vector3>>& spots) {
    const Vector3 safe = Tile(game::GamePlayController::kTutorialSafeTile);
    for (size_t k = 0; k < spots.size(); ++k) {
      Vector3 at = spots[k] ? safe + *spots[k] : Tile(6 + k);
      SetDown(Opponent(k).transform(), at);
      held[&Opponent(k)] = at;
    }
    Run(kFrame);
    SetDown(game::PlayerController::instance->transform(), safe + Vector3{0, 0, 0.7f});
    ASSERT_TRUE(RunUntil([this] { return fallAt >= 0; }, 1)) << "the trigger dropped no floor";
  }
  // Moves an opponent off the safe tile's edge; it falls into the kill volume.
  void MoveOff(game::EnemyAIController& enemy) {
    Vector3 safe = Tile(game::GamePlayController::kTutorialSafeTile);
    held.erase(&enemy);
    SetDown(enemy.transform(), safe + Vector3{0, 0, -3});
    ASSERT_TRUE(RunUntil([&] { return enemy.isDie; }, 6)) << "the opponent did not fall";
  }
  const HintEvent* Last(const std::string& name) const {
    for (auto it = hints.rbegin(); it != hints.rend(); ++it) {
      if (it->name == name) return &*it;
    }
    return nullptr;
  }
  bool Shown(const std::string& name) const {
    const HintEvent* e = Last(name);
    return e && e->shown;
  }
  // The hint's arrow stands over this opponent's body.
  void ExpectArrowOver(game::EnemyAIController& enemy) {
    game::TutorialHint& hint = *game::TutorialHint::instance;
    ASSERT_TRUE(hint.Arrow && hint.Arrow->activeInHierarchy());
    EXPECT_EQ(hint.target(), &enemy);
    Vector3 arrow = hint.Arrow->transform().position(), body = enemy.HipsPosition();
    EXPECT_LT(std::hypot(arrow.x - body.x, arrow.z - body.z), 0.05f);
    EXPECT_GT(arrow.y, body.y);
  }

  fs::path dir;
  std::unique_ptr<app::Session> session;
  game::GamePlayController* controller = nullptr;
  std::vector<HintEvent> hints;
  std::map<game::EnemyAIController*, Vector3> held;
  double fallAt = -1, wonAt = -1;
};

TEST_F(PushOffHint, NoOpponentLeftStandingNeedsNoHint) {
  DropWith({std::nullopt, std::nullopt});
  ASSERT_TRUE(RunUntil([this] { return wonAt >= 0; }, 6));
  Run(2);
  EXPECT_TRUE(hints.empty());
  EXPECT_FALSE(game::TutorialHint::instance->Instruction->activeInHierarchy());
}

TEST_F(PushOffHint, AnOpponentOnTheSafeTileIsPointedAtWithinTwoSecondsUntilItFalls) {
  DropWith({kFarCorner, std::nullopt});
  game::EnemyAIController& survivor = Opponent(0);
  ASSERT_TRUE(RunUntil([this] { return Shown("push_off"); }, 2)) << "no instruction";
  EXPECT_LE(Last("push_off")->t - fallAt, 2.0);
  EXPECT_TRUE(game::TutorialHint::instance->Instruction->activeInHierarchy());
  ExpectArrowOver(survivor);
  // The rule holds: the level waits for it, and the arrow follows it about.
  Run(3);
  EXPECT_LT(wonAt, 0);
  EXPECT_FALSE(survivor.isDie);
  held[&survivor] = Tile(1) + Vector3{0.5f, 0, 0};
  Run(1);
  ExpectArrowOver(survivor);

  held.erase(&survivor);
  SetDown(survivor.transform(), Tile(1) + Vector3{0, 0, -3});
  Run(kFrame * 2);
  EXPECT_FALSE(Shown("push_off_arrow")) << "off the tile, on its way down";
  EXPECT_FALSE(survivor.isDie);
  MoveOff(survivor);
  Run(kFrame * 2);
  EXPECT_FALSE(Shown("push_off"));
  EXPECT_FALSE(Shown("push_off_arrow"));
  EXPECT_FALSE(game::TutorialHint::instance->Arrow->activeInHierarchy());
  EXPECT_FALSE(game::TutorialHint::instance->Instruction->activeInHierarchy());
  EXPECT_GE(wonAt, 0) << "its fall wins the level";
}

TEST_F(PushOffHint, TheArrowPointsAtTheNearerOfTwoAndMovesOnWhenItFalls) {
  DropWith({kFarCorner, Vector3{0.6f, 0, -0.2f}});
  ASSERT_TRUE(RunUntil([this] { return Shown("push_off"); }, 2));
  ExpectArrowOver(Opponent(1));

  MoveOff(Opponent(1));
  Run(kFrame * 2);
  ExpectArrowOver(Opponent(0));
  EXPECT_EQ(Last("push_off_arrow")->enemy, 0);
  EXPECT_TRUE(Shown("push_off")) << "one still stands";
  EXPECT_LT(wonAt, 0);

  MoveOff(Opponent(0));
  Run(kFrame * 2);
  EXPECT_FALSE(Shown("push_off"));
  EXPECT_GE(wonAt, 0);
}

}  // namespace
