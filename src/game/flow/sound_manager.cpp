#include "game/flow/sound_manager.hpp"

#include "engine/core/trace.hpp"
#include "game/state/manager_data.hpp"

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
  engine::Trace::Emit("vibrate", engine::json::Value::Object({{"ms", milliseconds}}));
}

}  // namespace game
