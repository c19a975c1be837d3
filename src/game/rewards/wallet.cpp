#include "game/rewards/wallet.hpp"

#include "game/services/analytics_controller.hpp"
#include "game/state/manager_data.hpp"

namespace game {
namespace {

constexpr const char* kCurrency = "Cash";

// The analytics label of each path; none for a path that sends no event.
const char* Label(CashSource source) {
  switch (source) {
    case CashSource::LevelComplete:
      return "Level Complete Reward";
    case CashSource::ShopVideo:
      return "Shop";
    case CashSource::SpinWheel:
    case CashSource::LoseIt:
      break;
  }
  return nullptr;
}

const char* Label(CashPlace place) {
  switch (place) {
    case CashPlace::ShopRandomUnlock:
      return "Shop";
  }
  return nullptr;
}

}  // namespace

void Wallet::Earn(CashSource source, float amount) {
  ManagerData::TotalCash(ManagerData::TotalCash() + amount);
  const char* label = Label(source);
  if (auto* analytics = AnalyticsController::instance; analytics && label) {
    analytics->EarnVirtualCurrency(label, kCurrency, static_cast<int>(amount));
  }
}

void Wallet::Spend(CashPlace place, float amount) {
  ManagerData::TotalCash(ManagerData::TotalCash() - amount);
  const char* label = Label(place);
  if (auto* analytics = AnalyticsController::instance; analytics && label) {
    analytics->SpendVitualCurrency(label, kCurrency, static_cast<int>(amount));
  }
}

}  // namespace game
