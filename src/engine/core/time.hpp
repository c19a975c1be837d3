#pragma once
#include <cstdint>

namespace engine {

// The frame clock. Game time is scaled by timeScale; physics runs in fixed steps of
// fixedDeltaTime. During FixedUpdate, time and deltaTime read the fixed-step values.
struct Time {
  double time = 0;
  float deltaTime = 0;
  double unscaledTime = 0;
  float unscaledDeltaTime = 0;
  float timeScale = 1;
  double fixedDeltaTime = 0.02;
  double fixedTime = 0;
  // A longer frame gap is cut to this, so a stall runs at most a few fixed steps.
  float maximumDeltaTime = 0.1f;
  int64_t frameCount = 0;
  bool inFixedStep = false;
  // Display settings the game asks for; the windowed runner applies them.
  int targetFrameRate = -1;
  int vSyncCount = 1;
};

}  // namespace engine
