#include <memory>

#include "app/runners.hpp"
#include "app/session.hpp"
#include "app/stop_signals.hpp"
#include "art/app_icon.hpp"
#include "engine/core/log.hpp"
#include "engine/render/gl_renderer.hpp"
#include "engine/ui/window_ui.hpp"
#include "engine/window/frame_pacer.hpp"
#include "engine/window/main_loop.hpp"
#include "engine/window/screenshots.hpp"
#include "engine/window/window.hpp"
#include "engine/window/window_events.hpp"

namespace app {
namespace {

constexpr double kCaptureFrame = 1.0 / 60.0;
constexpr int kIconSize = 64;

// One windowed run: the window, the session and what drives their frames.
class WindowedRun {
 public:
  WindowedRun(std::unique_ptr<engine::Window> window, std::unique_ptr<Session> session)
      : window_(std::move(window)),
        session_(std::move(session)),
        events_(*window_, session_->engine()),
        shots_(session_->options().screenshots),
        // Screenshots want the same picture on every run: frames then advance by exactly
        // 1/60 s of game time, as fast as the machine draws them.
        capture_(!shots_.empty()) {
    events_.overlay().AllowOverlay(session_->options().dev);
  }

  // One frame; false once the run is over.
  bool Frame() {
    engine::Engine& e = session_->engine();
    if (session_->Finished()) return false;
    events_.WaitWhilePaused();
    events_.Poll();
    if (e.quitRequested() || StopSignal()) return false;  // the window was closed
    if (events_.TakeResumed()) pacer_.Restart();
    double gap = pacer_.NextGap();
    e.RunFrame(capture_ ? kCaptureFrame : gap);
    session_->AfterFrame();
    engine::GlRenderer* renderer = e.GetSystem<engine::GlRenderer>();
    if (renderer) renderer->Present();
    // At game time, which stands still under a pause; before the overlay: never in a picture.
    shots_.TakeDue(e.time().time, renderer);
    events_.DrawOverlay();
    window_->Swap();
    pacer_.Apply(e.time());
    if (!capture_) pacer_.Wait();
    return true;
  }

  void Finish() {
    LogStopSignal();
    session_->Stop();
  }

 private:
  std::unique_ptr<engine::Window> window_;
  std::unique_ptr<Session> session_;
  engine::WindowEvents events_;
  engine::Screenshots shots_;
  engine::FramePacer pacer_;
  const bool capture_;
};

int FallBackToHeadless(const RunOptions& options) {
  engine::Log("running without a window");
  RunOptions headless = options;
  headless.headless = true;
  return RunHeadless(headless);
}

}  // namespace

int RunWindowed(const RunOptions& options) {
  std::unique_ptr<engine::Window> window = engine::Window::Open();
  if (!window) return FallBackToHeadless(options);
  window->SetIcon(art::PaintAppIcon(kIconSize));
  CatchStopSignals();  // in place of the handlers SDL has just put in
  RunOptions windowed = options;
  windowed.pacedFrames = options.screenshots.empty();  // see Run: capture frames are fixed
  auto session = Session::Start(windowed);
  if (!session) return 1;
  // Into the run's log, which opens with the session.
  if (!window->OnADisplay()) {
    engine::Log("no display: SDL's \"", window->videoDriver(),
                "\" video driver draws a window nobody sees");
  }
  auto run = std::make_shared<WindowedRun>(std::move(window), std::move(session));
  engine::RunMainLoop([run] { return run->Frame(); }, [run] { run->Finish(); });
  return 0;
}

}  // namespace app
