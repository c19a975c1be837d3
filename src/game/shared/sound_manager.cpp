/*
 * Plays music, sound effects and vibration, each behind its own stored setting. The setting is
 * read at every request, so switching it off affects later requests and does not stop a clip
 * already playing. Countdown clips go through PlaySoundFx and so obey the sound setting.
 */
#include "game/shared/sound_manager.hpp"

#include "game/shared/turn_timings.hpp"
#include "game/state/manager_data.hpp"
#include "platform/vibration.hpp"

namespace game {

void SoundManager::PlayBGSound(engine::AudioClip sfx) {
  if (ManagerData::SettingMusic() == 0 || !BGSoundFx) return;
  BGSoundFx->clip = sfx;
  BGSoundFx->Play();
}

void SoundManager::PlaySoundFx(engine::AudioClip sfx) {
  if (ManagerData::SettingSound() == 0 || !SoundFx) return;
  SoundFx->PlayOneShot(sfx);
}

const engine::AudioClip* SoundManager::CountdownClip(int value) const {
  // Breaks the build if the countdown's length changes, because the switch has exactly three clips
  // to give: 2, 1 and 0 map to pictures 3, 2 and 1.
  static_assert(turn::kCountdownNumbers == 3, "one clip per countdown number");
  switch (value) {
    case turn::kCountdownFirst:
      return &sfxCountDown3;
    case turn::kCountdownFirst - 1:
      return &sfxCountDown2;
    case turn::kCountdownLast:
      return &sfxCoundDown1;
    default:
      return nullptr;
  }
}

void SoundManager::PlayCountdown(int value) {
  if (const engine::AudioClip* clip = CountdownClip(value)) PlaySoundFx(*clip);
}

void SoundManager::PlayVibrate(int64_t milliseconds) {
  if (ManagerData::SettingVibrate() == 0) return;
  platform::Vibration::Vibrate(milliseconds);
}

}  // namespace game
