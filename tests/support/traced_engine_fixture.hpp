#pragma once
// A headless engine with the app's systems, stored settings in memory, the engine's clock
// installed as the wall clock and every trace event handed to OnTrace. The log stays off
// stderr while a test runs. A suite sets its clock (held still or following game time)
// after SetUp and keeps from the trace what it checks.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "engine/core/clock.hpp"
#include "engine/core/log.hpp"
#include "engine/core/trace.hpp"
#include "engine/json/value.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "support/engine_with_systems.hpp"

namespace test_support {

class TracedEngineFixture : public ::testing::Test {
 protected:
  explicit TracedEngineFixture(uint64_t seed = 1) : engine(seed) {}

  void SetUp() override {
    engine::log::SetStderr(false);
    prefs = engine::PlayerPrefs::Open(engine::PlayerPrefs::kMemory);
    engine::PlayerPrefs::SetInstance(prefs.get());
    engine::Clock::Install(&engine.clock());
    engine::Trace::SetListener([this](const engine::json::Value& e) { OnTrace(e); });
  }
  void TearDown() override {
    engine::Trace::SetListener(nullptr);
    engine::Trace::SetTimeSource(nullptr);
    engine::Clock::Install(nullptr);
    engine::PlayerPrefs::SetInstance(nullptr);
    engine::log::SetStderr(true);
  }

  // Every trace event, on the thread that writes it.
  virtual void OnTrace(const engine::json::Value& event) = 0;

  EngineWithSystems engine;
  std::unique_ptr<engine::PlayerPrefs> prefs;
};

}  // namespace test_support
