/*
 * Turns a process signal into a number that a frame loop can poll: the handler stores it in one
 * atomic, and the readers load it without clearing it.
 */
#include "app/stop_signals.hpp"

#include <signal.h>

#include <atomic>

#include "engine/core/log.hpp"

namespace app {
namespace {

// The one global a signal handler can reach.
std::atomic<int> caught{0};
static_assert(std::atomic<int>::is_always_lock_free, "the handler must not take a lock");

constexpr int kStopSignals[] = {SIGTERM, SIGINT, SIGHUP};

extern "C" void OnStopSignal(int signal) {
  // A later signal overwrites an earlier one: SIGINT, then SIGTERM, reads as SIGTERM.
  caught.store(signal, std::memory_order_relaxed);
}

}  // namespace

void CatchStopSignals() {
  // The empty braces zero sa_flags, so without SA_RESTART a blocking call may return early with
  // EINTR.
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  for (int signal : kStopSignals)
    sigaction(signal, &action, nullptr);
}

int StopSignal() {
  return caught.load(std::memory_order_relaxed);
}

namespace {

const char* NameOf(int signal) {
  switch (signal) {
    case SIGTERM:
      return "SIGTERM";
    case SIGINT:
      return "SIGINT";
    case SIGHUP:
      return "SIGHUP";
  }
  return "a signal";
}

}  // namespace

void LogStopSignal() {
  if (int signal = StopSignal()) engine::Log("stopping on ", NameOf(signal));
}

}  // namespace app
