/*
 * Books cash into the stored total and reports the paths that have a label. Earn and Spend mirror
 * each other: read the total, write the new one, look up the label, send the event.
 */
#include "game/rewards/wallet.hpp"

#include <utility>

#include "game/shared/analytics_controller.hpp"
#include "game/state/manager_data.hpp"

namespace game {
namespace {

constexpr const char* kCurrency = "Cash";

// The paths that send an event, with the event's label; a path not listed sends none.
constexpr std::pair<CashSource, const char*> kEarnLabels[] = {
    {CashSource::LevelComplete, "Level Complete Reward"},
    {CashSource::ShopVideo, "Shop"},
};
constexpr std::pair<CashPlace, const char*> kSpendLabels[] = {
    {CashPlace::ShopRandomUnlock, "Shop"},
};

// Returns null for a path missing from the table, and the callers take that to mean no event.
template <class Path, size_t N>
const char* LabelOf(const std::pair<Path, const char*> (&labels)[N], Path path) {
  for (const auto& [listed, label] : labels) {
    if (listed == path) return label;
  }
  return nullptr;
}

}  // namespace

void Wallet::Earn(CashSource source, float amount) {
  // The total is stored first, so the payment counts even when no analytics instance exists.
  ManagerData::TotalCash(ManagerData::TotalCash() + amount);
  const char* label = LabelOf(kEarnLabels, source);
  if (auto* analytics = AnalyticsController::instance; analytics && label) {
    analytics->EarnVirtualCurrency(label, kCurrency, static_cast<int>(amount));
  }
}

void Wallet::Spend(CashPlace place, float amount) {
  ManagerData::TotalCash(ManagerData::TotalCash() - amount);
  const char* label = LabelOf(kSpendLabels, place);
  if (auto* analytics = AnalyticsController::instance; analytics && label) {
    // The event carries whole units: 99.5 is charged in full but reported as 99.
    analytics->SpendVitualCurrency(label, kCurrency, static_cast<int>(amount));
  }
}

}  // namespace game
