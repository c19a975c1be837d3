#pragma once
// One run of the services as the game starts them: a headless engine with stored settings
// in memory, the local clock stopped at a known moment, the local service platform with
// its cache in a folder of the test, and the analytics, start-up and remote-configuration
// controllers, the last holding a level list made from the built-in one. A real HTTP
// server on 127.0.0.1 is the source. The trace's log lines, stored-setting writes and
// analytics events are collected.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "game/services/firebase_controller.hpp"
#include "game/services/remote_config_controller.hpp"
#include "game/shared/analytics_controller.hpp"
#include "game/shared/level_catalog.hpp"
#include "platform/local_services.hpp"
#include "prefs/temp_dir.hpp"
#include "remote/config_server.hpp"
#include "support/traced_engine_fixture.hpp"

namespace remote_test {

// 2026-03-01 12:00 UTC.
inline constexpr int64_t kStart = 639'079'344'000'000'000;
inline constexpr double kHour = 3600;
inline constexpr double kFrame = 1.0 / 60;

// The six stored keys the remote values go to, in the order they are written.
inline const std::vector<std::string> kStoredKeys = {
    "timeIntervalInter",  "timeIntervalVideoInter", "levelStartShowInter",
    "levelStartShowRate", "levelIntervalRate",      "LevelData"};

inline std::vector<game::LevelData> BuiltInLevels() {
  std::vector<game::LevelData> levels;
  game::LevelCatalog::ParseLevels(game::LevelCatalog::BuiltInLevels(), levels);
  return levels;
}

// A level list of `count` levels, each on the 4x4 grid with `enemies` opponents.
inline std::string LevelList(int count, int enemies) {
  std::string text = R"({"LevelData":[)";
  for (int i = 1; i <= count; ++i) {
    if (i > 1) text += ",";
    text += R"({"level":)" + std::to_string(i) + R"(,"isLastLevel":)" +
            (i == count ? "true" : "false") + R"(,"typeMapPercent":[0,100],"platform":1,)" +
            R"("amountEnemy":)" + std::to_string(enemies) + "}";
  }
  return text + "]}";
}

// A JSON text as a JSON string value.
inline std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

class RemoteFixture : public test_support::TracedEngineFixture {
 protected:
  void SetUp() override {
    TracedEngineFixture::SetUp();
    engine.clock().Freeze(kStart);
  }
  void OnTrace(const engine::json::Value& e) override {
    std::string ev = e.Find("ev")->AsString();
    if (ev == "log") logLines.push_back(e.Find("line")->AsString());
    if (ev == "pref") prefWrites.push_back(e.Find("key")->AsString());
    if (ev == "analytics") analyticsSent.push_back(e.Find("name")->AsString());
    if (ev == "remote_value") valuesAt.push_back(engine.time().unscaledTime);
  }
  void TearDown() override {
    EndRun();
    TracedEngineFixture::TearDown();
  }

  platform::LocalServiceSettings Settings(const std::string& path = "/config") {
    platform::LocalServiceSettings settings;
    settings.source = server.Url(path);
    settings.cacheFile = cacheDir.path() / "remote_config.json";
    settings.limits.timeout = std::chrono::milliseconds(2000);
    settings.limits.maxBodyBytes = 64 * 1024;
    return settings;
  }
  void Serve(const std::string& body, const std::string& path = "/config") {
    server.Set(path, {200, body});
  }

  // A run starts: the platform, the built-in level list and the three controllers.
  void StartRun(platform::LocalServiceSettings settings) {
    services = std::make_unique<platform::LocalServicePlatform>(std::move(settings));
    platform::Services::SetPlatform(services.get());
    levels = std::make_unique<game::GameConfigData>();
    levels->LevelData = BuiltInLevels();
    engine::Engine::BuildScope scope(engine);
    analytics =
        &engine.CreateObject("AnalyticsController").AddComponent<game::AnalyticsController>();
    firebase = &engine.CreateObject("FirebaseController").AddComponent<game::FirebaseController>();
    remote =
        &engine.CreateObject("RemoteConfigController").AddComponent<game::RemoteConfigController>();
    remote->gameConfigData = levels.get();
  }
  // StartRun, then the writes so far (the first-start seed of the stored list) forgotten.
  void StartRunAfterSeed(platform::LocalServiceSettings settings) {
    StartRun(std::move(settings));
    prefWrites.clear();
  }
  // The run quits: its components and its platform go; stored settings and cache stay.
  void EndRun() {
    if (!services) return;
    for (engine::Component* c :
         {static_cast<engine::Component*>(analytics), static_cast<engine::Component*>(firebase),
          static_cast<engine::Component*>(remote)}) {
      engine.Destroy(c->gameObject());
    }
    engine.RunFrame(kFrame);
    platform::Services::SetPlatform(nullptr);
    services.reset();
    analytics = nullptr;
    firebase = nullptr;
    remote = nullptr;
    logLines.clear();
    prefWrites.clear();
    analyticsSent.clear();
    valuesAt.clear();
  }
  void RunSeconds(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5); ++i)
      engine.RunFrame(kFrame);
  }
  void RunWithFetch(platform::LocalServiceSettings settings) {
    StartRunAfterSeed(std::move(settings));
    RunSeconds(1.5);
  }

  bool Logged(std::string_view fragment) const {
    return std::any_of(logLines.begin(), logLines.end(), [&](const std::string& line) {
      return line.find(fragment) != std::string::npos;
    });
  }
  // The writes of the six remote keys after the first-start seed, in order.
  std::vector<std::string> RemoteWrites() const {
    std::vector<std::string> out;
    for (const std::string& key : prefWrites) {
      if (std::find(kStoredKeys.begin(), kStoredKeys.end(), key) != kStoredKeys.end()) {
        out.push_back(key);
      }
    }
    return out;
  }
  std::string LogText() const {
    std::string text;
    for (const std::string& line : logLines)
      text += line + "\n";
    return text;
  }

  TempDir cacheDir;
  ConfigServer server;
  std::unique_ptr<platform::LocalServicePlatform> services;
  std::unique_ptr<game::GameConfigData> levels;
  game::AnalyticsController* analytics = nullptr;
  game::FirebaseController* firebase = nullptr;
  game::RemoteConfigController* remote = nullptr;
  std::vector<std::string> logLines;
  std::vector<std::string> prefWrites;
  std::vector<std::string> analyticsSent;
  std::vector<double> valuesAt;
};

}  // namespace remote_test
