#pragma once
// The UI's part of the window: the developer overlay (Dear ImGui, opened and
// closed with F3 once allowed: frame time, object count, the trace's last lines and the registered
// tool panels) and typing into the focused input field. The window's event pump owns it.
#include <memory>

union SDL_Event;
struct SDL_Window;

namespace engine {
class Engine;
}

namespace engine::ui {

class WindowUi {
 public:
  // With the window's GL context current.
  WindowUi(Engine& engine, SDL_Window* window, void* glContext);
  ~WindowUi();
  WindowUi(const WindowUi&) = delete;
  WindowUi& operator=(const WindowUi&) = delete;

  // One window event. True when the overlay or a focused input field took it, so the
  // game's input should not see it.
  bool HandleEvent(const SDL_Event& event);
  // Draws the overlay over the finished frame: after the renderer's Present, before the
  // buffer swap.
  void Draw();

  bool overlayVisible() const;
  // Shows the overlay only while it is allowed.
  void SetOverlayVisible(bool visible);
  // Off by default; a developer run (--dev) allows it.
  void AllowOverlay(bool allowed);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace engine::ui
