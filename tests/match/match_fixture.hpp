/*
 * Assembles a match arena from plain engine objects and gives tests the means to drive and inspect
 * it. A test calls Build to fill the settings, the floors and the level, then steps time with
 * RunSeconds and reads the result from component fields or from the traced events. The stored
 * settings and the trace hooks are process-wide: the constructor installs them and the destructor
 * clears them. The arena made last therefore receives the events, and when it goes no other arena
 * gets them back.
 */
#pragma once
// A small arena for match tests: both floors with real tiles (kinematic bodies, box
// colliders, pictures), the billboard, way points, a kill volume and the match
// controller, run headless on the app's systems.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/trace.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "game/match/arena.hpp"
#include "game/match/game_play_controller.hpp"
#include "game/match/level.hpp"
#include "game/match/tile_map.hpp"
#include "game/state/manager_data.hpp"
#include "support/engine_with_systems.hpp"

namespace match_test {

// Length of both picture lists that Build fills.
inline constexpr int kPictures = 8;
// Distance between the centres of neighbouring tiles; the ground slab is scaled from it as well.
inline constexpr float kTileSize = 2.0f;

// The engine owns what these point at, so a Floor is only good while its arena lives.
struct Floor {
  engine::GameObject* root = nullptr;
  engine::GameObject* wayPoints = nullptr;
  std::vector<game::TileMap*> tiles;
};

// The engine, the stored settings and the trace of one arena; a test that wants a fresh
// one makes another.
class MatchArena {
 public:
  // The seed goes to the engine alone, so two arenas with the same seed start alike.
  explicit MatchArena(uint64_t seed = 7) : engine(seed) {
    prefs = engine::PlayerPrefs::Open(engine::PlayerPrefs::kMemory);
    engine::PlayerPrefs::SetInstance(prefs.get());
    // Events are stamped with engine time rather than clock time, so a test can compare them with
    // frameTime().
    engine::Trace::SetTimeSource([this] { return engine.frameTime(); });
    engine::Trace::SetListener([this](const engine::json::Value& e) { events.push_back(e); });
  }
  // This body runs before the members are destroyed, so nothing the engine traces while shutting
  // down is added to events.
  ~MatchArena() {
    engine::Trace::SetListener(nullptr);
    engine::Trace::SetTimeSource(nullptr);
    engine::PlayerPrefs::SetInstance(nullptr);
  }
  // The trace hooks hold this pointer, and the level points into config, so a copy would leave
  // both tied to the first arena.
  MatchArena(const MatchArena&) = delete;
  MatchArena& operator=(const MatchArena&) = delete;

  // Builds the arena for a stored level and a level list of one weight pair.
  void Build(int storedLevel, std::vector<float> weights, int amountEnemy = 2) {
    // Stored as given, without a range check, so a test can start from a level such as 0 or 99
    // that the list below lacks.
    game::ManagerData::Level(storedLevel);
    config.LevelData.clear();
    // Levels 1 to 8 share the same weights and opponent count; they differ in number, and only
    // level 8 is marked as the last.
    for (int n = 1; n <= 8; ++n) {
      game::LevelData l;
      l.level = n;
      l.isLastLevel = n == 8;
      l.typeMapPercent = weights;
      l.amountEnemy = amountEnemy;
      config.LevelData.push_back(l);
    }
    // The scope stays open to the end of Build, so the references assigned below are all set
    // before it closes.
    engine::Engine::BuildScope scope(engine);
    controller =
        &engine.CreateObject("GamePlayController").AddComponent<game::GamePlayController>();
    auto& mapObject = engine.CreateObject("MapController");
    map = &mapObject.AddComponent<game::MapController>();
    // Tile pictures begin with 1 to 8 and platform pictures with 101 to 108, so a picture from one
    // list cannot be mistaken for one from the other.
    for (uint32_t k = 0; k < kPictures; ++k) {
      map->listSprite.push_back({k + 1, 64, 64});
      map->listSpritePlatform.push_back({k + 101, 64, 64});
    }
    map->ListFlatform.resize(8);
    auto& billboardObject = engine.CreateObject("Billboard");
    billboard = &billboardObject.AddComponent<game::Billboard>();
    billboard->spriteRenderer = &billboardObject.AddComponent<engine::SpriteRenderer>();
    // With centres 20 units apart the floors cannot overlap: the small one ends at x = -7 and the
    // large one begins at x = 6.
    floor3 = BuildFloor("Map3X3", 3, {-10, 0, 0});
    floor4 = BuildFloor("Map4X4", 4, {10, 0, 0});
    auto& kill = engine.CreateObject("DieCollider");
    kill.SetTag("DieCollider");
    kill.transform().SetPosition({0, -8, 0});
    auto& killBox = kill.AddComponent<engine::BoxCollider>();
    // Wide enough to lie under both floors, far below them at y = -8. As a trigger it reports what
    // falls in without stopping it.
    killBox.SetSize({80, 2, 80});
    killBox.SetIsTrigger(true);
    auto& levelObject = engine.CreateObject("Level");
    level = &levelObject.AddComponent<game::Level>();
    level->GameConfigData = &config;
    level->Map3X3 = floor3.root;
    level->Map4X4 = floor4.root;
    level->WayPoint3X3 = floor3.wayPoints;
    level->WayPoint4X4 = floor4.wayPoints;
    level->ListTileMap3X3 = floor3.tiles;
    level->ListTileMap4X4 = floor4.tiles;
  }

  // Creates one n by n floor with its slab and way points, and returns pointers to them. Tiles are
  // appended row by row, so a tile's index in the list equals its id.
  Floor BuildFloor(const std::string& name, int n, engine::Vector3 centre) {
    Floor floor;
    floor.root = &engine.CreateObject(name);
    floor.root->SetActive(false);
    floor.root->transform().SetPosition(centre);
    for (int row = 0; row < n; ++row) {
      for (int col = 0; col < n; ++col) {
        auto& tileObject = engine.CreateObject(name + "_tile", &floor.root->transform());
        tileObject.SetTag("Ground");
        // Centres the grid on the root: for n = 3 the offset is 2 and columns sit at -2, 0 and 2;
        // for n = 4 it is 3 and they sit at -3, -1, 1 and 3.
        float offset = (n - 1) * kTileSize / 2;
        tileObject.transform().SetLocalPosition(
            {col * kTileSize - offset, 0, row * kTileSize - offset});
        auto& tile = tileObject.AddComponent<game::TileMap>();
        // Row 1, column 2 of the 3x3 floor is tile 5; the last corner of the 4x4 floor is tile 15.
        tile.id = row * n + col;
        tile.rigidBody = &tileObject.AddComponent<engine::Rigidbody>();
        tile.rigidBody->SetIsKinematic(true);
        tile.collider = &tileObject.AddComponent<engine::BoxCollider>();
        // A box of 1.9 on a pitch of 2 leaves a gap of 0.1, so neighbouring tiles do not touch.
        tile.collider->SetSize({kTileSize * 0.95f, 0.4f, kTileSize * 0.95f});
        // The tile's own box starts off; the single slab made after the loop spans the whole
        // floor.
        tile.collider->SetEnabled(false);
        tile.spRenderer = &tileObject.AddComponent<engine::SpriteRenderer>();
        floor.tiles.push_back(&tile);
      }
    }
    auto& ground = engine.CreateObject(name + "_ground", &floor.root->transform());
    ground.SetTag("Ground");
    ground.AddComponent<engine::BoxCollider>().SetSize({n * kTileSize, 0.4f, n * kTileSize});
    ground.AddComponent<game::Ground>();
    floor.wayPoints = &engine.CreateObject(name + "_waypoints");
    floor.wayPoints->SetActive(false);
    auto& points = floor.wayPoints->AddComponent<game::WayPoints>();
    // Points 0 to 8 form a 3 by 3 grid one unit apart, and point 9 starts a fourth row: k = 9
    // gives x = -1 and z = 2 from the centre.
    for (int k = 0; k < 10; ++k) {
      auto& p = engine.CreateObject("point", &floor.wayPoints->transform());
      p.transform().SetPosition(centre + engine::Vector3{float(k % 3) - 1, 0.5f, float(k / 3) - 1});
      points.ListWayPoints.push_back(&p.transform());
    }
    return floor;
  }

  // Steps whole frames of 1/60 s. Adding 0.5 rounds to the nearest frame, so 0.25 s is 15 frames
  // even if the product falls just short. Each call rounds on its own.
  void RunSeconds(double seconds) {
    int frames = static_cast<int>(seconds * 60 + 0.5);
    for (int i = 0; i < frames; ++i)
      engine.RunFrame(1.0 / 60.0);
  }

  // Returns copies in the order traced. Each event needs an "ev" entry, since the result of Find
  // is used unchecked. A pointer taken from an unnamed result lasts only to the end of that
  // statement.
  std::vector<engine::json::Value> Events(const std::string& ev) const {
    std::vector<engine::json::Value> out;
    for (const auto& e : events) {
      if (e.Find("ev")->AsString() == ev) out.push_back(e);
    }
    return out;
  }

  static std::vector<int> Ints(const engine::json::Value& list) {
    std::vector<int> out;
    for (const auto& v : list.items())
      out.push_back(static_cast<int>(v.AsInt()));
    return out;
  }

  // Members are destroyed in reverse order, so prefs and events, declared ahead of engine, outlive
  // it.
  std::unique_ptr<engine::PlayerPrefs> prefs;
  std::vector<engine::json::Value> events;
  test_support::EngineWithSystems engine;
  game::GameConfigData config;
  game::GamePlayController* controller = nullptr;
  game::MapController* map = nullptr;
  game::Billboard* billboard = nullptr;
  game::Level* level = nullptr;
  Floor floor3, floor4;
};

// GoogleTest makes a new fixture object for each test, so each TEST_F starts with an arena not yet
// built.
class MatchFixture : public ::testing::Test, public MatchArena {};

}  // namespace match_test
