#pragma once
// The three toggles of the settings menu: music, sound effects and vibration. Each
// reads its stored setting at creation, shows its on or off picture and stores every
// change.
#include "engine/core/component.hpp"

namespace game {

class SettingsMenuItems;

class ButtonMusic : public engine::Component {
 public:
  engine::GameObject* MusicOn = nullptr;
  engine::GameObject* MusicOff = nullptr;
  SettingsMenuItems* settingsMenuItems = nullptr;
  bool isMuisicOn = false;

  void Awake() override;
  void ActionMusic();
  void SetActive();
  void ActiveVibrate(bool actv);
};

class ButtonSound : public engine::Component {
 public:
  engine::GameObject* SoundOn = nullptr;
  engine::GameObject* SoundOff = nullptr;
  SettingsMenuItems* settingsMenuItems = nullptr;
  bool isSoudOn = false;

  void Awake() override;
  void ActionSound();
  void SetActive();
  void ActiveVibrate(bool actv);
};

class ButtonVibration : public engine::Component {
 public:
  engine::GameObject* VibrateOn = nullptr;
  engine::GameObject* VibrateOff = nullptr;
  SettingsMenuItems* settingsMenuItems = nullptr;
  bool isVibrateOn = false;

  void Awake() override;
  void ActionVibrate();
  void SetActive();
  void ActiveVibrate(bool actv);
};

}  // namespace game
