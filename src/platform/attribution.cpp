/*
 * Takes ad-revenue records and, when a log is open, flattens each into one row of named
 * parameters. The count and the last record are kept either way.
 */
#include "platform/attribution.hpp"

#include "engine/core/clock.hpp"

namespace platform {

LocalAttribution::LocalAttribution(std::unique_ptr<engine::records::EventLog> log)
    : log_(std::move(log)) {}

std::filesystem::path LocalAttribution::FileIn(const std::filesystem::path& dataDir) {
  return dataDir / "attribution.db";
}

std::unique_ptr<LocalAttribution> LocalAttribution::OpenIn(const std::filesystem::path& dataDir) {
  return std::make_unique<LocalAttribution>(engine::records::EventLog::Open(FileIn(dataDir)));
}

void LocalAttribution::LogAdRevenue(const AdRevenueRecord& record) {
  ++records_;
  last_ = record;
  if (!log_) return;
  // Mediation is stored as a number: GoogleAdMob becomes 1.0.
  std::vector<engine::records::Param> params = {
      {"network", record.monetizationNetwork},
      {"mediation", static_cast<double>(record.mediationNetwork)},
      {"revenue", record.revenue},
      {"currency", record.currencyIsoCode},
  };
  // The map iterates in key order, so extra parameters follow the four fixed ones in the same
  // order whatever order they were added in.
  for (const auto& [name, value] : record.additionalParameters)
    params.push_back({name, value});
  log_->Append({engine::Clock::Current().UtcTicks(), "ad_revenue", std::move(params)});
}

AttributionProvider& Attribution::provider() {
  static LocalAttribution local;
  return installed_ ? *installed_ : local;
}

}  // namespace platform
