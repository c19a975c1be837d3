#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "app/render_quality_choice.hpp"
#include "app/runners.hpp"
#include "app/screen_saver.hpp"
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
using WallClock = std::chrono::steady_clock;

// Applies the controller's level to the renderer, with one log line.
void ApplyLevel(const engine::QualityController& quality, engine::GlRenderer& renderer,
                double budget) {
  renderer.SetRenderLevel(quality.renderLevel());
  const std::string name(engine::RenderQualityName(quality.quality()));
  if (quality.lastMedian() > 0) {
    engine::Log("render quality ", name, ": ", quality.renderLevel().name, " (frames took ",
                quality.lastMedian() * 1000, " ms for a budget of ", budget * 1000, " ms)");
  } else {
    engine::Log("render quality ", name, ": ", quality.renderLevel().name);
  }
}

// The last frames at the level now chosen, for one line at the end of the run: the time
// each took to draw and the time between two frames (what the player sees).
class RecentFrames {
 public:
  static constexpr size_t kKept = 600;
  void Clear() { drawn_.clear(), gaps_.clear(), next_ = 0; }
  void Add(double drawn, double gap) {
    if (drawn_.size() < kKept) {
      drawn_.push_back(drawn), gaps_.push_back(gap);
    } else {
      drawn_[next_] = drawn, gaps_[next_] = gap;
      next_ = (next_ + 1) % kKept;
    }
  }
  void Log(std::string_view level) const {
    if (drawn_.empty()) return;
    engine::Log("the last ", drawn_.size(), " frames at ", level, ": drawn in ",
                Share(drawn_, 0.5) * 1000, " ms (median), ", Share(drawn_, 0.99) * 1000,
                " ms (p99); one every ", Share(gaps_, 0.5) * 1000, " ms (median, ",
                1 / Share(gaps_, 0.5), " a second), ", Share(gaps_, 0.99) * 1000, " ms (p99)");
  }

 private:
  static double Share(std::vector<double> v, double share) {
    std::sort(v.begin(), v.end());
    return v[static_cast<size_t>(share * static_cast<double>(v.size() - 1))];
  }
  std::vector<double> drawn_, gaps_;
  size_t next_ = 0;
};

// Levels whose smooth edges the driver gives as many samples as the level above.
void PassOverEqualLevels(engine::QualityController& quality, engine::GlRenderer& renderer) {
  for (size_t i = 1; i < engine::kRenderLevels.size(); ++i) {
    const engine::RenderLevel& above = engine::kRenderLevels[i - 1];
    const engine::RenderLevel& level = engine::kRenderLevels[i];
    if (level.scale == above.scale &&
        renderer.GrantedSamples(level.samples) == renderer.GrantedSamples(above.samples)) {
      engine::LogDebug("render level \"", level.name, "\" draws as \"", above.name,
                       "\" here: passed over");
      quality.PassOver(static_cast<int>(i));
    }
  }
}

// The seconds a frame had: one at the pace, or at 60 a second where none is kept.
double FrameBudget(const engine::FramePacer& pacer) {
  int fps = pacer.framesPerSecond();
  return 1.0 / (fps > 0 ? fps : 60);
}

// The render level of a windowed run: chosen from the wall-clock frame times (never given
// to the game), applied to the renderer, with the run's last frames in its last line.
class RenderLevels {
 public:
  RenderLevels(engine::RenderQuality quality, engine::GlRenderer* renderer,
               const engine::FramePacer& pacer)
      : quality_(quality), renderer_(renderer), pacer_(pacer) {
    if (!renderer_) return;
    PassOverEqualLevels(quality_, *renderer_);
    ApplyLevel(quality_, *renderer_, FrameBudget(pacer_));
  }
  // The run's last frames, in one line while the run's log is open.
  void LogLastFrames() const {
    if (renderer_) recent_.Log(quality_.renderLevel().name);
  }
  RenderLevels(const RenderLevels&) = delete;
  RenderLevels& operator=(const RenderLevels&) = delete;
  // A frame has been shown: drawn in `drawn` seconds, `gap` after the one before.
  void FrameShown(double drawn, double gap) {
    if (!renderer_) return;
    recent_.Add(drawn, gap);
    if (quality_.AddFrame(drawn, FrameBudget(pacer_))) {
      ApplyLevel(quality_, *renderer_, FrameBudget(pacer_));
      recent_.Clear();
    }
  }

 private:
  engine::QualityController quality_;
  engine::GlRenderer* renderer_;
  const engine::FramePacer& pacer_;
  RecentFrames recent_;
};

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
        capture_(!shots_.empty()),
        levels_(ChosenQuality(), session_->engine().GetSystem<engine::GlRenderer>(), pacer_) {
    events_.overlay().AllowOverlay(session_->options().dev);
  }

  // One frame; false once the run is over.
  bool Frame() {
    engine::Engine& e = session_->engine();
    if (session_->Finished()) return false;
    events_.WaitWhilePaused();
    WallClock::time_point frameStart = WallClock::now();
    events_.Poll();
    if (e.quitRequested() || StopSignal()) return false;  // the window was closed
    if (events_.TakeResumed()) pacer_.Restart();
    double gap = pacer_.NextGap();
    session_->RunFrame(capture_ ? kCaptureFrame : gap);
    session_->AfterFrame();
    FollowMatchWithScreenSaver(*window_, e);
    engine::GlRenderer* renderer = e.GetSystem<engine::GlRenderer>();
    if (renderer) renderer->Present();
    // At game time, which stands still under a pause; before the overlay: never in a picture.
    shots_.TakeDue(e.time().time, renderer);
    events_.DrawOverlay();
    window_->Swap();
    double drawn = std::chrono::duration<double>(WallClock::now() - frameStart).count();
    levels_.FrameShown(drawn, gap);
    pacer_.Apply(e.time());
    if (!capture_) pacer_.Wait();
    return true;
  }

  void Finish() {
    levels_.LogLastFrames();
    LogStopSignal();
    session_->Stop();
  }

 private:
  // Wall-clock frame times choose how the window draws; they never reach the game. The
  // same picture on every screenshot run: the frame times of this machine choose nothing.
  engine::RenderQuality ChosenQuality() const {
    engine::RenderQuality chosen = ChosenRenderQuality(session_->options().renderQuality);
    if (capture_ && chosen == engine::RenderQuality::kAuto) return engine::RenderQuality::kHigh;
    return chosen;
  }

  std::unique_ptr<engine::Window> window_;
  std::unique_ptr<Session> session_;
  engine::WindowEvents events_;
  engine::Screenshots shots_;
  engine::FramePacer pacer_;
  const bool capture_;
  RenderLevels levels_;
};

int FallBackToHeadless(const RunOptions& options) {
  engine::Log("running without a window");
  RunOptions headless = options;
  headless.headless = true;
  return RunHeadless(headless);
}

}  // namespace

int RunWindowed(const RunOptions& options) {
  // Without samples of its own: the renderer keeps its smooth edges offscreen, where the
  // render level can change them.
  std::unique_ptr<engine::Window> window = engine::Window::Open({.samples = 0});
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
