/*
 * Gives typed access to the stored settings, with a getter and a setter of the same name for each
 * fixed key. Nothing is cached here: each call goes to engine::prefs, and a getter passes along
 * the default that holds until its key is written. Setters of fixed keys hand the value on as
 * given, so the limits on level and cash apply on reading. Settings that belong to a skin have
 * keys built at run time by TypePlayerKey and StatusKey; when no key can be built, a read gives
 * its "nothing stored" result and a write does nothing.
 */
#include "game/state/manager_data.hpp"

#include <algorithm>
#include <limits>
#include <optional>

#include "engine/core/log.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "game/state/date_time.hpp"

namespace game {
namespace {

namespace prefs = engine::prefs;
using Key = PlayerPrefsManager;

// Ids are written in decimal with no sign, so a negative id has no key.
bool IsSkinId(int idPlayer) {
  if (idPlayer >= 0) return true;
  engine::Log("ManagerData: skin id ", idPlayer, " is negative; no setting is read or written");
  return false;
}

// "TypePlayer" + id, e.g. "TypePlayer2".
std::optional<std::string> TypePlayerKey(int idPlayer) {
  // No key means no access to the store; callers must test the optional before using it.
  if (!IsSkinId(idPlayer)) return std::nullopt;
  return "TypePlayer" + std::to_string(idPlayer);
}

// Rarity name + id + status name, e.g. "Epic4NewItem".
std::optional<std::string> StatusKey(ManagerData::TypePlayer typePlayer, int idPlayer,
                                     ManagerData::Status status) {
  std::string_view type = NameOf(typePlayer);
  std::string_view flag = NameOf(status);
  // Tested before the parts are joined: with no rarity name the key would come out as "4NewItem",
  // which belongs to no rarity. The log shows the numbers, since there is no name to print.
  if (type.empty() || flag.empty()) {
    engine::Log("ManagerData: rarity ", static_cast<int>(typePlayer), " or status ",
                static_cast<int>(status), " has no name; no setting is read or written");
    return std::nullopt;
  }
  if (!IsSkinId(idPlayer)) return std::nullopt;
  return std::string(type) + std::to_string(idPlayer) + std::string(flag);
}

}  // namespace

int ManagerData::Level() {
  // Levels count from 1: a stored value below that, or of another type, plays level 1.
  return prefs::GetInt(Key::Level, 1, 1, std::numeric_limits<int>::max());
}
void ManagerData::Level(int value) {
  prefs::SetInt(Key::Level, value);
}

// Only the result is limited: a stored -5 reads as 0, and the getter does not write the corrected
// value back.
float ManagerData::TotalCash() {
  // Cash is never below nothing; the store reads every value as a finite one.
  return std::max(prefs::GetFloat(Key::TotalCash, 0), 0.0f);
}
void ManagerData::TotalCash(float value) {
  prefs::SetFloat(Key::TotalCash, value);
}

int ManagerData::CurrentPlayer() {
  // Skin 1 is the current one until another is stored, so SetPlayerType then writes under
  // "TypePlayer1".
  return prefs::GetInt(Key::PlayerID, 1);
}
void ManagerData::CurrentPlayer(int value) {
  prefs::SetInt(Key::PlayerID, value);
}

int ManagerData::CurrentRewardIndex() {
  return prefs::GetInt(Key::CurrentRewardIndex, 0);
}
void ManagerData::CurrentRewardIndex(int value) {
  prefs::SetInt(Key::CurrentRewardIndex, value);
}

float ManagerData::ProcessRewardValue() {
  return prefs::GetFloat(Key::ProcessRewardValue, 0);
}
void ManagerData::ProcessRewardValue(float value) {
  prefs::SetFloat(Key::ProcessRewardValue, value);
}

int ManagerData::CurrentEnvironment() {
  // -1 means that no environment has been stored, which keeps 0 free as an ordinary value.
  return prefs::GetInt(Key::CurrentEnvironment, -1);
}
void ManagerData::CurrentEnvironment(int value) {
  prefs::SetInt(Key::CurrentEnvironment, value);
}

int ManagerData::NextEnvironment() {
  // As with CurrentEnvironment, -1 tells "not stored yet" apart from 0.
  return prefs::GetInt(Key::NextEnvironment, -1);
}
void ManagerData::NextEnvironment(int value) {
  prefs::SetInt(Key::NextEnvironment, value);
}

int ManagerData::SettingVibrate() {
  // Vibration is on until the player changes it: SoundManager takes 0 as off and any other value
  // as on.
  return prefs::GetInt(Key::SettingVibrate, 1);
}
void ManagerData::SettingVibrate(int value) {
  prefs::SetInt(Key::SettingVibrate, value);
}

int ManagerData::SettingSound() {
  // On by default; SoundManager tests this for every effect, the countdown included.
  return prefs::GetInt(Key::SettingSound, 1);
}
void ManagerData::SettingSound(int value) {
  prefs::SetInt(Key::SettingSound, value);
}

int ManagerData::SettingMusic() {
  // On by default; SoundManager reads it only when music is about to start.
  return prefs::GetInt(Key::SettingMusic, 1);
}
void ManagerData::SettingMusic(int value) {
  prefs::SetInt(Key::SettingMusic, value);
}

int ManagerData::RemoveAds() {
  return prefs::GetInt(Key::RemoveAds, 0);
}
void ManagerData::RemoveAds(int value) {
  prefs::SetInt(Key::RemoveAds, value);
}

float ManagerData::timeIntervalInter() {
  return prefs::GetFloat(Key::timeIntervalInter, 10);
}
void ManagerData::timeIntervalInter(float value) {
  prefs::SetFloat(Key::timeIntervalInter, value);
}

float ManagerData::timeIntervalVideoInter() {
  return prefs::GetFloat(Key::timeIntervalVideoInter, 10);
}
void ManagerData::timeIntervalVideoInter(float value) {
  prefs::SetFloat(Key::timeIntervalVideoInter, value);
}

int ManagerData::levelStartShowInter() {
  return prefs::GetInt(Key::levelStartShowInter, 2);
}
void ManagerData::levelStartShowInter(int value) {
  prefs::SetInt(Key::levelStartShowInter, value);
}

std::string ManagerData::LevelData() {
  return prefs::GetString(Key::LevelData, "");
}
void ManagerData::LevelData(std::string_view value) {
  prefs::SetString(Key::LevelData, value);
}

int ManagerData::CountUnlocked() {
  // An unset count reads as 1, unlike the totals further down, which start from 0.
  return prefs::GetInt(Key::CountUnlocked, 1);
}
void ManagerData::CountUnlocked(int value) {
  prefs::SetInt(Key::CountUnlocked, value);
}

float ManagerData::LevelStartShowRate() {
  return prefs::GetFloat(Key::levelStartShowRate, 3);
}
void ManagerData::LevelStartShowRate(float value) {
  prefs::SetFloat(Key::levelStartShowRate, value);
}

float ManagerData::levelIntervalRate() {
  return prefs::GetFloat(Key::levelIntervalRate, 10);
}
void ManagerData::levelIntervalRate(float value) {
  prefs::SetFloat(Key::levelIntervalRate, value);
}

int ManagerData::CheckRated() {
  return prefs::GetInt(Key::checkRated, 0);
}
void ManagerData::CheckRated(int value) {
  prefs::SetInt(Key::checkRated, value);
}

int ManagerData::CanRate() {
  return prefs::GetInt(Key::canRate, 0);
}
void ManagerData::CanRate(int value) {
  prefs::SetInt(Key::canRate, value);
}

int ManagerData::CountGapLevelRate() {
  return prefs::GetInt(Key::countGapLevelRate, 0);
}
void ManagerData::CountGapLevelRate(int value) {
  prefs::SetInt(Key::countGapLevelRate, value);
}

int ManagerData::Day() {
  return prefs::GetInt(Key::Day, 0);
}
void ManagerData::Day(int value) {
  prefs::SetInt(Key::Day, value);
}

std::string ManagerData::DateTimeStart() {
  // With nothing stored this gives the present moment, so a difference taken against the clock
  // starts at about zero. Reading does not store that moment, so a later read gives a later one;
  // InitGame writes the real stamp at quit.
  return prefs::GetString(Key::DateTimeStart, DateTime::Now().ToText());
}
void ManagerData::DateTimeStart(std::string_view value) {
  prefs::SetString(Key::DateTimeStart, value);
}

std::string ManagerData::DateTimeFirstSession() {
  // Until the setter has been called the answer moves along with the clock, so the first session's
  // moment is fixed only by storing it.
  return prefs::GetString(Key::DateTimeFirstSession, DateTime::Now().ToText());
}
void ManagerData::DateTimeFirstSession(std::string_view value) {
  prefs::SetString(Key::DateTimeFirstSession, value);
}

int ManagerData::Session() {
  return prefs::GetInt(Key::Session, 0);
}
void ManagerData::Session(int value) {
  prefs::SetInt(Key::Session, value);
}

int ManagerData::TotalLevelComplete() {
  return prefs::GetInt(Key::TotalLevelComplete, 0);
}
void ManagerData::TotalLevelComplete(int value) {
  prefs::SetInt(Key::TotalLevelComplete, value);
}

int ManagerData::TotalAdsView() {
  return prefs::GetInt(Key::TotalAdsView, 0);
}
void ManagerData::TotalAdsView(int value) {
  prefs::SetInt(Key::TotalAdsView, value);
}

int ManagerData::TotalInterView() {
  return prefs::GetInt(Key::TotalInterView, 0);
}
void ManagerData::TotalInterView(int value) {
  prefs::SetInt(Key::TotalInterView, value);
}

int ManagerData::TotalVideoView() {
  return prefs::GetInt(Key::TotalVideoView, 0);
}
void ManagerData::TotalVideoView(int value) {
  prefs::SetInt(Key::TotalVideoView, value);
}

bool ManagerData::SavesProgress() {
  engine::PlayerPrefs* store = engine::PlayerPrefs::instance();
  // False when the store has fallen back to memory or still holds unsaved values. Without a store
  // the answer is true, and that test comes first because the other two go through the pointer.
  return !store || (!store->fellBackToMemory() && !store->hasUnsaved());
}

// Stores the rarity's name under the current skin's id, so CurrentPlayer has to be set before this
// is called for a newly chosen skin. With skin 2 current, the key is "TypePlayer2".
void ManagerData::SetPlayerType(TypePlayer typePlayer) {
  std::string_view name = NameOf(typePlayer);
  // A rarity without a name is refused, because GetPlayerType uses the empty string for "nothing
  // stored".
  if (name.empty()) {
    engine::Log("ManagerData: rarity ", static_cast<int>(typePlayer), " has no name; not stored");
    return;
  }
  if (std::optional<std::string> key = TypePlayerKey(CurrentPlayer())) {
    prefs::SetString(*key, name);
  }
}

// Returns the stored text as it is, without checking that it names a rarity. Unlike SetPlayerType
// it takes the id from the caller, so it can ask about skins other than the current one.
std::string ManagerData::GetPlayerType(int idPlayer) {
  std::optional<std::string> key = TypePlayerKey(idPlayer);
  return key ? prefs::GetString(*key, "") : std::string();
}

void ManagerData::SetPlayerStatus(TypePlayer typePlayer, int idPlayer, Status status, int _value) {
  // Rarity, id and status all go into the key, so each status of a skin is a separate number and
  // writing one leaves the others alone. The same id under another rarity is a different setting.
  if (std::optional<std::string> key = StatusKey(typePlayer, idPlayer, status)) {
    prefs::SetInt(*key, _value);
  }
}

int ManagerData::GetPlayerStatus(TypePlayer typePlayer, int idPlayer, Status status) {
  std::optional<std::string> key = StatusKey(typePlayer, idPlayer, status);
  // -1 covers both a status never stored and a key that cannot be built; only the second leaves a
  // log line. Storing -1 therefore reads the same as never having stored anything.
  return key ? prefs::GetInt(*key, -1) : -1;
}

}  // namespace game
