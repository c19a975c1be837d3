#pragma once
// The frame systems of a run, added in the one order every run and test uses.
#include "engine/core/engine.hpp"

namespace engine {

class AnimatorSystem;
class Audio;
class Input;
class PhysicsWorld;
class Renderer;
namespace tween {
class TweenSystem;
}
namespace ui {
class UiSystem;
}

struct SystemOptions {
  // The systems InstallSystems can add, as flags for `systems`.
  enum Flag : unsigned {
    kTweens = 1u << 0,
    kAnimation = 1u << 1,
    kInput = 1u << 2,
    kPhysics = 1u << 3,
    kRenderer = 1u << 4,
    kAudio = 1u << 5,
    kUi = 1u << 6,
    kAll = (1u << 7) - 1,
  };
  // Headless: the renderer draws nothing and audio opens no device. Otherwise the GL
  // renderer draws into the current GL context (the headless one stands in where it
  // cannot) and audio opens the sound device.
  bool headless = true;
  unsigned systems = kAll;
  // The screen the headless renderer reports.
  int screenWidth = 540;
  int screenHeight = 960;
};

// Links to what InstallSystems added; null where a system was left out.
struct InstalledSystems {
  tween::TweenSystem* tweens = nullptr;
  AnimatorSystem* animation = nullptr;
  Input* input = nullptr;
  PhysicsWorld* physics = nullptr;
  Renderer* renderer = nullptr;
  Audio* audio = nullptr;
  ui::UiSystem* ui = nullptr;
};

// Adds the chosen systems in this order: tweens, animation, input, physics, renderer,
// audio, UI. Systems run in the order they were added within each phase of the frame.
InstalledSystems InstallSystems(Engine& engine, const SystemOptions& options = {});

}  // namespace engine
