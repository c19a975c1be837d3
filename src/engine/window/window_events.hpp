#pragma once
// The window's event pump for one engine. Every event goes to the developer overlay, and
// to the game's input unless the overlay took it. The app-level ones become engine calls:
// closing the window asks the engine to quit, F11 toggles full screen, losing focus, being
// minimised or going to the background pauses the app (PauseApp), and getting the focus
// back or coming to the foreground resumes it.
#include <memory>

union SDL_Event;

namespace engine {

class Engine;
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
  bool paused() const { return paused_; }
  // True once after the app came back from a pause: the runner drops the time spent away.
  bool TakeResumed();
  // While paused, waits a while for the next event instead of drawing at full pace.
  void WaitWhilePaused();
  ui::WindowUi& overlay() { return *overlay_; }

 private:
  void Handle(const SDL_Event& event);
  void SetPaused(bool paused);

  Window& window_;
  Engine& engine_;
  std::unique_ptr<SdlInput> sdlInput_;  // when the engine has an Input
  std::unique_ptr<ui::WindowUi> overlay_;
  bool paused_ = false;
  bool resumed_ = false;
  static constexpr int kPausedWaitMs = 100;
};

// The app to the background and back, as a phone does it: game time, physics, tweens,
// routines and sound stand still (Engine::SetFrozen), OnApplicationPause is told, and
// everything goes on where it stopped. The window and the --focus-loss test option use it.
void PauseApp(Engine& engine, bool paused);

}  // namespace engine
