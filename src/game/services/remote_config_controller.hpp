#pragma once
// Fetches and activates the remote configuration once per run and copies its six values
// into stored settings, where the ad pacing, the rating prompt and the level set-up read
// them; a served level list also replaces the in-memory one for the rest of the run. A
// value the source does not hold, or one that is not usable, leaves its stored setting
// as it was, with a log line. Seeds the stored level list on first start. One per run,
// kept across scene loads.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/component.hpp"
#include "game/shared/level_data.hpp"
#include "platform/services.hpp"

namespace game {

class RemoteConfigController : public engine::Component,
                               public engine::SharedInstance<RemoteConfigController> {
 public:
  static constexpr std::string_view kTimeIntervalInter = "time_interval_inter";
  static constexpr std::string_view kTimeIntervalVideoInter = "time_interval_video_inter";
  static constexpr std::string_view kLevelStartShowInter = "level_start_show_inter";
  static constexpr std::string_view kLevelStartShowRate = "level_start_show_rate";
  static constexpr std::string_view kLevelIntervalRate = "level_interval_rate";
  static constexpr std::string_view kLevelData = "level_data";

  GameConfigData* gameConfigData = nullptr;
  float timeIntervalInter = 0;
  float timeIntervalVideoInter = 0;
  int levelStartShowInter = 0;
  float levelStartShowRate = 0;
  float levelIntervalRate = 0;
  std::string levelData;

  void Awake() override;

  void InitRemoteConfig();
  void FetchDataAsync();
  void FetchComplete(const platform::Task<platform::NoResult>& fetchTask);
  void ShowData();
  void ConfigLevelData();
  // Stores the built-in level list when no list is stored; at creation, and again once
  // the list is loaded.
  void WriteJsonData();

 private:
  // The remote number at key when the source holds a usable one (a whole number from 0
  // up to max); nothing, with a log line, otherwise.
  static std::optional<int64_t> RemoteNumber(const platform::RemoteConfig& config,
                                             std::string_view key, int64_t max);
  void ApplyLevelData(const platform::RemoteConfig& config);

  struct NumberKey;
  static const NumberKey kNumberKeys[5];

  std::shared_ptr<RemoteConfigController*> self_;
};

}  // namespace game
