/*
 * Asks the OS for its interface list and keeps the answer for one second, with a file-level flag
 * that lets a caller void that cache from outside the function holding it.
 */
#include "engine/core/network.hpp"

#include <ifaddrs.h>
#include <net/if.h>

#include <chrono>

namespace engine::network {
namespace {

constexpr std::chrono::seconds kRecheck{1};
bool checked = false;

}  // namespace

bool CheckInterfaces() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return false;
  bool up = false;
  for (ifaddrs* i = list; i && !up; i = i->ifa_next) {
    bool running = (i->ifa_flags & IFF_UP) && (i->ifa_flags & IFF_RUNNING);
    up = running && !(i->ifa_flags & IFF_LOOPBACK) && i->ifa_addr;
  }
  freeifaddrs(list);
  return up;
}

bool IsReachable() {
  using Steady = std::chrono::steady_clock;
  static Steady::time_point checkedAt{};
  static bool reachable = false;
  Steady::time_point now = Steady::now();
  // Until the first query, checkedAt is only the clock's epoch, so its age proves nothing and the
  // flag decides.
  if (!checked || now - checkedAt >= kRecheck) {
    reachable = CheckInterfaces();
    checkedAt = now;
    checked = true;
  }
  return reachable;
}

void ForgetAnswer() {
  checked = false;
}

}  // namespace engine::network
