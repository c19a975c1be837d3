#include <SDL.h>

#include <algorithm>
#include <limits>

#include "engine/input/input.hpp"

namespace engine {
namespace {

// The first attached gamepad among those SdlInput holds open.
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

bool Input::Rumble(int64_t milliseconds) {
  // SDL reads a zero duration as "until told otherwise".
  if (milliseconds <= 0) return false;
  SDL_GameController* pad = ConnectedGamepad();
  if (!pad) return false;
  auto ms =
      static_cast<Uint32>(std::min<int64_t>(milliseconds, std::numeric_limits<Uint32>::max()));
  return SDL_GameControllerRumble(pad, kRumbleStrength, kRumbleStrength, ms) == 0;
}

}  // namespace engine
