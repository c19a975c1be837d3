// The per-skin keys: "TypePlayer" + id, and rarity name + id + status name.
#include <gtest/gtest.h>

#include "game/state/manager_data.hpp"
#include "json/log_capture.hpp"
#include "state/state_fixture.hpp"

namespace {

using game::ManagerData;
using TypePlayer = ManagerData::TypePlayer;
using Status = ManagerData::Status;

// One skin status together with the full key it must be saved under. The key is written out by
// hand so that it checks the joining code independently.
struct StatusKey {
  TypePlayer type;
  int id;
  Status status;
  const char* key;
};

class SkinStatusKey : public StateTest, public testing::WithParamInterface<StatusKey> {};

// Walks one key through its life: -1 while absent, then a write, then the same value read both
// directly from the store and through the getter.
TEST_P(SkinStatusKey, JoinsRarityIdAndStatusWithNoSeparator) {
  const StatusKey& c = GetParam();
  EXPECT_EQ(ManagerData::GetPlayerStatus(c.type, c.id, c.status), -1);
  // The id is also the stored value, which is how the game marks a status as set for that skin.
  ManagerData::SetPlayerStatus(c.type, c.id, c.status, c.id);
  EXPECT_EQ(prefs->Keys(), std::vector<std::string>{c.key});
  EXPECT_EQ(prefs->GetInt(c.key, -99), c.id);
  EXPECT_EQ(ManagerData::GetPlayerStatus(c.type, c.id, c.status), c.id);
}

// Legend 10 covers an id of two digits. Rare 0 shows that a stored 0 is told apart from the -1 of
// an absent key.
INSTANTIATE_TEST_SUITE_P(
    Keys, SkinStatusKey,
    testing::Values(StatusKey{TypePlayer::Rare, 1, Status::Unlocked, "Rare1Unlocked"},
                    StatusKey{TypePlayer::Epic, 4, Status::NewItem, "Epic4NewItem"},
                    StatusKey{TypePlayer::Common, 2, Status::Unlocked, "Common2Unlocked"},
                    StatusKey{TypePlayer::Legend, 10, Status::NewItem, "Legend10NewItem"},
                    StatusKey{TypePlayer::Rare, 0, Status::Unlocked, "Rare0Unlocked"}),
    [](const auto& info) { return std::string(info.param.key); });

TEST_F(StateTest, StatusesOfOtherSkinsAndRaritiesStayApart) {
  ManagerData::SetPlayerStatus(TypePlayer::Rare, 1, Status::Unlocked, 1);
  EXPECT_EQ(ManagerData::GetPlayerStatus(TypePlayer::Epic, 1, Status::Unlocked), -1);
  EXPECT_EQ(ManagerData::GetPlayerStatus(TypePlayer::Rare, 1, Status::NewItem), -1);
  // Rare1Unlocked and Rare11Unlocked begin alike, so this would catch a lookup that matched only
  // the start of a key.
  EXPECT_EQ(ManagerData::GetPlayerStatus(TypePlayer::Rare, 11, Status::Unlocked), -1);
}

// A caller has to compare the result with the id. Testing only for something other than -1 would
// take this 0 for a set status.
TEST_F(StateTest, AStatusHoldingAnotherValueIsReturnedAsIsAndIsNotTheId) {
  ManagerData::SetPlayerStatus(TypePlayer::Rare, 2, Status::Unlocked, 0);
  EXPECT_EQ(prefs->GetInt("Rare2Unlocked", -99), 0);
  EXPECT_EQ(ManagerData::GetPlayerStatus(TypePlayer::Rare, 2, Status::Unlocked), 0);
}

TEST_F(StateTest, PlayerTypeIsStoredUnderTheCurrentPlayerId) {
  // No id has been stored yet, so the default player 1 applies and the key is TypePlayer1.
  ManagerData::SetPlayerType(TypePlayer::Rare);  // the starting skin, Rare 1
  ManagerData::CurrentPlayer(2);
  ManagerData::SetPlayerType(TypePlayer::Common);
  EXPECT_EQ(prefs->GetString("TypePlayer2", ""), "Common");
  ManagerData::CurrentPlayer(2);
  // Replaces Common under the same key, which is why only three keys exist at the end: the player
  // id and one type for each of the two players.
  ManagerData::SetPlayerType(TypePlayer::Rare);

  EXPECT_EQ(ManagerData::GetPlayerType(2), "Rare");
  EXPECT_EQ(ManagerData::GetPlayerType(1), "Rare");
  EXPECT_EQ(prefs->Keys(), (std::vector<std::string>{"PlayerID", "TypePlayer1", "TypePlayer2"}));
}

// SetPlayerType takes the id that is current at the moment of the call. When choosing a skin,
// store the id first and the type second, or the type lands on the previous skin, as it does here
// with 3 and 4.
TEST_F(StateTest, PlayerTypeSetBeforeTheIdChangesGoesToTheOldId) {
  ManagerData::CurrentPlayer(3);
  ManagerData::SetPlayerType(TypePlayer::Epic);
  ManagerData::CurrentPlayer(4);
  EXPECT_EQ(ManagerData::GetPlayerType(3), "Epic");
  EXPECT_EQ(ManagerData::GetPlayerType(4), "");
}

TEST_F(StateTest, NegativeIdsAndUnnamedValuesStoreNothingAndLog) {
  // Must exist before the first call, since each of the six calls below is expected to log exactly
  // one line: three status writes, two reads and one type write.
  LogCapture log;
  ManagerData::SetPlayerStatus(TypePlayer::Rare, -1, Status::Unlocked, -1);
  ManagerData::SetPlayerStatus(static_cast<TypePlayer>(7), 1, Status::Unlocked, 1);
  ManagerData::SetPlayerStatus(TypePlayer::Rare, 1, static_cast<Status>(5), 1);
  // Reads with a negative id are refused too, and return the same answers as for an absent key.
  EXPECT_EQ(ManagerData::GetPlayerStatus(TypePlayer::Rare, -1, Status::Unlocked), -1);
  EXPECT_EQ(ManagerData::GetPlayerType(-1), "");
  ManagerData::SetPlayerType(static_cast<TypePlayer>(7));
  EXPECT_TRUE(prefs->Keys().empty());
  EXPECT_EQ(log.lines.size(), 6u);
}

}  // namespace
