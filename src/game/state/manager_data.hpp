#pragma once
// Typed access to every stored setting the game keeps, each read with its fixed
// default, and the per-skin keys. All members are static; it holds no state. Each
// setting has a getter and a setter of the same name: Level() and Level(5). Level()
// is the one read of the stored level: never below 1.
#include <string>
#include <string_view>

#include "engine/core/component.hpp"
#include "game/state/player_prefs_manager.hpp"

namespace game {

class ManagerData : public engine::Component {
 public:
  using TypePlayer = PlayerPrefsManager::TypePlayer;
  using Status = PlayerPrefsManager::Status;

  static int Level();
  static void Level(int value);
  static float TotalCash();
  static void TotalCash(float value);
  static int CurrentPlayer();
  static void CurrentPlayer(int value);
  static int CurrentRewardIndex();
  static void CurrentRewardIndex(int value);
  static float ProcessRewardValue();
  static void ProcessRewardValue(float value);
  static int CurrentEnvironment();
  static void CurrentEnvironment(int value);
  static int NextEnvironment();
  static void NextEnvironment(int value);
  static int SettingVibrate();
  static void SettingVibrate(int value);
  static int SettingSound();
  static void SettingSound(int value);
  static int SettingMusic();
  static void SettingMusic(int value);
  static int RemoveAds();
  static void RemoveAds(int value);
  static float timeIntervalInter();
  static void timeIntervalInter(float value);
  static float timeIntervalVideoInter();
  static void timeIntervalVideoInter(float value);
  static int levelStartShowInter();
  static void levelStartShowInter(int value);
  static std::string LevelData();
  static void LevelData(std::string_view value);
  static int CountUnlocked();
  static void CountUnlocked(int value);
  static float LevelStartShowRate();
  static void LevelStartShowRate(float value);
  static float levelIntervalRate();
  static void levelIntervalRate(float value);
  static int CheckRated();
  static void CheckRated(int value);
  static int CanRate();
  static void CanRate(int value);
  static int CountGapLevelRate();
  static void CountGapLevelRate(int value);
  static int Day();
  static void Day(int value);
  // Date-time text (see DateTime); an absent key reads as the current moment.
  static std::string DateTimeStart();
  static void DateTimeStart(std::string_view value);
  static std::string DateTimeFirstSession();
  static void DateTimeFirstSession(std::string_view value);
  static int Session();
  static void Session(int value);
  static int TotalLevelComplete();
  static void TotalLevelComplete(int value);
  static int TotalAdsView();
  static void TotalAdsView(int value);
  static int TotalInterView();
  static void TotalInterView(int value);
  static int TotalVideoView();
  static void TotalVideoView(int value);

  // False while the settings file could not be used and nothing is saved this run, and
  // while some writes wait in memory for the file to take them.
  static bool SavesProgress();

  // Writes the rarity's name under "TypePlayer" + the id "PlayerID" holds now, so
  // callers set CurrentPlayer first.
  static void SetPlayerType(TypePlayer typePlayer);
  // The rarity name stored under "TypePlayer" + idPlayer, or "".
  static std::string GetPlayerType(int idPlayer);
  // Writes _value under rarity name + idPlayer + status name, e.g. "Rare1Unlocked".
  // Callers pass the skin's own id as _value.
  static void SetPlayerStatus(TypePlayer typePlayer, int idPlayer, Status status, int _value);
  // The value under that key, or -1. The status is set only when this equals idPlayer.
  static int GetPlayerStatus(TypePlayer typePlayer, int idPlayer, Status status);
};

}  // namespace game
