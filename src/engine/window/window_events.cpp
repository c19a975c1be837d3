/*
 * Drains SDL's event queue and turns window and app events into pauses, resumes, quit requests and
 * full-screen switches. Poll passes an event through the overlay, the game's input and then
 * Handle. Pause reasons are kept as bits in held_, which Hold alone changes, passing real changes
 * on to PauseApp. When the last bit clears, resumed_ is set and stays so until TakeResumed reads
 * it.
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

// Defined here because the unique_ptr members need SdlInput and WindowUi as complete types to
// delete them.
WindowEvents::~WindowEvents() = default;

void WindowEvents::Poll() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    bool taken = overlay_->HandleEvent(e);
    if (sdlInput_ && !taken) sdlInput_->Handle(e);
    // Runs even for an event the overlay took, so quitting and focus changes are still noticed
    // while someone types.
    Handle(e);
  }
}

void WindowEvents::DrawOverlay() {
  overlay_->Draw();
}

void WindowEvents::Handle(const SDL_Event& e) {
  using Reason = Engine::PauseReason;
  switch (e.type) {
    case SDL_QUIT:
      engine_.RequestQuit();
      break;
    case SDL_KEYDOWN:
      // Key repeats are skipped, or holding F11 would keep flipping the window.
      if (e.key.keysym.scancode == SDL_SCANCODE_F11 && !e.key.repeat) window_.ToggleFullscreen();
      break;
    case SDL_APP_WILLENTERBACKGROUND:
      Hold(Reason::Background, true);
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      Hold(Reason::Background, false);
      break;
    case SDL_WINDOWEVENT:
      HandleWindow(e.window.event);
      break;
    default:
      break;
  }
}

void WindowEvents::HandleWindow(uint8_t event) {
  using Reason = Engine::PauseReason;
  switch (event) {
    case SDL_WINDOWEVENT_FOCUS_LOST:
      Hold(Reason::Focus, true);
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      // A window with the focus is on the screen, whatever came before.
      Hold(Reason::Background, false);
      // With both reasons held, the release above leaves the Focus bit set, so only this one marks
      // the app as resumed.
      Hold(Reason::Focus, false);
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
      Hold(Reason::Background, true);
      break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
      Hold(Reason::Background, false);
      break;
    case SDL_WINDOWEVENT_CLOSE:
      engine_.RequestQuit();
      break;
    default:
      break;
  }
}

void WindowEvents::Hold(Engine::PauseReason reason, bool held) {
  const auto bit = static_cast<uint8_t>(reason);
  // SDL may report one change twice, as minimised and as hidden; the second finds its bit already
  // set and stops here.
  if (((held_ & bit) != 0) == held) return;
  const bool was = paused();
  held_ = held ? (held_ | bit) : (held_ & ~bit);
  if (was && !paused()) resumed_ = true;
  PauseApp(engine_, reason, held);
}

bool WindowEvents::TakeResumed() {
  return std::exchange(resumed_, false);
}

void WindowEvents::WaitWhilePaused() {
#ifndef __EMSCRIPTEN__  // a page must not block: a hidden one gets no animation frames
  // With a null event SDL leaves what arrives in the queue, so the next Poll still handles it.
  if (paused()) SDL_WaitEventTimeout(nullptr, kPausedWaitMs);
#endif
}

void PauseApp(Engine& engine, Engine::PauseReason reason, bool paused) {
  using Reason = Engine::PauseReason;
  if (reason == Reason::Covered || engine.pausedFor(reason) == paused) return;
  const Reason other = reason == Reason::Focus ? Reason::Background : Reason::Focus;
  // Both reasons share one freeze. If focus is lost and the window then minimised, restoring it
  // releases Background, but Focus still keeps the game frozen.
  engine.SetFrozen(Engine::FreezeReason::Focus, paused || engine.pausedFor(other));
  engine.SetPaused(reason, paused);
  if (Audio* audio = Audio::Of(engine)) audio->SetPaused(paused);
}

}  // namespace engine
