#pragma once
// A headless engine with stored settings in memory, the local clock following game time
// from a known moment, the local ad service installed, an analytics controller switched on
// and the ad controller as a run makes it. Collects "ad" trace events and analytics names.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/ads/admob_controller.hpp"
#include "game/shared/analytics_controller.hpp"
#include "game/state/manager_data.hpp"
#include "platform/attribution.hpp"
#include "platform/local_ads.hpp"
#include "support/traced_engine_fixture.hpp"

namespace ads_test {

inline constexpr int64_t kStart = 639'079'344'000'000'000;  // 2026-03-01 12:00 UTC
inline constexpr double kFrame = 1.0 / 60;

struct AdEvent {
  std::string what, format;
};

class AdFixture : public test_support::TracedEngineFixture {
 protected:
  void SetUp() override {
    TracedEngineFixture::SetUp();
    engine.clock().FollowGameTime(engine.time(), kStart);
    platform::Attribution::SetProvider(&attribution);
  }
  void OnTrace(const engine::json::Value& e) override {
    std::string ev = e.Find("ev")->AsString();
    if (ev == "analytics") analytics.push_back(e.Find("name")->AsString());
    if (ev == "ad") ads.push_back({e.Find("what")->AsString(), e.Find("format")->AsString()});
  }
  void TearDown() override {
    if (holder) engine.Destroy(*holder);
    holder = nullptr;
    engine.RunFrame(kFrame);
    platform::Ads::SetService(nullptr);
    service.reset();
    platform::Attribution::SetProvider(nullptr);
    TracedEngineFixture::TearDown();
  }

  // The service with these settings, the controller initialised and, unless told
  // otherwise, the first gameplay scene's loads done and their notifications in.
  game::AdmobController& Start(platform::LocalAdSettings settings = {}, bool gameplay = true) {
    service = std::make_unique<platform::LocalAdService>(settings);
    platform::Ads::SetService(service.get());
    holder = &engine.CreateObject("Ads");
    auto& a = holder->AddComponent<game::AnalyticsController>();
    a.InitAnalytic();
    ads_ = &holder->AddComponent<game::AdmobController>();
    Run(settings.latency + 0.1);
    if (gameplay) {
      ads_->CheckInterStartShow();
      ads_->LoadFirstTimeInGamePlay();
      Run(settings.latency + 0.1);
    }
    return *ads_;
  }
  void Run(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i)
      engine.RunFrame(kFrame);
  }
  int64_t Now() const { return engine::Clock::Current().UtcTicks(); }
  int Count(const std::string& what, const std::string& format) const {
    int n = 0;
    for (const AdEvent& e : ads)
      n += e.what == what && e.format == format;
    return n;
  }
  int Sent(const std::string& name) const {
    return static_cast<int>(std::count(analytics.begin(), analytics.end(), name));
  }

  platform::LocalAttribution attribution;
  std::unique_ptr<platform::LocalAdService> service;
  engine::GameObject* holder = nullptr;
  game::AdmobController* ads_ = nullptr;
  std::vector<std::string> analytics;
  std::vector<AdEvent> ads;
};

}  // namespace ads_test
