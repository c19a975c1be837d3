/*
 * Counts frames and adds up their time until a polling window is full, then writes the measured
 * rate and the render level to the texts that are set.
 */
#include "game/effects/frame_counter.hpp"

#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/render/renderer.hpp"
#include "engine/ui/text.hpp"

namespace game {

std::string TestFPS::RateText(int32_t frames, float seconds) {
  double rate = static_cast<double>(frames) / seconds;
  // nearbyint in the default rounding mode: to nearest, halves to the even one.
  return std::to_string(static_cast<long long>(std::nearbyint(rate))) + " FPS";
}

void TestFPS::Start() {
  engine().time().vSyncCount = 0;
  engine().time().targetFrameRate = kTargetFrameRate;
}

void TestFPS::Update() {
  if (pollingTime <= 0) {
    // Logged once, not on every frame.
    if (!warned_) engine::Log("TestFPS on '", name(), "': polling time ", pollingTime, " <= 0");
    warned_ = true;
    return;
  }
  FrameCount += 1;
  time_ += time().deltaTime;
  if (time_ < pollingTime) return;
  if (FpsText) FpsText->text = RateText(FrameCount, time_);
  const engine::Renderer* renderer = engine::Renderer::Of(engine());
  if (LevelText && renderer) LevelText->text = std::string(renderer->renderLevelName());
  FrameCount = 0;
  // Takes off one window and keeps the overshoot: 1.01 seconds with a window of 1 leaves 0.01.
  time_ -= pollingTime;
}

}  // namespace game
