#include <memory>

#include "app/runners.hpp"
#include "app/session.hpp"
#include "app/stop_signals.hpp"
#include "art/app_icon.hpp"
#include "engine/core/log.hpp"
#include "engine/render/gl_renderer.hpp"
#include "engine/ui/window_ui.hpp"
#include "engine/window/frame_pacer.hpp"
#include "engine/window/screenshots.hpp"
#include "engine/window/window.hpp"
#include "engine/window/window_events.hpp"

namespace app {
namespace {

constexpr double kCaptureFrame = 1.0 / 60.0;
constexpr int kIconSize = 64;

void Run(Session& session, engine::Window& window) {
  engine::Engine& e = session.engine();
  engine::GlRenderer* renderer = e.GetSystem<engine::GlRenderer>();
  engine::WindowEvents events(window, e);
  events.overlay().AllowOverlay(session.options().dev);
  engine::Screenshots shots(session.options().screenshots);
  engine::FramePacer pacer;
  // Screenshots want the same picture on every run: frames then advance by exactly
  // 1/60 s of game time, as fast as the machine draws them.
  const bool capture = !shots.empty();
  while (!session.Finished()) {
    events.WaitWhilePaused();
    events.Poll();
    if (e.quitRequested() || StopSignal()) break;  // the window was closed
    if (events.TakeResumed()) pacer.Restart();
    double gap = pacer.NextGap();
    e.RunFrame(capture ? kCaptureFrame : gap);
    session.AfterFrame();
    if (renderer) renderer->Present();
    // At game time, which stands still under a pause; before the overlay: never in a picture.
    shots.TakeDue(e.time().time, renderer);
    events.DrawOverlay();
    window.Swap();
    pacer.Apply(e.time());
    if (!capture) pacer.Wait();
  }
}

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
  auto session = Session::Start(options);
  if (!session) return 1;
  // Into the run's log, which opens with the session.
  if (!window->OnADisplay()) {
    engine::Log("no display: SDL's \"", window->videoDriver(),
                "\" video driver draws a window nobody sees");
  }
  Run(*session, *window);
  LogStopSignal();
  session->Stop();
  return 0;
}

}  // namespace app
