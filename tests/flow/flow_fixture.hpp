/*
 * Points the static services, PlayerPrefs and Trace, at objects of the running test and unhooks
 * them afterwards. Trace events are gathered in `events` in the order they come, and Sounds and
 * Count filter them, so a test can check what the game reported. Time stands still until a test
 * calls Frames, Seconds or Tap. The sound manager and the canvas are made on request.
 */
#pragma once
// A headless engine with the app's systems (audio silent), stored settings in memory
// and the trace collected, for the app-flow components.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/trace.hpp"
#include "engine/input/input.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/shared/sound_manager.hpp"
#include "support/engine_with_systems.hpp"

namespace flow_test {

inline constexpr double kFrame = 1.0 / 60.0;

inline engine::SoundSamples Tone(double seconds) {
  engine::SoundSamples s;
  s.sampleRate = 22050;
  // A constant level is enough, as the length is what counts: 0.05 s gives 1102 samples, the half
  // being cut off.
  s.samples.assign(static_cast<size_t>(seconds * s.sampleRate), 1000);
  return s;
}

class FlowFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    prefs = engine::PlayerPrefs::Open(engine::PlayerPrefs::kMemory);
    engine::PlayerPrefs::SetInstance(prefs.get());
    engine::Trace::SetTimeSource([this] { return engine.frameTime(); });
    engine::Trace::SetListener([this](const engine::json::Value& e) { events.push_back(e); });
  }
  // The trace callbacks capture this fixture and the prefs pointer leads to its member, while the
  // statics outlive both.
  void TearDown() override {
    engine::Trace::SetListener(nullptr);
    engine::Trace::SetTimeSource(nullptr);
    engine::PlayerPrefs::SetInstance(nullptr);
  }

  // The sound manager with short clips under the game's names.
  game::SoundManager& MakeSoundManager() {
    auto& o = engine.CreateObject("SoundManager");
    auto& sound = o.AddComponent<game::SoundManager>();
    sound.BGSoundFx = &o.AddComponent<engine::AudioSource>();
    sound.BGSoundFx->loop = true;
    sound.SoundFx = &o.AddComponent<engine::AudioSource>();
    sound.BGMenu = audio->AddClip("BGMenu", Tone(2));
    sound.BGGamePlay = audio->AddClip("BGGamePlay", Tone(2));
    sound.sfxClick = audio->AddClip("sfxClick", Tone(0.05));
    return sound;
  }

  // Made at the first call and handed out again after that, so elements of one test share a
  // canvas.
  engine::ui::RectTransform& Canvas() {
    if (!canvas) {
      auto& o = engine.CreateObject("Canvas");
      o.AddComponent<engine::ui::Canvas>();
      canvas = &o.AddComponent<engine::ui::RectTransform>();
    }
    return *canvas;
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i)
      engine.RunFrame(kFrame);
  }
  // Rounds to the nearest frame, so a product just under a whole number doesn't lose one: 0.29 s
  // is 17.4 and runs 17 frames.
  void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }
  // A press and release on a screen point, as a finger makes it.
  void Tap(engine::Vector2 at) {
    input->PushPointer(engine::PointerEvent::Phase::Down, at);
    // The press gets a frame of its own before the release is pushed.
    Frames(1);
    input->PushPointer(engine::PointerEvent::Phase::Up, at);
    Frames(1);
  }

  std::vector<std::string> Sounds() const {
    std::vector<std::string> out;
    for (const auto& e : events) {
      if (e.Find("ev")->AsString() == "sound") out.push_back(e.Find("clip")->AsString());
    }
    return out;
  }
  int Count(const std::string& ev) const {
    int n = 0;
    for (const auto& e : events)
      n += e.Find("ev")->AsString() == ev;
    return n;
  }

  std::unique_ptr<engine::PlayerPrefs> prefs;
  std::vector<engine::json::Value> events;
  // Declared after prefs and events, so it is destroyed before them, and ahead of the pointers
  // below, whose initialisers read its systems.
  test_support::EngineWithSystems engine{5};
  engine::Input* input = engine.systems.input;
  engine::Audio* audio = engine.systems.audio;
  engine::ui::UiSystem* ui = engine.systems.ui;
  engine::ui::RectTransform* canvas = nullptr;
};

}  // namespace flow_test
