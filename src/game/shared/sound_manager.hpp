#pragma once
// The one player of music and sound effects, and the entry to device vibration. It
// plays nothing while the matching setting is off.
#include <cstdint>

#include "engine/audio/audio_source.hpp"
#include "engine/core/component.hpp"

namespace game {

class SoundManager : public engine::Component, public engine::SharedInstance<SoundManager> {
 public:
  engine::AudioSource* BGSoundFx = nullptr;
  engine::AudioSource* SoundFx = nullptr;
  engine::AudioClip BGGamePlay;
  engine::AudioClip BGMenu;
  engine::AudioClip sfxCoundDown1;
  engine::AudioClip sfxCountDown2;
  engine::AudioClip sfxCountDown3;
  engine::AudioClip sfxClick;
  engine::AudioClip sfxImpact1;
  engine::AudioClip sfxImpact2;
  engine::AudioClip sfxImpact3;
  engine::AudioClip sfxImpact4;
  engine::AudioClip sfxImpact5;
  engine::AudioClip sfxWin;
  engine::AudioClip sfxLose;
  engine::AudioClip sfxUnlockSkin;

  void Awake() override { SetInstance(this); }

  void PlayBGSound(engine::AudioClip sfx);
  void PlaySoundFx(engine::AudioClip sfx);
  // The clip of a shown countdown value (sfxCountDown3 first, sfxCoundDown1 last), or
  // null for a value the countdown never shows.
  const engine::AudioClip* CountdownClip(int value) const;
  // Plays the clip of a shown countdown value; other values play nothing.
  void PlayCountdown(int value);
  void PlayVibrate(int64_t milliseconds);
};

}  // namespace game
