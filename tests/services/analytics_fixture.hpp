#pragma once
// A headless engine with stored settings in memory, the wall clock stopped at a known
// moment and every "analytics" trace event collected as {name, params}.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/shared/analytics_controller.hpp"
#include "support/traced_engine_fixture.hpp"

namespace services_test {

// 2026-03-01 12:00 UTC.
inline constexpr int64_t kStart = 639'079'344'000'000'000;
inline constexpr double kDay = 86'400;

struct Sent {
  std::string name;
  engine::json::Value params;
};

class AnalyticsFixture : public test_support::TracedEngineFixture {
 protected:
  void SetUp() override {
    TracedEngineFixture::SetUp();
    engine.clock().Freeze(kStart);
  }
  void OnTrace(const engine::json::Value& e) override {
    std::string ev = e.Find("ev")->AsString();
    if (ev == "analytics") sent.push_back({e.Find("name")->AsString(), *e.Find("params")});
    if (ev == "log") logLines.push_back(e.Find("line")->AsString());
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

  std::vector<Sent> sent;
  std::vector<std::string> logLines;
};

}  // namespace services_test
