#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "app/runners.hpp"
#include "app/session.hpp"
#include "engine/audio/audio.hpp"
#include "engine/core/log.hpp"
#include "engine/input/sdl_input.hpp"
#include "engine/render/gl_renderer.hpp"
#include "engine/ui/window_ui.hpp"

namespace app {
namespace {

using Clock = std::chrono::steady_clock;
constexpr int kWidth = 540, kHeight = 960;
constexpr double kCaptureFrame = 1.0 / 60.0;

// SDL's video and controller subsystems for the life of the window.
class SdlVideo {
 public:
  SdlVideo() {
    ok_ = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) == 0;
    // No display and no driver chosen: the offscreen driver still gives GL through EGL.
    if (!ok_ && !std::getenv("SDL_VIDEODRIVER")) {
      engine::Log("no display (", SDL_GetError(), "); trying the offscreen video driver");
      SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
      ok_ = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) == 0;
    }
    if (!ok_) engine::Log("no window: ", SDL_GetError());
  }
  ~SdlVideo() {
    if (ok_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
  }
  SdlVideo(const SdlVideo&) = delete;
  SdlVideo& operator=(const SdlVideo&) = delete;
  bool ok() const { return ok_; }
  // Into the run's log: a driver without a display draws a window nobody sees.
  void ReportDisplay() const {
    const char* driver = ok_ ? SDL_GetCurrentVideoDriver() : nullptr;
    if (!driver) return;
    std::string name = driver;
    if (name == "offscreen" || name == "dummy") {
      engine::Log("no display: SDL's \"", name, "\" video driver draws a window nobody sees");
    }
  }

 private:
  bool ok_ = false;
};

// The window and its GL context.
class Window {
 public:
  static std::unique_ptr<Window> Open() {
    // Smooth edges where the driver offers them, plain otherwise.
    for (int samples : {4, 0}) {
      SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
      SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
      SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
      SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
      SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
      SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
      SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
      SDL_Window* w = SDL_CreateWindow(
          "tilefall", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth, kHeight,
          SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
      if (!w) continue;
      SDL_GLContext c = SDL_GL_CreateContext(w);
      if (!c) {
        SDL_DestroyWindow(w);
        continue;
      }
      auto window = std::unique_ptr<Window>(new Window(w, c));
      SDL_GL_MakeCurrent(w, c);
      return window;
    }
    engine::Log("no OpenGL 3.3 window: ", SDL_GetError());
    return nullptr;
  }
  ~Window() {
    SDL_GL_MakeCurrent(window_, nullptr);
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
  }
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  SDL_Window* get() const { return window_; }
  void ToggleFullscreen() {
    fullscreen_ = !fullscreen_;
    SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  }

 private:
  Window(SDL_Window* w, SDL_GLContext c) : window_(w), context_(c) {}
  SDL_Window* window_;
  SDL_GLContext context_;
  bool fullscreen_ = false;
};

// Vertical sync and the frame cap as the game's Time asks for them.
class FramePacer {
 public:
  void Apply(const engine::Time& time) {
    int interval = time.vSyncCount > 0 ? 1 : 0;
    if (interval != interval_) {
      interval_ = interval;
      swapWaits_ = SDL_GL_SetSwapInterval(interval) == 0 && interval == 1;
      if (interval == 1 && !swapWaits_) engine::Log("vertical sync is not available here");
    }
    // With sync on, 60 frames a second is the floor pace even where swaps do not wait.
    fps_ = interval == 1 ? 60 : time.targetFrameRate;
  }
  void Wait() {
    if (fps_ <= 0) {
      last_ = Clock::now();
      return;
    }
    auto next = last_ + std::chrono::duration_cast<Clock::duration>(
                            std::chrono::duration<double>(1.0 / fps_));
    auto now = Clock::now();
    if (next > now) std::this_thread::sleep_until(next);
    // A late frame starts the next interval from now instead of rushing to catch up.
    last_ = next > now ? next : now;
  }

 private:
  int interval_ = -2;
  bool swapWaits_ = false;
  int fps_ = 60;
  Clock::time_point last_ = Clock::now();
};

class Runner {
 public:
  Runner(Session& session, Window& window) : session_(session), window_(window) {
    engine::Engine& e = session.engine();
    renderer_ = e.GetSystem<engine::GlRenderer>();
    audio_ = engine::Audio::Of(e);
    if (engine::Input* input = engine::Input::Of(e))
      sdlInput_ = std::make_unique<engine::SdlInput>(*input);
    // The developer overlay (F1) and typing into input fields.
    windowUi_ = std::make_unique<engine::ui::WindowUi>(e, window.get(), SDL_GL_GetCurrentContext());
    for (const Screenshot& s : session.options().screenshots)
      shots_.push_back(s);
  }

  void Run() {
    // Screenshots want the same picture on every run: frames then advance by exactly
    // 1/60 s of game time, as fast as the machine draws them.
    const bool capture = !shots_.empty();
    auto last = Clock::now();
    while (!session_.Finished() && !closed_) {
      PollEvents();
      if (closed_) break;
      auto now = Clock::now();
      double dt = capture ? kCaptureFrame : std::chrono::duration<double>(now - last).count();
      last = now;
      session_.engine().RunFrame(dt);
      session_.AfterFrame();
      if (renderer_) renderer_->Present();
      TakeScreenshots();  // before the overlay: screenshots never show it
      if (windowUi_) windowUi_->Draw();
      SDL_GL_SwapWindow(window_.get());
      pacer_.Apply(session_.engine().time());
      if (!capture) pacer_.Wait();
    }
  }

 private:
  void PollEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      bool taken = windowUi_ && windowUi_->HandleEvent(e);
      if (sdlInput_ && !taken) sdlInput_->Handle(e);
      switch (e.type) {
        case SDL_QUIT:
          closed_ = true;
          break;
        case SDL_KEYDOWN:
          if (e.key.keysym.scancode == SDL_SCANCODE_F11 && !e.key.repeat)
            window_.ToggleFullscreen();
          break;
        case SDL_APP_WILLENTERBACKGROUND:
          SetPaused(true);
          break;
        case SDL_APP_DIDENTERFOREGROUND:
          SetPaused(false);
          break;
        case SDL_WINDOWEVENT:
          if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) SetPaused(true);
          if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) SetPaused(false);
          if (e.window.event == SDL_WINDOWEVENT_CLOSE) closed_ = true;
          break;
        default:
          break;
      }
    }
  }

  void SetPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    session_.engine().SetPaused(paused);
    if (audio_) audio_->SetPaused(paused);
  }

  void TakeScreenshots() {
    double now = session_.engine().time().unscaledTime;
    for (auto it = shots_.begin(); it != shots_.end();) {
      if (it->time > now + 1e-9) {
        ++it;
        continue;
      }
      if (renderer_ && engine::SavePng(renderer_->ReadPixels(), it->file.string())) {
        engine::Log("screenshot at ", now, " s: ", it->file.string());
      } else if (!renderer_) {
        engine::Log("screenshot ", it->file.string(), " skipped: nothing is drawn");
      }
      it = shots_.erase(it);
    }
  }

  Session& session_;
  Window& window_;
  engine::GlRenderer* renderer_ = nullptr;
  engine::Audio* audio_ = nullptr;
  std::unique_ptr<engine::SdlInput> sdlInput_;
  std::unique_ptr<engine::ui::WindowUi> windowUi_;
  std::vector<Screenshot> shots_;
  FramePacer pacer_;
  bool paused_ = false;
  bool closed_ = false;
};

int FallBackToHeadless(const RunOptions& options) {
  engine::Log("running without a window");
  RunOptions headless = options;
  headless.headless = true;
  return RunHeadless(headless);
}

}  // namespace

int RunWindowed(const RunOptions& options) {
  SdlVideo video;
  if (!video.ok()) return FallBackToHeadless(options);
  std::unique_ptr<Window> window = Window::Open();
  if (!window) return FallBackToHeadless(options);
  auto session = Session::Start(options);
  if (!session) return 1;
  video.ReportDisplay();
  Runner(*session, *window).Run();
  session->Stop();
  return 0;
}

}  // namespace app
