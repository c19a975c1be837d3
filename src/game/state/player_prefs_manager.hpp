#pragma once
// The text of every stored-setting key, and the two enums whose names form the
// per-skin keys. Each constant's text is its own name, except CountUnlocked.
#include <optional>
#include <string_view>

namespace game {

class PlayerPrefsManager {
 public:
  static constexpr std::string_view Level = "Level";
  static constexpr std::string_view TotalCash = "TotalCash";
  static constexpr std::string_view PlayerID = "PlayerID";
  static constexpr std::string_view SettingVibrate = "SettingVibrate";
  static constexpr std::string_view SettingSound = "SettingSound";
  static constexpr std::string_view SettingMusic = "SettingMusic";
  static constexpr std::string_view CountUnlocked = "CountUnLocked";
  static constexpr std::string_view CurrentRewardIndex = "CurrentRewardIndex";
  static constexpr std::string_view ProcessRewardValue = "ProcessRewardValue";
  static constexpr std::string_view CurrentEnvironment = "CurrentEnvironment";
  static constexpr std::string_view NextEnvironment = "NextEnvironment";
  static constexpr std::string_view RemoveAds = "RemoveAds";
  static constexpr std::string_view timeIntervalInter = "timeIntervalInter";
  static constexpr std::string_view timeIntervalVideoInter = "timeIntervalVideoInter";
  // Declared only: nothing is ever stored under it.
  static constexpr std::string_view CheckCanShowInter = "CheckCanShowInter";
  static constexpr std::string_view levelStartShowInter = "levelStartShowInter";
  static constexpr std::string_view LevelData = "LevelData";
  static constexpr std::string_view levelStartShowRate = "levelStartShowRate";
  static constexpr std::string_view levelIntervalRate = "levelIntervalRate";
  static constexpr std::string_view checkRated = "checkRated";
  static constexpr std::string_view canRate = "canRate";
  static constexpr std::string_view countGapLevelRate = "countGapLevelRate";
  static constexpr std::string_view Day = "Day";
  static constexpr std::string_view DateTimeStart = "DateTimeStart";
  static constexpr std::string_view DateTimeFirstSession = "DateTimeFirstSession";
  static constexpr std::string_view Session = "Session";
  // Declared only: nothing is ever stored under it.
  static constexpr std::string_view Rate = "Rate";
  static constexpr std::string_view TotalLevelComplete = "TotalLevelComplete";
  static constexpr std::string_view TotalAdsView = "TotalAdsView";
  static constexpr std::string_view TotalInterView = "TotalInterView";
  static constexpr std::string_view TotalVideoView = "TotalVideoView";

  // Skin rarity; its name is written into keys and values.
  enum class TypePlayer { Common = 0, Rare = 1, Epic = 2, Legend = 3 };
  // Per-skin flag; its name is written into keys.
  enum class Status { Unlocked = 0, NewItem = 1 };
};

// How many values TypePlayer has.
inline constexpr int kTypePlayerCount = 4;

// The exact name of each value ("Rare", "NewItem"); empty for a value outside the enum.
std::string_view NameOf(PlayerPrefsManager::TypePlayer typePlayer);
std::string_view NameOf(PlayerPrefsManager::Status status);
// The rarity with that exact name, if any.
std::optional<PlayerPrefsManager::TypePlayer> TypePlayerFromName(std::string_view name);

}  // namespace game
