/*
 * Runs the drop scene for 180 frames, three simulated seconds, and compares the messages it logs
 * with an exact list. The messages arrive through a trace listener, which is set before the engine
 * exists and removed after it is gone.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/trace.hpp"
#include "engine/physics/physics_world.hpp"
#include "scenes/physics_drop_scene.hpp"
#include "support/engine_with_systems.hpp"

namespace {

// The scene in headless frames of 1/60 s, its log lines collected.
TEST(PhysicsDropScene, DropsIntoTheVolumeAndLogsEnterAndLeaveWithinThreeSeconds) {
  std::vector<std::string> lines;
  engine::log::SetStderr(false);
  engine::Trace::SetListener([&](const engine::json::Value& line) {
    const auto* text = line.Find("line");
    if (text && text->AsString().starts_with("PhysicsDrop: ")) {
      std::string s = text->AsString();
      // Cuts the text off at " at ", so the comparison does not depend on what follows it.
      lines.push_back(s.substr(0, s.find(" at ")));
    }
  });
  {
    test_support::EngineWithSystems engine(7, {.systems = engine::SystemOptions::kPhysics});
    engine.scenes().Register(scenes::kPhysicsDropScene, scenes::BuildPhysicsDropScene);
    engine.LoadSceneNow(scenes::kPhysicsDropScene);
    for (int i = 0; i < 180; ++i)
      engine.RunFrame(1.0 / 60.0);
    engine::GameObject* crate = engine.Find("Crate");
    ASSERT_NE(crate, nullptr);
    EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.02f);
  }
  engine::Trace::SetListener(nullptr);
  engine::log::SetStderr(true);
  // The whole list is compared, so the order counts, and so does the absence of a leave line for
  // the crate.
  EXPECT_EQ(lines, (std::vector<std::string>{"PhysicsDrop: Crate entered Volume",
                                             "PhysicsDrop: Ball entered Volume",
                                             "PhysicsDrop: Ball left Volume"}));
}

}  // namespace
