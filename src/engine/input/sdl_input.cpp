/*
 * Sorts SDL events by type and pushes the matching pointer, key or stick event into Input, where
 * it waits for the next ProcessInput. Mouse and touch positions both pass through ToScreen, so
 * they share one coordinate space. Controllers are opened when added and kept by instance id;
 * button and axis events from other ids are ignored. The tracked finger and the stick owner decide
 * which of several sources is heard.
 */
#include "engine/input/sdl_input.hpp"

#include <cmath>

#include "engine/core/log.hpp"

namespace engine {
namespace {

// Scancodes name physical positions, so W, A, S and D keep their places on other keyboard layouts.
// On false, key is left unset.
bool MapKey(SDL_Scancode code, Key& key) {
  switch (code) {
    case SDL_SCANCODE_LEFT:
      key = Key::Left;
      return true;
    case SDL_SCANCODE_RIGHT:
      key = Key::Right;
      return true;
    case SDL_SCANCODE_UP:
      key = Key::Up;
      return true;
    case SDL_SCANCODE_DOWN:
      key = Key::Down;
      return true;
    case SDL_SCANCODE_A:
      key = Key::A;
      return true;
    case SDL_SCANCODE_D:
      key = Key::D;
      return true;
    case SDL_SCANCODE_W:
      key = Key::W;
      return true;
    case SDL_SCANCODE_S:
      key = Key::S;
      return true;
    case SDL_SCANCODE_SPACE:
      key = Key::Space;
      return true;
    case SDL_SCANCODE_RETURN:
      key = Key::Return;
      return true;
    case SDL_SCANCODE_ESCAPE:
      key = Key::Escape;
      return true;
    case SDL_SCANCODE_F11:
      key = Key::F11;
      return true;
    case SDL_SCANCODE_F1:
      key = Key::F1;
      return true;
    case SDL_SCANCODE_F2:
      key = Key::F2;
      return true;
    case SDL_SCANCODE_KP_ENTER:
      key = Key::Return;
      return true;
    default:
      return false;
  }
}

}  // namespace

Vector2 SdlInput::StickValue(Sint16 x, Sint16 y) {
  Vector2 v{static_cast<float>(x) / 32767.0f, -static_cast<float>(y) / 32767.0f};
  // Limits diagonals to length 1, and also the -32768 end, which divides to slightly more than 1.
  v = Vector2::ClampMagnitude(v, 1);
  float m = v.magnitude();
  // The dead zone is radial, judged on both axes together. At kDeadZone 0.2 a magnitude of 0.6
  // becomes 0.4 / 0.8 = 0.5, and full travel stays 1. Returning here also keeps a zero magnitude
  // out of the division below.
  if (m <= kDeadZone) return {};
  // Rescale so the value starts from 0 at the edge of the dead zone.
  return v * ((m - kDeadZone) / (1 - kDeadZone) / m);
}

// Mouse positions come in window units and touch as 0..1 fractions, both with y down. For an
// 800x600 window with a 1600x1200 drawable, mouse (100, 50) gives (200, 1100) and touch (0.25,
// 0.25) gives (400, 900).
Vector2 SdlInput::ToScreen(Uint32 windowId, float x, float y, bool normalised) {
  SDL_Window* window = SDL_GetWindowFromID(windowId);
  // An id that matches no window falls back to the one whose GL context is current.
  if (!window) window = SDL_GL_GetCurrentWindow();
  int ww = 1, wh = 1, dw = 1, dh = 1;
  if (window) {
    SDL_GetWindowSize(window, &ww, &wh);
    SDL_GL_GetDrawableSize(window, &dw, &dh);
  }
  if (normalised) return {x * dw, (1 - y) * dh};
  float sx = ww > 0 ? static_cast<float>(dw) / ww : 1,
        sy = wh > 0 ? static_cast<float>(dh) / wh : 1;
  return {x * sx, static_cast<float>(dh) - y * sy};
}

void SdlInput::Handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION:
      HandleMouse(e);
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION:
      HandleFinger(e);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      HandleKey(e);
      break;
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_CONTROLLERAXISMOTION:
      HandleController(e);
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      HandleButton(e);
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        input_.ReleaseAll();
        // ReleaseAll has lifted the pointer, so a finger still on the screen is ignored until a
        // new touch begins.
        fingerDown_ = false;
      }
      break;
    default:
      break;
  }
}

void SdlInput::HandleMouse(const SDL_Event& e) {
  // Touch also arrives as mouse events; the finger events carry it already.
  if (e.type == SDL_MOUSEMOTION) {
    // Only motion with the left button held counts as a drag; plain hovering is dropped.
    if (e.motion.which == SDL_TOUCH_MOUSEID || !(e.motion.state & SDL_BUTTON_LMASK)) return;
    input_.PushPointer(PointerEvent::Phase::Drag,
                       ToScreen(e.motion.windowID, static_cast<float>(e.motion.x),
                                static_cast<float>(e.motion.y), false));
    return;
  }
  if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
  Vector2 p = ToScreen(e.button.windowID, static_cast<float>(e.button.x),
                       static_cast<float>(e.button.y), false);
  input_.PushPointer(
      e.type == SDL_MOUSEBUTTONDOWN ? PointerEvent::Phase::Down : PointerEvent::Phase::Up, p);
}

void SdlInput::HandleFinger(const SDL_Event& e) {
  const SDL_TouchFingerEvent& f = e.tfinger;
  Vector2 p = ToScreen(f.windowID, f.x, f.y, true);
  if (e.type == SDL_FINGERDOWN) {
    if (fingerDown_) return;
    fingerDown_ = true;
    finger_ = f.fingerId;
    input_.PushPointer(PointerEvent::Phase::Down, p);
    return;
  }
  // Other fingers are ignored until the tracked one lifts.
  if (!fingerDown_ || f.fingerId != finger_) return;
  if (e.type == SDL_FINGERUP) fingerDown_ = false;
  input_.PushPointer(e.type == SDL_FINGERUP ? PointerEvent::Phase::Up : PointerEvent::Phase::Drag,
                     p);
}

void SdlInput::HandleKey(const SDL_Event& e) {
  // Auto-repeat says nothing new about whether a key is held.
  if (e.key.repeat) return;
  Key key;
  if (MapKey(e.key.keysym.scancode, key)) input_.PushKey(key, e.type == SDL_KEYDOWN);
}

void SdlInput::HandleButton(const SDL_Event& e) {
  if (controllers_.find(e.cbutton.which) == controllers_.end()) return;
  bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
  if (e.cbutton.button == SDL_CONTROLLER_BUTTON_A) input_.PushKey(Key::GamepadA, down);
  if (e.cbutton.button == SDL_CONTROLLER_BUTTON_START) input_.PushKey(Key::GamepadStart, down);
}

void SdlInput::HandleController(const SDL_Event& e) {
  if (e.type == SDL_CONTROLLERDEVICEADDED) {
    // For an added device, which is a device index; in the later events it is an instance id. The
    // map is therefore keyed by the instance id read from the opened pad.
    SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which);
    if (!c) {
      Log("gamepad ", e.cdevice.which, " cannot be opened: ", SDL_GetError());
      return;
    }
    SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
    const char* name = SDL_GameControllerName(c);
    Log("gamepad connected: ", name ? name : "unnamed");
    // SDL counts opens, so a second added event for the same pad returns the same pointer. The
    // reset then closes it once, leaving one open reference.
    controllers_[id].reset(c);
    return;
  }
  if (e.type == SDL_CONTROLLERDEVICEREMOVED) {
    auto it = controllers_.find(e.cdevice.which);
    if (it == controllers_.end()) return;
    Log("gamepad disconnected");
    // Erasing the entry closes the controller through its deleter.
    controllers_.erase(it);
    // Nothing stays held by a pad that is gone.
    input_.PushKey(Key::GamepadA, false);
    input_.PushKey(Key::GamepadStart, false);
    // Only the pad that was steering centres the stick, so unplugging an idle one does not disturb
    // the player.
    if (stickOwner_ == e.cdevice.which) {
      stickOwner_ = -1;
      input_.PushStick({});
    }
    return;
  }
  const SDL_ControllerAxisEvent& a = e.caxis;
  if (a.axis != SDL_CONTROLLER_AXIS_LEFTX && a.axis != SDL_CONTROLLER_AXIS_LEFTY) return;
  auto it = controllers_.find(a.which);
  if (it == controllers_.end()) return;
  SDL_GameController* c = it->second.get();
  // The event carries one axis, but the radial dead zone needs both, so they are read from the
  // pad.
  Vector2 v = StickValue(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTX),
                         SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTY));
  // The stick that moved last steers; a centred stick gives way to the others.
  if (v.sqrMagnitude() > 0 || stickOwner_ == a.which) {
    // When the owner returns to centre it sends one zero and gives up ownership. Small movements
    // of another pad inside its dead zone fail the test above, so they cannot zero the owner's
    // value.
    stickOwner_ = v.sqrMagnitude() > 0 ? a.which : -1;
    input_.PushStick(v);
  }
}

}  // namespace engine
