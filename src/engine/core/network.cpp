/*
 * Keeps the last answer in unlocked statics, which IsReachable refreshes through CheckInterfaces
 * and ForgetAnswer marks stale.
 */
#include "engine/core/network.hpp"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <ifaddrs.h>
#include <net/if.h>
#endif

#include <chrono>

namespace engine::network {
namespace {

constexpr std::chrono::seconds kRecheck{1};
bool checked = false;

}  // namespace

#ifdef __EMSCRIPTEN__
// The browser's own answer: navigator.onLine.
bool CheckInterfaces() {
  // Where no navigator object exists, the answer is online.
  return EM_ASM_INT({ return typeof navigator == 'undefined' || navigator.onLine ? 1 : 0; }) != 0;
}
#else
bool CheckInterfaces() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return false;
  bool up = false;
  for (ifaddrs* i = list; i && !up; i = i->ifa_next) {
    bool running = (i->ifa_flags & IFF_UP) && (i->ifa_flags & IFF_RUNNING);
    // An interface without an address has a null ifa_addr; the first match ends the loop.
    up = running && !(i->ifa_flags & IFF_LOOPBACK) && i->ifa_addr;
  }
  freeifaddrs(list);
  return up;
}
#endif

bool IsReachable() {
  using Steady = std::chrono::steady_clock;
  static Steady::time_point checkedAt{};
  static bool reachable = false;
  Steady::time_point now = Steady::now();
  // An answer from 10.0 s serves until 11.0 s; the flag forces the first query, whatever the clock
  // reads.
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
