#pragma once
// The game's window: SDL's video, game-controller and event subsystems for its life, a
// portrait window (resizable, high-DPI) and its OpenGL 3.3 core context, made current.
#include <memory>

#include "engine/media/image.hpp"

struct SDL_Window;

namespace engine {

class Window {
 public:
  static constexpr int kWidth = 540;
  static constexpr int kHeight = 960;

  // The game's window by default; tests and benchmarks choose a size, a hidden window or
  // a context without smooth edges (samples 0) where they read exact pixels.
  struct Options {
    int width = kWidth;
    int height = kHeight;
    const char* title = "tilefall";
    bool hidden = false;
    int samples = 4;
  };

  // Null, with a log line, where no window with OpenGL 3.3 can be made. Without a display
  // and with no video driver chosen, SDL's offscreen driver is tried.
  static std::unique_ptr<Window> Open() { return Open(Options{}); }
  static std::unique_ptr<Window> Open(const Options& options);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Between the desktop's full screen and the window.
  void ToggleFullscreen();
  bool fullscreen() const { return fullscreen_; }
  // Keeps the desktop's screensaver and screen blanking off while held (a match being
  // played), and lets them run again when released. Released when the window opens.
  void HoldScreenSaver(bool held);
  bool screenSaverHeld() const;
  // Shows the finished frame.
  void Swap();
  // The picture the desktop shows for the window (X11's taskbar and switcher; Wayland
  // takes the menu entry's icon). Ignored, with a log line, where SDL cannot use it.
  void SetIcon(const Image& icon);

  // SDL's video driver; "offscreen" and "dummy" draw a window nobody sees.
  const char* videoDriver() const;
  bool OnADisplay() const;

  // What the developer overlay draws through.
  SDL_Window* handle() const;
  void* glContext() const;

 private:
  struct Parts;
  explicit Window(std::unique_ptr<Parts> parts);

  std::unique_ptr<Parts> parts_;
  bool fullscreen_ = false;
};

}  // namespace engine
