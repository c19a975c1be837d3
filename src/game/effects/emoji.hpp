#pragma once
// One emoji picture: it drifts up with a small sideways scatter, pops to 1.5 times its
// size, settles at 0.8 and is gone 0.4 seconds after its first frame.
#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/random.hpp"

namespace game {

class Emoji : public engine::Component {
 public:
  static constexpr float kScatterX = 50;  // sideways drift, either way
  static constexpr float kRiseMin = 200, kRiseMax = 250;
  static constexpr float kDriftSeconds = 0.5f;
  static constexpr float kStartScale = 0.4f;
  static constexpr float kPopScale = 1.5f, kPopSeconds = 0.25f;
  static constexpr float kSettleScale = 0.8f, kSettleSeconds = 0.15f;

  void Start() override { DoShowEmoji(); }
  void DoShowEmoji();

  // The stream the drift is drawn from; the spawner hands each emoji its own.
  void SetStream(engine::Random stream) { stream_ = stream; }

 private:
  engine::Random stream_;
};

}  // namespace game
