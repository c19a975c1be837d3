#include "engine/window/window.hpp"

#include <SDL.h>

#include <cstdlib>
#include <string>

#include "engine/core/app_identity.hpp"
#include "engine/core/log.hpp"

namespace engine {
namespace {

constexpr Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS;

// The desktop matches the window to the menu entry by its class (X11) or app id
// (Wayland); SDL reads both from the environment. A value already set is kept.
void NameTheApp() {
  const std::string id(kAppIdentifier);
  setenv("SDL_VIDEO_X11_WMCLASS", id.c_str(), 0);
  setenv("SDL_VIDEO_WAYLAND_WMCLASS", id.c_str(), 0);
  SDL_SetHint(SDL_HINT_APP_NAME, "tilefall");
}

// SDL's subsystems, quit again when this goes.
class Subsystems {
 public:
  Subsystems() {
    ok_ = SDL_InitSubSystem(kSubsystems) == 0;
    // No display and no driver chosen: the offscreen driver still gives GL through EGL.
    if (!ok_ && !std::getenv("SDL_VIDEODRIVER")) {
      Log("no display (", SDL_GetError(), "); trying the offscreen video driver");
      SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
      ok_ = SDL_InitSubSystem(kSubsystems) == 0;
    }
    if (!ok_) Log("no window: ", SDL_GetError());
  }
  ~Subsystems() {
    if (ok_) SDL_QuitSubSystem(kSubsystems);
  }
  Subsystems(const Subsystems&) = delete;
  Subsystems& operator=(const Subsystems&) = delete;
  bool ok() const { return ok_; }

 private:
  bool ok_ = false;
};

struct DestroyWindow {
  void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
};
struct DeleteContext {
  void operator()(SDL_GLContext c) const { SDL_GL_DeleteContext(c); }
};

void AskForContext(int samples) {
#ifdef __EMSCRIPTEN__
  // WebGL2: OpenGL ES 3.0, the browser's equal of core 3.3.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
}

}  // namespace

// Declared in the order they are made; they go in reverse.
struct Window::Parts {
  Subsystems subsystems;
  std::unique_ptr<SDL_Window, DestroyWindow> window;
  std::unique_ptr<void, DeleteContext> context;

  ~Parts() {
    if (context) SDL_GL_MakeCurrent(window.get(), nullptr);
  }
  // Smooth edges where asked for and the driver offers them, plain otherwise.
  bool MakeWindow(const Options& options) {
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
    for (int samples : {options.samples, 0}) {
      AskForContext(samples);
      window.reset(SDL_CreateWindow(options.title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    options.width, options.height, flags));
      if (!window) continue;
      context.reset(SDL_GL_CreateContext(window.get()));
      if (context) return true;
      window.reset();
    }
    return false;
  }
};

std::unique_ptr<Window> Window::Open(const Options& options) {
  NameTheApp();
  auto parts = std::make_unique<Parts>();
  if (!parts->subsystems.ok()) return nullptr;
  if (!parts->MakeWindow(options)) {
    Log("no OpenGL 3.3 window: ", SDL_GetError());
    return nullptr;
  }
  SDL_GL_MakeCurrent(parts->window.get(), parts->context.get());
  // SDL holds the screensaver off from its start; the game holds it only while asked to.
  SDL_EnableScreenSaver();
  return std::unique_ptr<Window>(new Window(std::move(parts)));
}

Window::Window(std::unique_ptr<Parts> parts) : parts_(std::move(parts)) {}

Window::~Window() = default;

void Window::ToggleFullscreen() {
  fullscreen_ = !fullscreen_;
  SDL_SetWindowFullscreen(parts_->window.get(), fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void Window::HoldScreenSaver(bool held) {
  if (held) {
    SDL_DisableScreenSaver();
  } else {
    SDL_EnableScreenSaver();
  }
}

bool Window::screenSaverHeld() const {
  return SDL_IsScreenSaverEnabled() == SDL_FALSE;
}

void Window::SetIcon(const Image& icon) {
  if (icon.width <= 0 || icon.height <= 0 ||
      icon.rgba.size() != static_cast<size_t>(icon.width) * icon.height * 4) {
    Log("window icon: empty picture");
    return;
  }
  // SDL copies the pixels; the surface only borrows them for the call.
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(icon.rgba.data()), icon.width,
                                         icon.height, 32, icon.width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) {
    Log("window icon: ", SDL_GetError());
    return;
  }
  SDL_SetWindowIcon(parts_->window.get(), surface);
  SDL_FreeSurface(surface);
}

void Window::Swap() {
  SDL_GL_SwapWindow(parts_->window.get());
}

const char* Window::videoDriver() const {
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver ? driver : "";
}

bool Window::OnADisplay() const {
  std::string_view driver = videoDriver();
  return driver != "offscreen" && driver != "dummy";
}

SDL_Window* Window::handle() const {
  return parts_->window.get();
}

void* Window::glContext() const {
  return parts_->context.get();
}

}  // namespace engine
