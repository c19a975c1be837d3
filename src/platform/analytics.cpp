/*
 * Routes named events to the installed provider, or to a static local one when none is installed.
 * The local provider writes an event to the trace and then, if it owns a log, appends a row
 * stamped with the engine clock. The provider is looked up at each call, so a change applies from
 * the next event.
 */
#include "platform/analytics.hpp"

#include "engine/core/clock.hpp"
#include "engine/core/network.hpp"
#include "engine/core/trace.hpp"

namespace platform {
namespace {

LocalAnalytics& TraceOnlyProvider() {
  // Built on first use without a log, so its LogEvent stops after the trace.
  static LocalAnalytics local;
  return local;
}

engine::json::Value TraceFields(std::string_view name, const AnalyticsParameters& params) {
  engine::json::Value values = engine::json::Value::Object();
  for (const AnalyticsParameter& p : params) {
    if (const auto* text = std::get_if<std::string>(&p.value)) {
      values.Set(p.name, *text);
    } else {
      values.Set(p.name, std::get<double>(p.value));
    }
  }
  return engine::json::Value::Object({{"name", name}, {"params", std::move(values)}});
}

}  // namespace

LocalAnalytics::LocalAnalytics(std::unique_ptr<engine::records::EventLog> log)
    : log_(std::move(log)) {}

std::filesystem::path LocalAnalytics::FileIn(const std::filesystem::path& dataDir) {
  return dataDir / "analytics.db";
}

std::unique_ptr<LocalAnalytics> LocalAnalytics::OpenIn(const std::filesystem::path& dataDir) {
  return std::make_unique<LocalAnalytics>(engine::records::EventLog::Open(FileIn(dataDir)));
}

void LocalAnalytics::LogEvent(std::string_view name, AnalyticsParameters params) {
  // The trace must come before the append, which moves params away; it is also written when there
  // is no log.
  engine::Trace::Emit("analytics", TraceFields(name, params));
  if (!log_) return;
  log_->Append({engine::Clock::Current().UtcTicks(), std::string(name), std::move(params)});
}

void Analytics::LogEvent(std::string_view name) {
  provider().LogEvent(name, {});
}

void Analytics::LogEvent(std::string_view name, AnalyticsParameters params) {
  provider().LogEvent(name, std::move(params));
}

void Analytics::SetProvider(AnalyticsProvider* provider) {
  installed_ = provider;
}

AnalyticsProvider& Analytics::provider() {
  return installed_ ? *installed_ : TraceOnlyProvider();
}

bool Internet::IsReachable() {
  return engine::network::IsReachable();
}

}  // namespace platform
