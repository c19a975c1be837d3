#pragma once
// A headless engine with stored settings in memory, the wall clock stopped at a known
// moment and every "analytics" trace event collected as {name, params}.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/trace.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "game/shared/analytics_controller.hpp"
#include "support/engine_with_systems.hpp"

namespace services_test {

// 2026-03-01 12:00 UTC.
inline constexpr int64_t kStart = 639'079'344'000'000'000;
inline constexpr double kDay = 86'400;

struct Sent {
  std::string name;
  engine::json::Value params;
};

class AnalyticsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::log::SetStderr(false);
    prefs = engine::PlayerPrefs::Open(engine::PlayerPrefs::kMemory);
    engine::PlayerPrefs::SetInstance(prefs.get());
    engine.clock().Freeze(kStart);
    engine::Clock::Install(&engine.clock());
    engine::Trace::SetListener([this](const engine::json::Value& e) {
      std::string ev = e.Find("ev")->AsString();
      if (ev == "analytics") sent.push_back({e.Find("name")->AsString(), *e.Find("params")});
      if (ev == "log") logLines.push_back(e.Find("line")->AsString());
    });
  }
  void TearDown() override {
    engine::Trace::SetListener(nullptr);
    engine::Clock::Install(nullptr);
    engine::PlayerPrefs::SetInstance(nullptr);
    engine::log::SetStderr(true);
  }

  // A controller as a run makes it; ready means switched on as the start-up does it.
  game::AnalyticsController& MakeController(bool ready) {
    auto& c = engine.CreateObject("AnalyticsController").AddComponent<game::AnalyticsController>();
    if (ready) c.InitAnalytic();
    return c;
  }
  // A new run on the same stored settings: the old controller goes, a new one starts.
  game::AnalyticsController& Restart(game::AnalyticsController& old) {
    engine.Destroy(old.gameObject());
    engine.RunFrame(1.0 / 60);
    sent.clear();
    return MakeController(true);
  }

  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const Sent& s : sent)
      names.push_back(s.name);
    return names;
  }
  std::string Param(size_t i, std::string_view key) const {
    const engine::json::Value* v = sent.at(i).params.Find(key);
    return v ? v->AsString() : "<absent>";
  }

  test_support::EngineWithSystems engine;
  std::unique_ptr<engine::PlayerPrefs> prefs;
  std::vector<Sent> sent;
  std::vector<std::string> logLines;
};

}  // namespace services_test
