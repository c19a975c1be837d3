/*
 * Passes the reachability question to the platform and keeps no state.
 */
#include "game/shared/internet_status.hpp"

#include "platform/analytics.hpp"

namespace game {

bool InternetStatus::CheckInternetConnection() {
  return platform::Internet::IsReachable();
}

}  // namespace game
