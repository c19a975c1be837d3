/*
 * Plays music, effects and vibration only if the matching stored setting is not 0. The setting is
 * read at each call, so a change takes effect from the next request.
 */
#include "game/flow/sound_manager.hpp"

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

void SoundManager::PlayVibrate(int64_t milliseconds) {
  if (ManagerData::SettingVibrate() == 0) return;
  platform::Vibration::Vibrate(milliseconds);
}

}  // namespace game
