#pragma once
// Turns the window's SDL events into Input events: mouse and the first finger as the
// pointer (in drawable pixels from the bottom-left), keys, and game controllers as they
// are plugged in and out (left stick, A and Start). Only the engine window module (and tests
// linking SDL) include this header.
#include <SDL.h>

#include <map>
#include <memory>

#include "engine/input/input.hpp"

namespace engine {

class SdlInput {
 public:
  explicit SdlInput(Input& input) : input_(input) {}
  // Feeds one event; the window's event pump passes every event it polls.
  void Handle(const SDL_Event& event);
  int controllerCount() const { return static_cast<int>(controllers_.size()); }

  // Left-stick dead zone, as a fraction of full travel.
  static constexpr float kDeadZone = 0.2f;
  // A stick reading (SDL's -32768..32767, y down) as an axis value (y up) past the dead zone.
  static Vector2 StickValue(Sint16 x, Sint16 y);

 private:
  struct CloseController {
    void operator()(SDL_GameController* c) const { SDL_GameControllerClose(c); }
  };
  void HandleMouse(const SDL_Event& event);
  void HandleFinger(const SDL_Event& event);
  void HandleKey(const SDL_Event& event);
  void HandleController(const SDL_Event& event);
  void HandleButton(const SDL_Event& event);
  static Vector2 ToScreen(Uint32 windowId, float x, float y, bool normalised);

  Input& input_;
  std::map<SDL_JoystickID, std::unique_ptr<SDL_GameController, CloseController>> controllers_;
  SDL_JoystickID stickOwner_ = -1;
  SDL_FingerID finger_ = 0;
  bool fingerDown_ = false;
};

}  // namespace engine
