#pragma once
// The analytics service: events by name with named text or floating-point parameters,
// in order. Game code calls Analytics::LogEvent; the call goes to the installed
// provider, or to a local one that only writes the trace when none is installed.
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/records/event_log.hpp"

namespace platform {

using AnalyticsParameter = engine::records::Param;
using AnalyticsParameters = std::vector<AnalyticsParameter>;

class AnalyticsProvider {
 public:
  virtual ~AnalyticsProvider() = default;
  virtual void LogEvent(std::string_view name, AnalyticsParameters params) = 0;
};

// The local provider: every event is an "analytics" trace event {name, params} written
// at the call, and a row of the event log when it has one (stamped by engine::Clock).
class LocalAnalytics : public AnalyticsProvider {
 public:
  explicit LocalAnalytics(std::unique_ptr<engine::records::EventLog> log = nullptr);
  // The provider that records into FileIn(dataDir).
  static std::unique_ptr<LocalAnalytics> OpenIn(const std::filesystem::path& dataDir);
  static std::filesystem::path FileIn(const std::filesystem::path& dataDir);

  void LogEvent(std::string_view name, AnalyticsParameters params) override;
  engine::records::EventLog* log() { return log_.get(); }

 private:
  std::unique_ptr<engine::records::EventLog> log_;
};

class Analytics {
 public:
  // The service's own names for the tutorial events.
  static constexpr std::string_view kEventTutorialBegin = "tutorial_begin";
  static constexpr std::string_view kEventTutorialComplete = "tutorial_complete";

  static void LogEvent(std::string_view name);
  static void LogEvent(std::string_view name, AnalyticsParameters params);
  // Null puts the trace-only local provider back. The provider must outlive its installation.
  static void SetProvider(AnalyticsProvider* provider);
  static AnalyticsProvider& provider();

 private:
  inline static AnalyticsProvider* installed_ = nullptr;
};

// Whether the internet can be reached by any means (a network interface is up).
class Internet {
 public:
  static bool IsReachable();
};

}  // namespace platform
