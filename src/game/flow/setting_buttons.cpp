/*
 * Toggle buttons for music, sound effects and vibration, with their states kept in ManagerData as
 * 0 or 1. Awake reads the stored state and a press flips it, reports it and clicks; both end in
 * SetActive, which updates the display and stores the state. The click has to come before
 * SetActive, because it depends on the sound setting still in store.
 */
#include "game/flow/setting_buttons.hpp"

#include <string>

#include "engine/audio/audio_source.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/image.hpp"
#include "game/flow/settings_menu.hpp"
#include "game/shared/analytics_controller.hpp"
#include "game/shared/sound_manager.hpp"
#include "game/state/manager_data.hpp"

namespace game {
namespace {

std::string Reported(bool on) {
  return on ? "true" : "false";
}

// The sound setting is read before the new state is stored: switching sound effects
// off still clicks, switching them on is silent.
void Click() {
  // This holds for all three buttons: with sound effects off, the music and vibration toggles are
  // silent too.
  if (ManagerData::SettingSound() == 0) return;
  if (auto* sound = SoundManager::instance) sound->PlaySoundFx(sound->sfxClick);
}

// Shows one object of the pair and hides the other; either may be missing.
void ShowState(engine::GameObject* onObject, engine::GameObject* offObject, bool on) {
  if (onObject) onObject->SetActive(on);
  if (offObject) offObject->SetActive(!on);
}

void ShowPicture(SettingsMenuItems* item, bool on) {
  if (item && item->img) item->img->sprite = on ? item->imgOn : item->imgOff;
}

// Null when there is no SoundManager or it has no music source, so callers must check.
engine::AudioSource* MusicSource() {
  SoundManager* sound = SoundManager::instance;
  return sound ? sound->BGSoundFx : nullptr;
}

}  // namespace

// ---- music -------------------------------------------------------------------------

void ButtonMusic::Awake() {
  isMuisicOn = ManagerData::SettingMusic() != 0;
  // Also writes the setting back, so any stored value other than 0 becomes 1, and starts or stops
  // the music to match.
  SetActive();
}

void ButtonMusic::ActionMusic() {
  isMuisicOn = !isMuisicOn;
  if (auto* analytics = AnalyticsController::instance)
    analytics->SettingMusic(Reported(isMuisicOn));
  Click();
  SetActive();
}

void ButtonMusic::SetActive() {
  ShowState(MusicOn, MusicOff, isMuisicOn);
  ShowPicture(settingsMenuItems, isMuisicOn);
  ManagerData::SettingMusic(isMuisicOn ? 1 : 0);
  // By now the choice is stored, so it is kept even when there is no source to act on.
  if (engine::AudioSource* music = MusicSource()) {
    if (isMuisicOn) {
      if (music->clip) music->Play();
    } else {
      music->Stop();
    }
  }
}

// Changes only which object shows. The flag, picture and stored setting stay, so the next press
// flips isMuisicOn, not what is on display.
void ButtonMusic::ActiveVibrate(bool actv) {
  ShowState(MusicOn, MusicOff, actv);
}

// ---- sound effects -----------------------------------------------------------------

void ButtonSound::Awake() {
  isSoudOn = ManagerData::SettingSound() != 0;
  SetActive();
}

void ButtonSound::ActionSound() {
  isSoudOn = !isSoudOn;
  if (auto* analytics = AnalyticsController::instance) analytics->SettingSound(Reported(isSoudOn));
  Click();
  SetActive();
}

void ButtonSound::SetActive() {
  ShowState(SoundOn, SoundOff, isSoudOn);
  ShowPicture(settingsMenuItems, isSoudOn);
  ManagerData::SettingSound(isSoudOn ? 1 : 0);
}

// Display only, as in ButtonMusic: isSoudOn and the stored setting are untouched.
void ButtonSound::ActiveVibrate(bool actv) {
  ShowState(SoundOn, SoundOff, actv);
}

// ---- vibration ---------------------------------------------------------------------

void ButtonVibration::Awake() {
  isVibrateOn = ManagerData::SettingVibrate() != 0;
  SetActive();
}

void ButtonVibration::ActionVibrate() {
  isVibrateOn = !isVibrateOn;
  if (auto* analytics = AnalyticsController::instance)
    analytics->SettingVibrate(Reported(isVibrateOn));
  Click();
  SetActive();
}

// Nothing vibrates from here; the new state is only shown and stored.
void ButtonVibration::SetActive() {
  ShowState(VibrateOn, VibrateOff, isVibrateOn);
  ShowPicture(settingsMenuItems, isVibrateOn);
  ManagerData::SettingVibrate(isVibrateOn ? 1 : 0);
}

void ButtonVibration::ActiveVibrate(bool actv) {
  ShowState(VibrateOn, VibrateOff, actv);
}

}  // namespace game
