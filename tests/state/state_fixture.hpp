#pragma once
// A fresh in-memory settings store as the shared instance, and the clock stopped at
// 2026-12-23 12:00:00 UTC.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/clock.hpp"
#include "engine/prefs/player_prefs.hpp"

class StateTest : public testing::Test {
 protected:
  static constexpr int64_t kMoment = 639'336'240'000'000'000;

  void SetUp() override {
    prefs = engine::PlayerPrefs::Open(engine::PlayerPrefs::kMemory);
    engine::PlayerPrefs::SetInstance(prefs.get());
    clock.Freeze(kMoment);
    engine::Clock::Install(&clock);
  }
  void TearDown() override {
    engine::Clock::Install(nullptr);
    prefs.reset();
  }

  std::unique_ptr<engine::PlayerPrefs> prefs;
  engine::Clock clock;
};
