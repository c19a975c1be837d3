#pragma once
// The attribution service: it takes ad-revenue records. Game code calls
// Attribution::provider(); without an installed provider a local one without a file takes
// the records (and only counts them).
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "engine/records/event_log.hpp"

namespace platform {

// The attribution service's mediation kinds; the game always passes GoogleAdMob (1).
enum class MediationNetwork { Custom = 0, GoogleAdMob = 1 };

struct AdRevenueRecord {
  std::string monetizationNetwork;
  MediationNetwork mediationNetwork = MediationNetwork::GoogleAdMob;
  double revenue = 0;
  std::string currencyIsoCode;
  std::map<std::string, std::string> additionalParameters;
};

class AttributionProvider {
 public:
  virtual ~AttributionProvider() = default;
  virtual void StartAdRevenue() = 0;
  virtual void LogAdRevenue(const AdRevenueRecord& record) = 0;
};

// The local provider: every record is an "ad_revenue" row of its event log {network,
// mediation, revenue, currency, then the additional parameters by name}.
class LocalAttribution : public AttributionProvider {
 public:
  explicit LocalAttribution(std::unique_ptr<engine::records::EventLog> log = nullptr);
  static std::unique_ptr<LocalAttribution> OpenIn(const std::filesystem::path& dataDir);
  static std::filesystem::path FileIn(const std::filesystem::path& dataDir);

  void StartAdRevenue() override { started_ = true; }
  void LogAdRevenue(const AdRevenueRecord& record) override;
  bool started() const { return started_; }
  int records() const { return records_; }
  const AdRevenueRecord& lastRecord() const { return last_; }
  engine::records::EventLog* log() { return log_.get(); }

 private:
  std::unique_ptr<engine::records::EventLog> log_;
  bool started_ = false;
  int records_ = 0;
  AdRevenueRecord last_;
};

class Attribution {
 public:
  // Null puts the file-less local provider back. The provider must outlive its installation.
  static void SetProvider(AttributionProvider* provider) { installed_ = provider; }
  static AttributionProvider& provider();

 private:
  inline static AttributionProvider* installed_ = nullptr;
};

}  // namespace platform
