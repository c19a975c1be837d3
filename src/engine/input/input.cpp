/*
 * Queues events as they are pushed and applies them in arrival order when ProcessInput runs. That
 * call first clears the per-frame results, then replays the queue, then eases the keyboard axes
 * from the keys now held. Held keys, the pointer and the stick carry over between frames, while
 * presses, releases, pointer events and typing last for one.
 */
#include "engine/input/input.hpp"

#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"

namespace engine {
namespace {

float Ease(float current, float target, float dt) {
  if (target != 0) {
    // Reversing snaps through zero at once, as a player pressing the other way expects.
    if (current != 0 && (current > 0) != (target > 0)) current = 0;
    return mathf::MoveTowards(current, target, Input::kSensitivity * dt);
  }
  return mathf::MoveTowards(current, 0, Input::kGravity * dt);
}

// The one with the larger magnitude; the stick wins ties so it can hold a steady value.
float Stronger(float keys, float stick) {
  return std::abs(keys) > std::abs(stick) ? keys : stick;
}

}  // namespace

Input* Input::Of(const Engine& engine) {
  return engine.GetSystem<Input>();
}

int Input::AxisIndex(std::string_view name) const {
  if (name == "Horizontal") return 0;
  if (name == "Vertical") return 1;
  Log("input axis \"", name, "\" is not set up");
  return -1;
}

float Input::GetAxis(std::string_view name) const {
  int i = AxisIndex(name);
  if (i < 0) return 0;
  return i == 0 ? Stronger(smoothed_.x, stick_.x) : Stronger(smoothed_.y, stick_.y);
}

float Input::GetAxisRaw(std::string_view name) const {
  int i = AxisIndex(name);
  if (i < 0) return 0;
  Vector2 keys = KeyAxes();
  return i == 0 ? Stronger(keys.x, stick_.x) : Stronger(keys.y, stick_.y);
}

// Opposite directions held together cancel to 0.
Vector2 Input::KeyAxes() const {
  auto held = [&](Key a, Key b) { return held_[Index(a)] || held_[Index(b)]; };
  float x = (held(Key::Right, Key::D) ? 1.0f : 0.0f) - (held(Key::Left, Key::A) ? 1.0f : 0.0f);
  float y = (held(Key::Up, Key::W) ? 1.0f : 0.0f) - (held(Key::Down, Key::S) ? 1.0f : 0.0f);
  return {x, y};
}

void Input::PushPointer(PointerEvent::Phase phase, Vector2 position) {
  // The delta stays empty here; Apply works it out from the position left by the event before.
  pending_.emplace_back(std::in_place_type<PointerEvent>, PointerEvent{phase, position, {}});
}

void Input::PushKey(Key key, bool down) {
  pending_.emplace_back(std::in_place_type<KeyEvent>, KeyEvent{key, down});
}

void Input::PushStick(Vector2 value) {
  pending_.emplace_back(std::in_place_type<StickEvent>,
                        StickEvent{Vector2::ClampMagnitude(value, 1)});
}

void Input::PushText(std::string utf8) {
  if (!utf8.empty()) pending_.push_back(TextEdit{TextEdit::Kind::Text, std::move(utf8)});
}

void Input::PushEditKey(TextEdit::Kind kind) {
  // Text goes through PushText, as an edit of that kind made here would carry no characters.
  if (kind == TextEdit::Kind::Text) return;
  pending_.push_back(TextEdit{kind, {}});
}

// Keys that are not held can be released too: Apply drops events that change nothing, so GetKeyUp
// reports only real releases.
void Input::ReleaseAll() {
  for (int k = 0; k < kKeyCount; ++k)
    PushKey(static_cast<Key>(k), false);
  if (pointerDown_) PushPointer(PointerEvent::Phase::Up, pointerPosition_);
  PushStick({});
}

void Input::Apply(const PointerEvent& e) {
  switch (e.phase) {
    case PointerEvent::Phase::Down:
      if (pointerDown_) return;  // a second finger: the pointer follows the first
      pointerDown_ = true;
      frameEvents_.push_back({e.phase, e.position, {}});
      break;
    case PointerEvent::Phase::Drag:
      // Movement without a press returns before pointerPosition_ changes, so that position stays
      // where the last press ended.
      if (!pointerDown_ || e.position == pointerPosition_) return;
      frameEvents_.push_back({e.phase, e.position, e.position - pointerPosition_});
      break;
    case PointerEvent::Phase::Up:
      if (!pointerDown_) return;
      pointerDown_ = false;
      frameEvents_.push_back({e.phase, e.position, e.position - pointerPosition_});
      break;
  }
  pointerPosition_ = e.position;
}

// A press and release within one frame set both pressed_ and released_, so a quick tap is still
// seen although held_ ends false.
void Input::Apply(const KeyEvent& e) {
  size_t i = Index(e.key);
  if (held_[i] == e.down) return;
  held_[i] = e.down;
  (e.down ? pressed_ : released_)[i] = true;
}

void Input::ProcessInput() {
  frameEvents_.clear();
  frameTyped_.clear();
  pressed_.fill(false);
  released_.fill(false);
  // Takes the whole queue, so anything pushed later waits for the next call. The clear is needed
  // because a moved-from vector has no guaranteed contents.
  std::vector<Event> events = std::move(pending_);
  pending_.clear();
  for (const Event& e : events)
    std::visit([this](const auto& ev) { Apply(ev); }, e);
  // Unscaled time lets the axes keep easing when game time is slowed or stopped.
  float dt = engine_.time().unscaledDeltaTime;
  Vector2 target = KeyAxes();
  smoothed_ = {Ease(smoothed_.x, target.x, dt), Ease(smoothed_.y, target.y, dt)};
}

}  // namespace engine
