/*
 * Pins down how ManagerData maps each setting to the preferences store: the default on an empty
 * store, the exact key and the stored type. Tables of function pointers let one test body run over
 * all the accessors, with the row's name or key becoming part of the test name. Later tests cover
 * reading back, keys that are declared but stay unused, and the enum names from which skin keys
 * are built. The fixture supplies the store and a controlled clock.
 */
#include "game/state/manager_data.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "game/state/date_time.hpp"
#include "state/state_fixture.hpp"

namespace {

using game::DateTime;
using game::ManagerData;
using game::PlayerPrefsManager;

// One row of defaults. Int and float getters are both widened to double, which holds either
// exactly, so a single comparison serves them all; a lambda without captures converts to the plain
// function pointer.
struct NumberDefault {
  const char* name;
  double (*read)();
  double expected;
};

// Joins the fixture, which provides prefs, with a parameter, so every row runs against its own
// empty store.
class FreshInstall : public StateTest, public testing::WithParamInterface<NumberDefault> {};

// Reading must not write the default back. If it did, a default changed later would no longer
// reach players who had merely opened the game.
TEST_P(FreshInstall, ReadsTheDefaultAndStoresNothing) {
  EXPECT_EQ(GetParam().read(), GetParam().expected);
  EXPECT_TRUE(prefs->Keys().empty());
}

// Environment defaults to -1 because 0 is a value that can really be stored. CurrentPlayer and
// CountUnlocked both start at 1, in line with the one skin owned from the start. A new numeric
// setting needs a row here and one in kSettings.
INSTANTIATE_TEST_SUITE_P(
    Settings, FreshInstall,
    testing::Values(
        NumberDefault{"Level", [] { return double(ManagerData::Level()); }, 1},
        NumberDefault{"TotalCash", [] { return double(ManagerData::TotalCash()); }, 0},
        NumberDefault{"CurrentPlayer", [] { return double(ManagerData::CurrentPlayer()); }, 1},
        NumberDefault{"CurrentRewardIndex",
                      [] { return double(ManagerData::CurrentRewardIndex()); }, 0},
        NumberDefault{"ProcessRewardValue",
                      [] { return double(ManagerData::ProcessRewardValue()); }, 0},
        NumberDefault{"CurrentEnvironment",
                      [] { return double(ManagerData::CurrentEnvironment()); }, -1},
        NumberDefault{"NextEnvironment", [] { return double(ManagerData::NextEnvironment()); }, -1},
        NumberDefault{"SettingVibrate", [] { return double(ManagerData::SettingVibrate()); }, 1},
        NumberDefault{"SettingSound", [] { return double(ManagerData::SettingSound()); }, 1},
        NumberDefault{"SettingMusic", [] { return double(ManagerData::SettingMusic()); }, 1},
        NumberDefault{"RemoveAds", [] { return double(ManagerData::RemoveAds()); }, 0},
        NumberDefault{"timeIntervalInter", [] { return double(ManagerData::timeIntervalInter()); },
                      10},
        NumberDefault{"timeIntervalVideoInter",
                      [] { return double(ManagerData::timeIntervalVideoInter()); }, 10},
        NumberDefault{"levelStartShowInter",
                      [] { return double(ManagerData::levelStartShowInter()); }, 2},
        NumberDefault{"CountUnlocked", [] { return double(ManagerData::CountUnlocked()); }, 1},
        NumberDefault{"LevelStartShowRate",
                      [] { return double(ManagerData::LevelStartShowRate()); }, 3},
        NumberDefault{"levelIntervalRate", [] { return double(ManagerData::levelIntervalRate()); },
                      10},
        NumberDefault{"CheckRated", [] { return double(ManagerData::CheckRated()); }, 0},
        NumberDefault{"CanRate", [] { return double(ManagerData::CanRate()); }, 0},
        NumberDefault{"CountGapLevelRate", [] { return double(ManagerData::CountGapLevelRate()); },
                      0},
        NumberDefault{"Day", [] { return double(ManagerData::Day()); }, 0},
        NumberDefault{"Session", [] { return double(ManagerData::Session()); }, 0},
        NumberDefault{"TotalLevelComplete",
                      [] { return double(ManagerData::TotalLevelComplete()); }, 0},
        NumberDefault{"TotalAdsView", [] { return double(ManagerData::TotalAdsView()); }, 0},
        NumberDefault{"TotalInterView", [] { return double(ManagerData::TotalInterView()); }, 0},
        NumberDefault{"TotalVideoView", [] { return double(ManagerData::TotalVideoView()); }, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The date getters return the current moment as text when nothing is stored, again without saving
// it, so two reads at different times would differ until a date is written.
TEST_F(StateTest, FreshInstallHasNoLevelListAndTheDatesReadAsNow) {
  EXPECT_EQ(ManagerData::LevelData(), "");
  EXPECT_EQ(ManagerData::DateTimeStart(), DateTime{kMoment}.ToText());
  EXPECT_EQ(ManagerData::DateTimeFirstSession(), DateTime{kMoment}.ToText());
  EXPECT_TRUE(prefs->Keys().empty());
}

// Each accessor writes its own key with its own type: the key text is what a saved
// game holds, so a wrong letter loses the player's progress.
enum class Type { Int, Float, String };

// The key is spelled out because it does not always follow the accessor: CurrentPlayer is saved as
// PlayerID, CountUnlocked as CountUnLocked with a capital L, and LevelStartShowRate with a small
// first letter. Each write uses a fixed value for its type, 11, 11.5 or eleven, which the test
// below expects.
struct Setting {
  const char* key;
  Type type;
  void (*write)();
};

// clang-format off
const Setting kSettings[] = {
    {"Level", Type::Int, [] { ManagerData::Level(11); }},
    {"TotalCash", Type::Float, [] { ManagerData::TotalCash(11.5f); }},
    {"PlayerID", Type::Int, [] { ManagerData::CurrentPlayer(11); }},
    {"CurrentRewardIndex", Type::Int, [] { ManagerData::CurrentRewardIndex(11); }},
    {"ProcessRewardValue", Type::Float, [] { ManagerData::ProcessRewardValue(11.5f); }},
    {"CurrentEnvironment", Type::Int, [] { ManagerData::CurrentEnvironment(11); }},
    {"NextEnvironment", Type::Int, [] { ManagerData::NextEnvironment(11); }},
    {"SettingVibrate", Type::Int, [] { ManagerData::SettingVibrate(11); }},
    {"SettingSound", Type::Int, [] { ManagerData::SettingSound(11); }},
    {"SettingMusic", Type::Int, [] { ManagerData::SettingMusic(11); }},
    {"RemoveAds", Type::Int, [] { ManagerData::RemoveAds(11); }},
    {"timeIntervalInter", Type::Float, [] { ManagerData::timeIntervalInter(11.5f); }},
    {"timeIntervalVideoInter", Type::Float, [] { ManagerData::timeIntervalVideoInter(11.5f); }},
    {"levelStartShowInter", Type::Int, [] { ManagerData::levelStartShowInter(11); }},
    {"LevelData", Type::String, [] { ManagerData::LevelData("eleven"); }},
    {"CountUnLocked", Type::Int, [] { ManagerData::CountUnlocked(11); }},
    {"levelStartShowRate", Type::Float, [] { ManagerData::LevelStartShowRate(11.5f); }},
    {"levelIntervalRate", Type::Float, [] { ManagerData::levelIntervalRate(11.5f); }},
    {"checkRated", Type::Int, [] { ManagerData::CheckRated(11); }},
    {"canRate", Type::Int, [] { ManagerData::CanRate(11); }},
    {"countGapLevelRate", Type::Int, [] { ManagerData::CountGapLevelRate(11); }},
    {"Day", Type::Int, [] { ManagerData::Day(11); }},
    {"DateTimeStart", Type::String, [] { ManagerData::DateTimeStart("eleven"); }},
    {"DateTimeFirstSession", Type::String, [] { ManagerData::DateTimeFirstSession("eleven"); }},
    {"Session", Type::Int, [] { ManagerData::Session(11); }},
    {"TotalLevelComplete", Type::Int, [] { ManagerData::TotalLevelComplete(11); }},
    {"TotalAdsView", Type::Int, [] { ManagerData::TotalAdsView(11); }},
    {"TotalInterView", Type::Int, [] { ManagerData::TotalInterView(11); }},
    {"TotalVideoView", Type::Int, [] { ManagerData::TotalVideoView(11); }},
};
// clang-format on

class EachSetting : public StateTest, public testing::WithParamInterface<Setting> {};

// Each row starts from an empty store, so comparing the whole key list proves both that the right
// key was written and that no second one came with it.
TEST_P(EachSetting, IsStoredUnderItsKeyWithItsType) {
  GetParam().write();
  EXPECT_EQ(prefs->Keys(), std::vector<std::string>{GetParam().key});
  switch (GetParam().type) {
    case Type::Int:
      // The fallback of -99 is never written by a row, so a key that is missing cannot pass for a
      // stored value.
      EXPECT_EQ(prefs->GetInt(GetParam().key, -99), 11);
      break;
    case Type::Float:
      // 11.5 is exact in a float and has a fraction, so a value cut to a whole number on the way
      // would not match.
      EXPECT_EQ(prefs->GetFloat(GetParam().key, -99), 11.5f);
      break;
    case Type::String:
      EXPECT_EQ(prefs->GetString(GetParam().key, ""), "eleven");
      break;
  }
}

// The test name comes from the key, so keys must stay unique and made of letters, digits or
// underscores for googletest to accept them.
INSTANTIATE_TEST_SUITE_P(Settings, EachSetting, testing::ValuesIn(kSettings),
                         [](const auto& info) { return std::string(info.param.key); });

// The numbers differ from their defaults, so a getter that ignored the store would fail.
// Environment 0 matters most, as it must not be taken for unset and come back as -1.
TEST_F(StateTest, GettersReadBackWhatTheSettersWrote) {
  ManagerData::Level(7);
  ManagerData::TotalCash(90.25f);
  ManagerData::CurrentEnvironment(0);
  ManagerData::LevelData(R"({"LevelData":[]})");
  // A date comes back as the very text that was stored; turning it into a moment is left to
  // DateTime.
  ManagerData::DateTimeStart("-8584035796854775808");
  EXPECT_EQ(ManagerData::Level(), 7);
  EXPECT_EQ(ManagerData::TotalCash(), 90.25f);
  EXPECT_EQ(ManagerData::CurrentEnvironment(), 0);
  EXPECT_EQ(ManagerData::LevelData(), R"({"LevelData":[]})");
  EXPECT_EQ(ManagerData::DateTimeStart(), "-8584035796854775808");
}

TEST_F(StateTest, NothingIsEverStoredUnderTheDeclaredOnlyKeys) {
  EXPECT_EQ(PlayerPrefsManager::CheckCanShowInter, "CheckCanShowInter");
  EXPECT_EQ(PlayerPrefsManager::Rate, "Rate");
  for (const Setting& setting : kSettings)
    setting.write();
  // The table has just set the current player to 11, so this adds the key TypePlayer11.
  ManagerData::SetPlayerType(ManagerData::TypePlayer::Rare);
  ManagerData::SetPlayerStatus(ManagerData::TypePlayer::Rare, 1, ManagerData::Status::Unlocked, 1);

  std::vector<std::string> keys = prefs->Keys();
  // The table has 29 distinct keys, and the two skin calls add TypePlayer11 and Rare1Unlocked,
  // which makes 31. An accessor that wrote an extra key, or shared one with another accessor,
  // would change the total.
  EXPECT_EQ(keys.size(), std::size(kSettings) + 2);
  for (const char* declaredOnly : {"CheckCanShowInter", "Rate"}) {
    EXPECT_EQ(std::count(keys.begin(), keys.end(), declaredOnly), 0) << declaredOnly;
  }
}

// These names become parts of saved keys and values, so renaming one would cut existing saves off
// from their skins. The numbers are fixed as well.
TEST(PlayerPrefsManagerNames, AreTheExactEnumNames) {
  using TypePlayer = PlayerPrefsManager::TypePlayer;
  using Status = PlayerPrefsManager::Status;
  // Listed in numeric order, because the loop compares each position with the value of the enum.
  const std::pair<TypePlayer, const char*> types[] = {{TypePlayer::Common, "Common"},
                                                      {TypePlayer::Rare, "Rare"},
                                                      {TypePlayer::Epic, "Epic"},
                                                      {TypePlayer::Legend, "Legend"}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(static_cast<int>(types[i].first), i);
    EXPECT_EQ(game::NameOf(types[i].first), types[i].second);
    EXPECT_EQ(game::TypePlayerFromName(types[i].second), types[i].first);
  }
  EXPECT_EQ(static_cast<int>(Status::Unlocked), 0);
  EXPECT_EQ(static_cast<int>(Status::NewItem), 1);
  EXPECT_EQ(game::NameOf(Status::Unlocked), "Unlocked");
  EXPECT_EQ(game::NameOf(Status::NewItem), "NewItem");

  // 4 is one past Legend and -1 lies before Unlocked: a value without a name gives empty text.
  EXPECT_EQ(game::NameOf(static_cast<TypePlayer>(4)), "");
  EXPECT_EQ(game::NameOf(static_cast<Status>(-1)), "");
  // The lookup is case-sensitive, and an unknown name gives nullopt where a default rarity would
  // hide the mistake.
  EXPECT_EQ(game::TypePlayerFromName("rare"), std::nullopt);
  EXPECT_EQ(game::TypePlayerFromName(""), std::nullopt);
}

}  // namespace
