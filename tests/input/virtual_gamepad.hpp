#pragma once
// A gamepad on SDL's virtual joystick driver that records the rumble it is asked for,
// and SDL's controller subsystem for a test's life. Shared by the input and platform
// tests.
#include <SDL.h>

#include "engine/input/sdl_input.hpp"

// Declare it before any SdlInput: SdlInput closes its gamepads while SDL is still up.
class ControllerSubsystem {
 public:
  ControllerSubsystem() : ok_(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) == 0) {}
  ~ControllerSubsystem() {
    if (ok_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
  }
  ControllerSubsystem(const ControllerSubsystem&) = delete;
  ControllerSubsystem& operator=(const ControllerSubsystem&) = delete;
  bool ok() const { return ok_; }

 private:
  bool ok_;
};

class VirtualGamepad {
 public:
  // Plugged in; the "added" event waits in SDL's queue until Deliver.
  VirtualGamepad() {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "test gamepad";
    desc.userdata = this;
    desc.Rumble = [](void* self, Uint16 low, Uint16 high) {
      auto* pad = static_cast<VirtualGamepad*>(self);
      ++pad->rumbles;
      pad->low = low;
      pad->high = high;
      return 0;
    };
    index_ = SDL_JoystickAttachVirtualEx(&desc);
  }
  ~VirtualGamepad() { Unplug(); }
  VirtualGamepad(const VirtualGamepad&) = delete;
  VirtualGamepad& operator=(const VirtualGamepad&) = delete;

  bool plugged() const { return index_ >= 0; }
  // Its "removed" event waits until Deliver.
  void Unplug() {
    if (handle_) SDL_JoystickClose(handle_);
    handle_ = nullptr;
    if (index_ >= 0) SDL_JoystickDetachVirtual(index_);
    index_ = -1;
  }
  // The left stick (SDL's -32768..32767, y down) and the buttons; their events wait in
  // SDL's queue until Deliver.
  void SetStick(Sint16 x, Sint16 y) {
    if (!Open()) return;
    SDL_JoystickSetVirtualAxis(handle_, SDL_CONTROLLER_AXIS_LEFTX, x);
    SDL_JoystickSetVirtualAxis(handle_, SDL_CONTROLLER_AXIS_LEFTY, y);
  }
  void SetButton(SDL_GameControllerButton button, bool down) {
    if (Open()) SDL_JoystickSetVirtualButton(handle_, button, down ? 1 : 0);
  }
  // Presses and lets go of a button in two deliveries, as a thumb does.
  void Tap(SDL_GameControllerButton button, engine::SdlInput& sdl) {
    SetButton(button, true);
    Deliver(sdl);
    SetButton(button, false);
  }
  // SDL's waiting events to the input, as the window's event pump passes them.
  static void Deliver(engine::SdlInput& sdl) {
    SDL_JoystickUpdate();
    SDL_Event e;
    while (SDL_PollEvent(&e))
      sdl.Handle(e);
  }

  int rumbles = 0;
  Uint16 low = 0, high = 0;

 private:
  bool Open() {
    if (!handle_ && index_ >= 0) handle_ = SDL_JoystickOpen(index_);
    return handle_ != nullptr;
  }
  int index_ = -1;
  SDL_Joystick* handle_ = nullptr;
};
