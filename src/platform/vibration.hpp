#pragma once
// Device vibration. Game code calls Vibration::Vibrate(ms); the call goes to the
// installed provider, or to the local one when none is installed.
#include <cstdint>

namespace platform {

class VibrationProvider {
 public:
  virtual ~VibrationProvider() = default;
  virtual void Vibrate(int64_t milliseconds) = 0;
};

// The local provider: rumbles the first connected gamepad through the engine's input
// when there is one. Every request is written to the trace as "vibrate" {ms, gamepad}.
class LocalVibration : public VibrationProvider {
 public:
  void Vibrate(int64_t milliseconds) override;
  // True when the last request reached a gamepad.
  bool lastRumbled() const { return lastRumbled_; }

 private:
  bool lastRumbled_ = false;
};

class Vibration {
 public:
  // A negative or zero duration does nothing, with a log line.
  static void Vibrate(int64_t milliseconds);
  // Null puts the local provider back. The provider must outlive its installation.
  static void SetProvider(VibrationProvider* provider);
  static VibrationProvider& provider();

 private:
  inline static VibrationProvider* installed_ = nullptr;
};

}  // namespace platform
