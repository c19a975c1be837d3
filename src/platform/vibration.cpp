#include "platform/vibration.hpp"

#include <SDL.h>

#include <algorithm>
#include <limits>

#include "engine/core/log.hpp"
#include "engine/core/trace.hpp"

namespace platform {
namespace {

constexpr Uint16 kRumbleStrength = 0xC000;

LocalVibration& LocalProvider() {
  static LocalVibration local;
  return local;
}

// The first gamepad the window's input has opened; SDL keeps it open, not us.
SDL_GameController* ConnectedGamepad() {
  if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) return nullptr;
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (!SDL_IsGameController(i)) continue;
    SDL_GameController* c = SDL_GameControllerFromInstanceID(SDL_JoystickGetDeviceInstanceID(i));
    if (c && SDL_GameControllerGetAttached(c)) return c;
  }
  return nullptr;
}

}  // namespace

void LocalVibration::Vibrate(int64_t milliseconds) {
  lastRumbled_ = false;
  if (SDL_GameController* pad = ConnectedGamepad()) {
    auto ms =
        static_cast<Uint32>(std::min<int64_t>(milliseconds, std::numeric_limits<Uint32>::max()));
    lastRumbled_ = SDL_GameControllerRumble(pad, kRumbleStrength, kRumbleStrength, ms) == 0;
  }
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
