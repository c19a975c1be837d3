#pragma once
// Keyboard, pointer and gamepad input, read by game code once per frame. Mouse and touch
// are one pointer; the "Horizontal" and "Vertical" axes come from arrow keys / WASD and a
// gamepad's left stick. Every event, from the window or injected by tests and bots,
// takes effect at the start of the next frame. Typing (text and the editing keys) comes
// the same way, so tests and bots type as a keyboard does.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/system.hpp"

namespace engine {

class Engine;

// Keyboard keys, then a gamepad's face button A and its Start button.
enum class Key {
  Left,
  Right,
  Up,
  Down,
  A,
  D,
  W,
  S,
  Space,
  Return,
  Escape,
  F11,
  F1,
  F2,
  GamepadA,
  GamepadStart
};
inline constexpr int kKeyCount = 16;

struct PointerEvent {
  enum class Phase { Down, Drag, Up };
  Phase phase = Phase::Down;
  Vector2 position;  // pixels from the bottom-left corner of the drawable
  Vector2 delta;     // since the previous event of the same press
};

// One piece of typing: text as the keyboard gave it, or an editing key.
struct TextEdit {
  enum class Kind { Text, Backspace, Submit };
  Kind kind = Kind::Text;
  std::string text;  // UTF-8, for Text only
};

class Input : public EngineSystem {
 public:
  explicit Input(Engine& engine) : engine_(engine) {}
  static Input* Of(const Engine& engine);

  // "Horizontal" or "Vertical", -1..1: keys ease in and out, the stick reads directly.
  // Another name reads 0, with a log line.
  float GetAxis(std::string_view name) const;
  // The same without easing: keys give -1, 0 or 1.
  float GetAxisRaw(std::string_view name) const;
  bool GetKey(Key key) const { return held_[Index(key)]; }
  bool GetKeyDown(Key key) const { return pressed_[Index(key)]; }
  bool GetKeyUp(Key key) const { return released_[Index(key)]; }

  // Pointer events of this frame, oldest first.
  const std::vector<PointerEvent>& pointerEvents() const { return frameEvents_; }
  bool pointerPressed() const { return pointerDown_; }
  Vector2 pointerPosition() const { return pointerPosition_; }
  // Typing of this frame, oldest first; the UI hands it to the focused text field.
  const std::vector<TextEdit>& typed() const { return frameTyped_; }

  // Event sources.
  void PushPointer(PointerEvent::Phase phase, Vector2 position);
  void PushKey(Key key, bool down);
  // Gamepad left stick after its dead zone, x right and y up, each -1..1.
  void PushStick(Vector2 value);
  void PushText(std::string utf8);
  void PushEditKey(TextEdit::Kind kind);  // Backspace or Submit
  // Focus lost: every key up, the pointer up where it was, the stick centred.
  void ReleaseAll();

  void ProcessInput() override;

  // Rumbles the first connected gamepad the window's input has opened, for `milliseconds`.
  // True when a gamepad took it; false without one, or for a duration of 0 or less.
  // Gamepads belong to the process, not to one engine.
  static bool Rumble(int64_t milliseconds);
  static constexpr uint16_t kRumbleStrength = 0xC000;

  // Keyboard axes ease towards their target at this many units per second.
  static constexpr float kSensitivity = 3;
  static constexpr float kGravity = 3;

 private:
  struct KeyEvent {
    Key key;
    bool down;
  };
  struct StickEvent {
    Vector2 value;
  };
  using Event = std::variant<PointerEvent, KeyEvent, StickEvent, TextEdit>;
  static size_t Index(Key key) { return static_cast<size_t>(key); }
  void Apply(const PointerEvent& e);
  void Apply(const KeyEvent& e);
  void Apply(const StickEvent& e) { stick_ = e.value; }
  void Apply(const TextEdit& e) { frameTyped_.push_back(e); }
  Vector2 KeyAxes() const;
  int AxisIndex(std::string_view name) const;

  Engine& engine_;
  std::vector<Event> pending_;
  std::vector<PointerEvent> frameEvents_;
  std::vector<TextEdit> frameTyped_;
  std::array<bool, kKeyCount> held_{}, pressed_{}, released_{};
  bool pointerDown_ = false;
  Vector2 pointerPosition_;
  Vector2 stick_;
  Vector2 smoothed_;  // eased keyboard axes
};

}  // namespace engine
