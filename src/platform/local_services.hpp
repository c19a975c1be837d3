#pragma once
// The local service platform: a dependency check that reports what the settings say, and
// a remote configuration read from an HTTP(S) address (off the main thread, or between
// frames without threads) or a file. A task's continuation has a due moment on the unscaled game
// clock; at that frame the main thread takes the worker's answer (waiting for it, bounded by the
// timeout, when waitForWorker is set), so a headless run sees the same outcome at the same moment
// on every machine. A read still under way when the platform goes is called off, never waited for.
// The last activated values and the moment of the last successful fetch are kept in a cache file; a
// fetch sooner than the minimum interval after that moment is throttled, as a real service's
// caching does.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/net/http_get.hpp"
#include "platform/services.hpp"
#include "platform/source_reader.hpp"

namespace platform {

struct LocalServiceSettings {
  bool available = true;  // false: the dependency check fails
  // An "http://" or "https://" address, or a file; empty: no source, fetches fail as
  // they do without a network.
  std::string source;
  double minimumFetchInterval = 12 * 3600;  // seconds of the local clock
  std::filesystem::path cacheFile;          // empty: nothing is kept between runs
  engine::net::HttpLimits limits;
  double fetchSeconds = 1.0;  // unscaled game seconds from a fetch to its outcome
  bool waitForWorker = true;  // false: an answer late for its due moment comes frames later
};

class LocalServicePlatform;

class LocalRemoteConfig : public RemoteConfig {
 public:
  LocalRemoteConfig(LocalServicePlatform& platform, const LocalServiceSettings& settings);

  void FetchAsync(Continuation<NoResult> then) override;
  ConfigInfo Info() const override { return info_; }
  void ActivateAsync(Continuation<bool> then) override;
  ConfigValue GetValue(std::string_view key) const override;

 private:
  using Values = std::map<std::string, std::string, std::less<>>;
  void Finish(const SourceAnswer& answer, const Continuation<NoResult>& then);
  SourceAnswer TakeAnswer(SourceFetch& read) const;
  std::optional<int64_t> ThrottleEnd(int64_t now) const;
  void LoadCache();
  void SaveCache() const;

  LocalServicePlatform& platform_;
  const LocalServiceSettings& settings_;
  ConfigInfo info_;
  bool fetching_ = false;
  std::shared_ptr<SourceFetch> reading_;  // the read under way
  std::optional<int64_t> fetchedAt_;      // clock ticks of the last successful fetch
  std::optional<Values> fetched_;         // fetched, not yet activated
  Values active_;
};

class LocalServicePlatform : public ServicePlatform {
 public:
  explicit LocalServicePlatform(LocalServiceSettings settings);
  ~LocalServicePlatform() override;
  LocalServicePlatform(const LocalServicePlatform&) = delete;
  LocalServicePlatform& operator=(const LocalServicePlatform&) = delete;

  void CheckAndFixDependenciesAsync(Continuation<DependencyStatus> then) override;
  RemoteConfig& remoteConfig() override { return remoteConfig_; }
  void OnFrame(double now) override;

  const LocalServiceSettings& settings() const { return settings_; }
  // Runs `work` on the main thread in the first frame at or after now + delay, once
  // `read` (if any) has its answer.
  void ContinueAfter(double delay, std::function<void()> work,
                     std::shared_ptr<SourceFetch> read = {});

 private:
  struct Pending {
    double due = 0;
    uint64_t order = 0;
    std::shared_ptr<SourceFetch> read;
    std::function<void()> work;
  };

  LocalServiceSettings settings_;
  LocalRemoteConfig remoteConfig_;
  double now_ = 0;
  uint64_t nextOrder_ = 0;
  std::vector<Pending> pending_;
};

}  // namespace platform
