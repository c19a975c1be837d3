#pragma once
// A headless run of the match scene on a chosen floor, played up to the moment the
// camera follows the player, with the screen resized at will.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/session.hpp"
#include "engine/core/engine.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/headless_renderer.hpp"
#include "game/characters/camera_follow.hpp"
#include "game/match/game_play_controller.hpp"
#include "game/shared/tags.hpp"
#include "scenes/main_menu_scene.hpp"

namespace framing_test {

inline constexpr double kFrame = 1.0 / 60.0;
inline constexpr int kStepsToRest = 80;  // follow steps, each halving the way left

class MatchRun : public ::testing::Test {
 protected:
  void TearDown() override {
    session.reset();
    std::filesystem::remove_all(dir);
  }

  // The first seed from 1 up whose level draws the floor asked for; the run then stands
  // at the end of the fly-in, the camera in the playing view.
  // `eachFrame` runs at every frame of the fly-in's wait.
  void PlayOn(bool floor3X3, int level, std::optional<platform::LocalAdSettings> ads = std::nullopt,
              const std::function<void()>& eachFrame = {}) {
    for (uint64_t seed = 1; seed <= 40; ++seed) {
      Start(level, seed, 1, ads);
      if (HasFatalFailure()) return;
      if (Controller().isTypeMap3X3 == floor3X3) break;
    }
    ASSERT_EQ(Controller().isTypeMap3X3, floor3X3) << "no seed draws this floor";
    for (int i = 0; i < 600 && !game::CameraFollow::instance->isCameraStart; ++i) {
      if (eachFrame) eachFrame();
      Frames(1);
    }
    ASSERT_TRUE(game::CameraFollow::instance->isCameraStart) << "the fly-in never ended";
  }

  // The player's spot on the floor in play.
  engine::Vector3 Spot() {
    game::GamePlayController& c = Controller();
    return (c.isTypeMap3X3 ? c.PlayerPosInMap3X3 : c.PlayerPosInMap4X4)->position();
  }

  // Puts the player at `at` and lets the follow come to rest over it.
  void CameraAtRestOver(engine::Vector3 at) {
    engine::GameObject* player = engine().FindWithTag(game::tags::kPlayer);
    ASSERT_NE(player, nullptr);
    player->transform().SetPosition(at);
    for (int i = 0; i < kStepsToRest; ++i)
      game::CameraFollow::instance->CameraFollowPlayer(1);
  }

  void Start(int level, uint64_t seed, double tapAt = 1) {
    Start(level, seed, tapAt, std::nullopt);
  }
  void Start(int level, uint64_t seed, double tapAt, std::optional<platform::LocalAdSettings> ads) {
    session.reset();
    std::filesystem::remove_all(dir);
    app::RunOptions options;
    options.headless = true;
    options.dataDir = dir;
    options.seed = seed;
    options.level = level;
    options.tapAt = tapAt;
    options.scene = scenes::kMainMenuScene;
    options.ads = ads;
    session = app::Session::Start(options);
    ASSERT_TRUE(session);
    Frames(2);
    ASSERT_NE(game::GamePlayController::instance, nullptr);
  }

  void Resize(int width, int height) {
    auto* renderer = engine().GetSystem<engine::HeadlessRenderer>();
    ASSERT_NE(renderer, nullptr);
    renderer->Resize(width, height);
    Frames(1);  // the canvas lays out for the new screen
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      engine().RunFrame(kFrame);
      session->AfterFrame();
    }
  }

  engine::Engine& engine() { return session->engine(); }
  game::GamePlayController& Controller() { return *game::GamePlayController::instance; }
  engine::Camera& Camera() { return *engine::Camera::Main(engine()); }

  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("tilefall_framing-" + std::to_string(getpid()));
  std::unique_ptr<app::Session> session;
};

}  // namespace framing_test
