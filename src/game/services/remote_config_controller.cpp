/*
 * Moves remote settings into the game in stages: a fetch is started, its outcome is logged, the
 * fetched values are activated, then checked and stored. ShowData walks a table of numeric keys
 * first and leaves the level list for last; that text is parsed once as a check and again from
 * storage before it replaces the list in gameConfigData. Both asynchronous steps hold a weak
 * pointer to self_, so a callback that outlives the component does nothing. Awake has to run
 * before a fetch, because self_ is empty until then and the completion would be dropped.
 */
#include "game/services/remote_config_controller.hpp"

#include <charconv>
#include <cmath>
#include <limits>

#include "engine/core/clock.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/trace.hpp"
#include "game/shared/level_catalog.hpp"
#include "game/state/json_helper.hpp"
#include "game/state/manager_data.hpp"

namespace game {
namespace {

using platform::FetchFailureReason;
using platform::LastFetchStatus;

// Bound for the float settings, which can take the whole int64_t range; the int setting needs
// kInt32Max so that its narrowing cast keeps the value.
constexpr int64_t kAnyNumber = std::numeric_limits<int64_t>::max();
constexpr int64_t kInt32Max = std::numeric_limits<int32_t>::max();

void TraceValue(std::string_view key, bool applied) {
  engine::Trace::Emit("remote_value",
                      engine::json::Value::Object({{"key", key}, {"applied", applied}}));
}

// Succeeds when the whole text is one number: from_chars skips no leading spaces, and the end
// check rejects trailing characters, so "12abc" fails although out already holds 12.
template <class T>
bool ReadAll(std::string_view text, T& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

// Why text is not a whole number from 0 to max; nothing when it is one (then in out).
std::optional<std::string> WholeNumber(std::string_view text, int64_t max, int64_t& out) {
  double real = 0;
  // The integer read comes first because it is exact for large values. Text such as "1e3" stops it
  // at the "e" and leaves 1 in out, then reads as 1000.0 and overwrites out with 1000; "2.5" gets
  // a reason instead. Twenty nines overflow int64_t, fall through to the real number and are
  // reported as above max.
  if (!ReadAll(text, out)) {
    if (!ReadAll(text, real)) return "not a number";
    if (!std::isfinite(real)) return "not a finite number";
    if (real != std::trunc(real)) return "not a whole number";
    if (real < 0) return "negative";
    if (real > static_cast<double>(max)) return "above " + std::to_string(max);
    out = static_cast<int64_t>(real);
    return std::nullopt;
  }
  if (out < 0) return "negative";
  if (out > max) return "above " + std::to_string(max);
  return std::nullopt;
}

}  // namespace

void RemoteConfigController::Awake() {
  // The extra object returns before self_ is made, so it neither replaces the instance nor seeds
  // the stored list.
  if (instance && instance != this) {
    engine::Log("RemoteConfigController: one is kept already; the new one is removed");
    engine().Destroy(gameObject());
    return;
  }
  SetInstance(this);
  engine().DontDestroyOnLoad(gameObject());
  // Holds a pointer to this object, not ownership of it: the shared_ptr goes with the component,
  // and from then on lock() in the callbacks gives null.
  self_ = std::make_shared<RemoteConfigController*>(this);
  WriteJsonData();
}

void RemoteConfigController::InitRemoteConfig() {
  FetchDataAsync();
}

void RemoteConfigController::FetchDataAsync() {
  auto* services = platform::Services::platform();
  if (!services) {
    engine::Log("remote config: no service platform; nothing is fetched");
    return;
  }
  std::weak_ptr<RemoteConfigController*> alive = self_;
  services->remoteConfig().FetchAsync([alive](const platform::Task<platform::NoResult>& task) {
    if (auto self = alive.lock()) (*self)->FetchComplete(task);
  });
}

void RemoteConfigController::FetchComplete(const platform::Task<platform::NoResult>& fetchTask) {
  auto* services = platform::Services::platform();
  // No source set is a normal start, not a failure: one line says so.
  const bool noSource = services && !services->remoteConfig().HasSource();
  // Cancel and fault are tested before IsCompleted, so a task that counts as completed in those
  // states too is not logged as a success.
  if (fetchTask.IsCanceled()) {
    engine::Log("Fetch canceled.");
  } else if (fetchTask.IsFaulted() && noSource) {
    engine::Log(
        "remote config: no source is set; the stored values and the built-in level"
        " list stay");
  } else if (fetchTask.IsFaulted()) {
    engine::Log("Fetch encountered an error.");
  } else if (fetchTask.IsCompleted()) {
    engine::Log("Fetch completed successfully!");
  }
  if (!services) return;
  platform::RemoteConfig& config = services->remoteConfig();
  platform::ConfigInfo info = config.Info();
  // The recorded status of the last fetch decides what follows, not the task, whose state is used
  // for the log lines alone.
  switch (info.lastFetchStatus) {
    case LastFetchStatus::Success: {
      std::weak_ptr<RemoteConfigController*> alive = self_;
      // The activation result is not read: ShowData runs once the task ends, whatever its bool
      // says.
      config.ActivateAsync([alive](const platform::Task<bool>&) {
        if (auto self = alive.lock()) (*self)->ShowData();
      });
      break;
    }
    case LastFetchStatus::Failure:
      if (info.lastFetchFailureReason == FetchFailureReason::Throttled) {
        engine::Log("Fetch throttled until ", engine::Clock::FormatUtc(info.throttledEndTime));
      } else if (info.lastFetchFailureReason == FetchFailureReason::Error && !noSource) {
        engine::Log("Fetch failed for unknown reason");
      }
      break;
    case LastFetchStatus::Pending:
      engine::Log("Latest Fetch call still pending.");
      break;
  }
}

std::optional<int64_t> RemoteConfigController::RemoteNumber(const platform::RemoteConfig& config,
                                                            std::string_view key, int64_t max) {
  platform::ConfigValue value = config.GetValue(key);
  if (!value.IsRemote()) {
    engine::Log("remote config: \"", key, "\" is not served; the stored value stays");
    TraceValue(key, false);
    return std::nullopt;
  }
  int64_t number = 0;
  if (auto fault = WholeNumber(value.StringValue(), max, number)) {
    engine::Log("remote config: \"", key, "\" is ", value.StringValue(), ", ", *fault,
                "; the stored value stays");
    TraceValue(key, false);
    return std::nullopt;
  }
  TraceValue(key, true);
  return number;
}

// The five numbers, in the order the stored settings receive them: each field mirrors the
// value and its stored setting takes it at once.
struct RemoteConfigController::NumberKey {
  std::string_view key;
  int64_t max;
  void (*store)(RemoteConfigController& self, int64_t value);
};

// The class declares this array with a size of 5, so adding or removing an entry needs that bound
// changed too. A float holds whole numbers exactly up to 16777216; larger values may be rounded
// when stored.
const RemoteConfigController::NumberKey RemoteConfigController::kNumberKeys[] = {
    {kTimeIntervalInter, kAnyNumber,
     [](RemoteConfigController& self, int64_t v) {
       self.timeIntervalInter = static_cast<float>(v);
       ManagerData::timeIntervalInter(self.timeIntervalInter);
     }},
    {kTimeIntervalVideoInter, kAnyNumber,
     [](RemoteConfigController& self, int64_t v) {
       self.timeIntervalVideoInter = static_cast<float>(v);
       ManagerData::timeIntervalVideoInter(self.timeIntervalVideoInter);
     }},
    {kLevelStartShowInter, kInt32Max,
     [](RemoteConfigController& self, int64_t v) {
       self.levelStartShowInter = static_cast<int>(v);
       ManagerData::levelStartShowInter(self.levelStartShowInter);
     }},
    {kLevelStartShowRate, kAnyNumber,
     [](RemoteConfigController& self, int64_t v) {
       self.levelStartShowRate = static_cast<float>(v);
       ManagerData::LevelStartShowRate(self.levelStartShowRate);
     }},
    {kLevelIntervalRate, kAnyNumber,
     [](RemoteConfigController& self, int64_t v) {
       self.levelIntervalRate = static_cast<float>(v);
       ManagerData::levelIntervalRate(self.levelIntervalRate);
     }},
};

void RemoteConfigController::ShowData() {
  auto* services = platform::Services::platform();
  if (!services) return;
  const platform::RemoteConfig& config = services->remoteConfig();
  for (const NumberKey& number : kNumberKeys) {
    if (auto v = RemoteNumber(config, number.key, number.max)) number.store(*this, *v);
  }
  ApplyLevelData(config);
}

// Only a usable list reaches the stored and the in-memory list; anything else keeps both.
void RemoteConfigController::ApplyLevelData(const platform::RemoteConfig& config) {
  platform::ConfigValue value = config.GetValue(kLevelData);
  // The field takes the text before any check, so it can hold an empty or unusable text while the
  // stored list is unchanged.
  levelData = value.StringValue();
  if (levelData.empty()) {
    TraceValue(kLevelData, false);
    return;
  }
  std::vector<LevelData> levels;
  if (!LevelCatalog::ParseLevels(levelData, levels)) {
    engine::Log("remote config: \"level_data\" is not a usable level list; both lists stay");
    TraceValue(kLevelData, false);
    return;
  }
  ManagerData::LevelData(levelData);
  TraceValue(kLevelData, true);
  ConfigLevelData();
}

// Works from the stored text, not from levelData. The parse goes into a local list, which leaves
// the current one whole on failure.
void RemoteConfigController::ConfigLevelData() {
  std::vector<LevelData> levels;
  if (!gameConfigData) {
    engine::Log("remote config: no level list to replace");
    return;
  }
  if (!LevelCatalog::ParseLevels(ManagerData::LevelData(), levels)) {
    engine::Log("remote config: the stored level list is not usable; the level list stays");
    return;
  }
  gameConfigData->LevelData = std::move(levels);
  engine::Log("remote config: the level list now has ", gameConfigData->LevelData.size(),
              " levels");
}

void RemoteConfigController::WriteJsonData() {
  // Until the built-in list is loaded there is nothing to seed; an empty list stored by an
  // earlier version counts as nothing stored.
  if (!gameConfigData || gameConfigData->LevelData.empty()) return;
  const std::string stored = ManagerData::LevelData();
  // A list already stored wins over the built-in one, so levels served in an earlier run survive a
  // restart. The empty list is recognised by its exact JSON text.
  if (!stored.empty() && stored != JsonHelper::ToJson(std::vector<LevelData>{})) return;
  ManagerData::LevelData(JsonHelper::ToJson(gameConfigData->LevelData));
}

}  // namespace game
