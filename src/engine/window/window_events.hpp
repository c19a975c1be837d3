#pragma once
// The window's event pump for one engine. Every event goes to the developer overlay, and
// to the game's input unless the overlay took it. The app-level ones become engine calls:
// closing the window asks the engine to quit, F11 toggles full screen, losing the focus
// pauses the app for the focus, being minimised, hidden or sent to the background pauses
// it for the background (PauseApp), and the app resumes once it has the focus again or
// is restored, shown or back in the foreground with the focus kept.
#include <cstdint>
#include <memory>

#include "engine/core/engine.hpp"

union SDL_Event;

namespace engine {

class SdlInput;
class Window;
namespace ui {
class WindowUi;
}

class WindowEvents {
 public:
  // With the window's GL context current: the overlay draws through it.
  WindowEvents(Window& window, Engine& engine);
  ~WindowEvents();
  WindowEvents(const WindowEvents&) = delete;
  WindowEvents& operator=(const WindowEvents&) = delete;

  // Handles every waiting event.
  void Poll();
  // The developer overlay over the finished frame: after the screenshots, before the swap.
  void DrawOverlay();
  // Whether the window holds the app paused (for the focus or the background).
  bool paused() const { return held_ != 0; }
  // True once after the app came back from a pause: the runner drops the time spent away.
  bool TakeResumed();
  // While paused, waits a while for the next event instead of drawing at full pace.
  void WaitWhilePaused();
  ui::WindowUi& overlay() { return *overlay_; }

 private:
  void Handle(const SDL_Event& event);
  void HandleWindow(uint8_t event);
  void Hold(Engine::PauseReason reason, bool held);

  Window& window_;
  Engine& engine_;
  std::unique_ptr<SdlInput> sdlInput_;  // when the engine has an Input
  std::unique_ptr<ui::WindowUi> overlay_;
  uint8_t held_ = 0;  // the PauseReason bits the window holds
  bool resumed_ = false;
  static constexpr int kPausedWaitMs = 100;
};

// The app out of focus or to the background and back, as a phone does it: game time,
// physics, tweens, routines and sound stand still (Engine::SetFrozen), OnApplicationPause
// is told (Engine::SetPaused, which says whether the app left the screen), and everything
// goes on where it stopped. For the Focus and Background reasons only; the window and the
// --focus-loss test option use it. A reason already in the state asked for changes nothing.
void PauseApp(Engine& engine, Engine::PauseReason reason, bool paused);
// The window's focus lost or got back.
inline void PauseApp(Engine& engine, bool paused) {
  PauseApp(engine, Engine::PauseReason::Focus, paused);
}

}  // namespace engine
