/*
 * Routes a vibration request to the installed provider or to a built-in one that rumbles a
 * gamepad, after dropping durations that are not positive.
 */
#include "platform/vibration.hpp"

#include "engine/core/log.hpp"
#include "engine/core/trace.hpp"
#include "engine/input/input.hpp"

namespace platform {
namespace {

LocalVibration& LocalProvider() {
  // Created on first use and kept until exit, so the reference stays valid across provider
  // changes.
  static LocalVibration local;
  return local;
}

}  // namespace

void LocalVibration::Vibrate(int64_t milliseconds) {
  // Overwritten by each request, so it describes the latest one only.
  lastRumbled_ = engine::Input::Rumble(milliseconds);
  engine::Trace::Emit(
      "vibrate", engine::json::Value::Object({{"ms", milliseconds}, {"gamepad", lastRumbled_}}));
}

void Vibration::Vibrate(int64_t milliseconds) {
  if (milliseconds <= 0) {
    engine::Log("Vibrate: ", milliseconds, " ms is no duration; nothing vibrates");
    return;
  }
  provider().Vibrate(milliseconds);
}

void Vibration::SetProvider(VibrationProvider* provider) {
  installed_ = provider;
}

VibrationProvider& Vibration::provider() {
  return installed_ ? *installed_ : LocalProvider();
}

}  // namespace platform
