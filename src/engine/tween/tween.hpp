#pragma once
// A tween animates one value of an object over a duration. The TweenSystem owns every
// tween; game code holds a Tween handle, a checked link that reads as inactive once
// the tween has finished or was killed:
//
//   tween::Move(transform, target, 0.5f).SetEase(Ease::Linear).OnComplete([] { ... });
//
// Settings are read when the tween plays, so set them right after creating it.
#include <functional>

#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"
#include "engine/tween/ease.hpp"

namespace engine {
class Component;
class GameObject;
}  // namespace engine

namespace engine::tween {

class TweenSystem;

enum class LoopType {
  Restart,  // every cycle runs from the start value again
  Yoyo,     // odd cycles run back from the end value to the start value
};

// The state of one tween; owned by the TweenSystem.
class TweenCore {
 public:
  enum class State { Playing, Completed, Killed };

  TweenCore() = default;
  virtual ~TweenCore() = default;
  TweenCore(const TweenCore&) = delete;
  TweenCore& operator=(const TweenCore&) = delete;

  // Reads the start value from the target.
  virtual void Capture() = 0;
  // Writes the value at eased progress e; e == 0 and e == 1 write the ends exactly.
  virtual void Apply(float e) = 0;
  // From(): the given end becomes the start, the current value the end; writes the start.
  virtual void SwapToFrom() = 0;

  // True while the target object (and the guarded component, if any) lives.
  bool TargetAlive() const;
  double TotalDuration() const { return duration * loops; }

  Ease ease = kDefaultEase;
  double duration = 0;
  double delay = 0;
  int loops = 1;  // < 0: endless
  LoopType loopType = LoopType::Restart;
  bool unscaled = false;
  std::function<void()> onComplete;

  // Kept by the system.
  TweenSystem* system = nullptr;
  State state = State::Playing;
  bool captured = false;
  double bornScaled = 0;
  double bornUnscaled = 0;
  bool hasOwner = false;
  Ref<GameObject> owner;
  bool hasGuard = false;
  Ref<Component> guard;
  SlotTable::Id slot{};
};

// A handle to a tween. Every call on a handle whose tween has ended does nothing.
class Tween {
 public:
  Tween() = default;
  explicit Tween(Ref<TweenCore> core) : core_(core) {}

  Tween& SetEase(Ease ease);
  Tween& SetDelay(float seconds);
  // loops < 0 repeats without end; 0 counts as 1.
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  // True: runs on unscaled time, so it plays on while the game is paused.
  Tween& SetUpdate(bool unscaledTime);
  // Runs once, after the final value is written; it may start the next tween.
  Tween& OnComplete(std::function<void()> callback);
  // Starts from the value given at creation and goes to the current one, which is
  // written at once.
  Tween& From();
  // Starts from this value, written at once, and goes to the value given at creation.
  Tween& From(float value);
  Tween& From(Vector2 value);
  Tween& From(Vector3 value);
  Tween& From(Color value);
  Tween& From(Quaternion value);

  // Stops the tween where it is; with complete, writes the final value and runs the
  // completion callback first.
  void Kill(bool complete = false);
  void Complete() { Kill(true); }
  bool IsActive() const;

 private:
  template <class V>
  Tween& FromValue(V value);
  TweenCore* Playing() const;

  Ref<TweenCore> core_;
};

}  // namespace engine::tween
