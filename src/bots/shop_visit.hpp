#pragma once
// A look into the skin shop before a match, as a player makes it now and then: on the
// main screen it taps the shop button, waits for the shop, buys a random unlock on the
// first tab whose price the cash covers (switching to that tab first), and closes the
// shop; tap to play follows as usual. Taps go through Input like a finger's. Whether a
// match gets a visit is drawn from a stream of its own.
#include <string>

#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"
#include "engine/core/random.hpp"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace engine::ui {
class Button;
}

namespace bots {

class ShopVisit {
 public:
  ShopVisit(engine::Engine& engine, uint64_t seed) : engine_(engine), random_(seed) {}

  // Once per frame, before the frame's input is read.
  void Step();
  bool busy() const { return phase_ != Phase::Idle && phase_ != Phase::Done; }

  // The share of match scenes that get a visit.
  static constexpr float kVisitChance = 0.35f;
  // Pauses before each tap, and the longest wait for the shop (an ad may come first).
  static constexpr double kPause = 0.3;
  static constexpr double kLookSeconds = 0.8;
  static constexpr double kOpenTimeout = 30;
  static constexpr int kHoldFrames = 3;

 private:
  enum class Phase { Idle, Approaching, Opening, Looking, Switching, Buying, Closing, Done };

  void NewScene();
  void Decide();
  // Presses the named shown, interactable button; false when there is none.
  bool TapButton(const std::string& name);
  void Release();
  void Wait(double seconds, Phase next);
  double Now() const;

  engine::Engine& engine_;
  engine::Random random_;
  engine::Ref<engine::GameObject> scene_;  // the shop button of the scene seen last
  Phase phase_ = Phase::Idle;
  double waitUntil_ = 0;
  double openedAt_ = 0;
  int held_ = -1;  // frames the finger has been down; -1 when up
  engine::Vector2 at_;
};

}  // namespace bots
