/*
 * Drains SDL's event queue and turns the app-level events into engine calls. The events that pause
 * or resume meet in SetPaused, which passes on real changes only and leaves a mark on resume for
 * TakeResumed to hand out once. The overlay and the input translator are made with the object.
 */
#include "engine/window/window_events.hpp"

#include <SDL.h>

#include <utility>

#include "engine/audio/audio.hpp"
#include "engine/core/engine.hpp"
#include "engine/input/input.hpp"
#include "engine/input/sdl_input.hpp"
#include "engine/ui/window_ui.hpp"
#include "engine/window/window.hpp"

namespace engine {

WindowEvents::WindowEvents(Window& window, Engine& engine) : window_(window), engine_(engine) {
  if (Input* input = Input::Of(engine)) sdlInput_ = std::make_unique<SdlInput>(*input);
  overlay_ = std::make_unique<ui::WindowUi>(engine, window.handle(), window.glContext());
}

WindowEvents::~WindowEvents() = default;

void WindowEvents::Poll() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    bool taken = overlay_->HandleEvent(e);
    if (sdlInput_ && !taken) sdlInput_->Handle(e);
    // Runs even for an event the overlay took, so quitting, F11 and pausing do not depend on the
    // overlay.
    Handle(e);
  }
}

void WindowEvents::DrawOverlay() {
  overlay_->Draw();
}

void WindowEvents::Handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      engine_.RequestQuit();
      break;
    case SDL_KEYDOWN:
      if (e.key.keysym.scancode == SDL_SCANCODE_F11 && !e.key.repeat) window_.ToggleFullscreen();
      break;
    case SDL_APP_WILLENTERBACKGROUND:
      SetPaused(true);
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      SetPaused(false);
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) SetPaused(true);
      if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) SetPaused(true);
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) SetPaused(false);
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) engine_.RequestQuit();
      break;
    default:
      break;
  }
}

void WindowEvents::SetPaused(bool paused) {
  // Minimising can bring a focus loss as well; the second request stops here, so PauseApp runs
  // once per change.
  if (paused == paused_) return;
  paused_ = paused;
  if (!paused) resumed_ = true;
  PauseApp(engine_, paused);
}

bool WindowEvents::TakeResumed() {
  return std::exchange(resumed_, false);
}

void WindowEvents::WaitWhilePaused() {
  // With a null event SDL leaves what arrives in the queue for the next Poll.
  if (paused_) SDL_WaitEventTimeout(nullptr, kPausedWaitMs);
}

void PauseApp(Engine& engine, bool paused) {
  engine.SetFrozen(Engine::FreezeReason::Focus, paused);
  engine.SetPaused(paused);
  if (Audio* audio = Audio::Of(engine)) audio->SetPaused(paused);
}

}  // namespace engine
