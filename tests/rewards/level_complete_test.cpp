// The level-complete panel over real stored settings: the progress arithmetic as the panel
// opens and as the bar runs, entries unlocked elsewhere, the end of the list, one claim
// per panel, a panel that opens at 100, and progress that survives quitting.
#include <algorithm>
#include <cmath>

#include "prefs/temp_dir.hpp"
#include "reward_fixture.hpp"

namespace rewards_test {
namespace {

// The whole percentage a "NN%" text shows.
int Shown(const std::string& text) {
  // Reading stops at the percent sign, so "37%" gives 37.
  return std::atoi(text.c_str());
}

class Progress : public RewardFixture {};

TEST_F(Progress, BarRunsFromTheStoredValueAndEndsAtMostAtAHundred) {
  struct Case {
    const char* name;
    // The percentage stored before the panel opens, and what the list entry adds to it.
    float stored, step;
    float storedAtOpening;  // written before any animation
    const char* endText;
    bool earned;
    float storedAfter;
    int indexAfter;
  };
  const Case cases[] = {
      {"80 + 20 reaches 100", 80, 20, 100, "100%", true, 0, 1},
      {"90 + 20 overshoots to 110", 90, 20, 110, "100%", true, 0, 1},
      {"30 + 20 stops at 50", 30, 20, 50, "50%", false, 50, 0},
      {"a fraction keeps its whole part", 12.5f, 25, 37.5f, "37%", false, 37.5f, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // The second entry gives the index somewhere valid to go once the first is earned.
    data.ListRewardData = {Entry(Type::Common, 2, k.step), Entry(Type::Epic, 3, 20)};
    ManagerData::ProcessRewardValue(k.stored);
    Build();
    Open();
    // The sum is stored uncapped: 90 + 20 is written as 110, and the limit of 100 applies to what
    // is shown.
    EXPECT_FLOAT_EQ(ManagerData::ProcessRewardValue(), k.storedAtOpening);
    // The bar has already run for one frame: from 80 with a step of 20 it stands at 0.8 + 0.2 /
    // 60, about 0.803.
    EXPECT_NEAR(bar->fillAmount(), std::min(1.0f, k.stored / 100 + k.step / 100 / 60), 1e-3);
    int highest = 0;
    for (int i = 0; i < 90; ++i) {
      engine.RunFrame(kFrame);
      // Looks at the text after each frame, so even a brief "110%" would be caught.
      highest = std::max(highest, Shown(complete->textProcess->text));
    }
    EXPECT_LE(highest, 100);
    EXPECT_EQ(complete->textProcess->text, k.endText);
    EXPECT_EQ(complete->RewardCompletePanel->activeSelf(), k.earned);
    EXPECT_EQ(complete->RewardNormalPanel->activeSelf(), !k.earned);
    // Earning the entry puts the progress back to 0 and moves the index on; the 10 left over from
    // 110 isn't carried along.
    EXPECT_FLOAT_EQ(ManagerData::ProcessRewardValue(), k.storedAfter);
    EXPECT_EQ(ManagerData::CurrentRewardIndex(), k.indexAfter);
    // A status that is set reads back as the character's id, hence the comparison with 2.
    EXPECT_EQ(ManagerData::GetPlayerStatus(Type::Common, 2, Status::NewItem) == 2, k.earned);
    if (k.earned) {
      const engine::Color yellow = game::LevelComplete::kFullColor;
      EXPECT_EQ(complete->textProcess->color, yellow);
    }
    Reset();
  }
}

TEST_F(Progress, TheBarNeedsOneSecondForTwentyAtTwentyPerSecond) {
  data.ListRewardData = {Entry(Type::Common, 2, 20)};
  ManagerData::ProcessRewardValue(80);
  Build();
  // Activates the panel directly and runs no frame, so the opening text can be read before the
  // bar's first update replaces it.
  root->SetActive(true);
  EXPECT_EQ(complete->textProcess->text, "80") << "the opening value, plain";
  engine.RunFrame(kFrame);
  EXPECT_EQ(complete->textProcess->text, "80%") << "then the running value";
  // From 80 to 100 takes one second: 0.9 s is just short of it and 1.1 s just past.
  Run(0.9);
  EXPECT_FALSE(complete->RewardCompletePanel->activeSelf());
  Run(0.2);
  EXPECT_TRUE(complete->RewardCompletePanel->activeSelf());
}

TEST_F(Progress, AnEntryUnlockedElsewhereIsSkippedAndTheProgressKept) {
  data.ListRewardData = {Entry(Type::Common, 2, 50), Entry(Type::Rare, 4, 25),
                         Entry(Type::Epic, 1, 20)};
  // The value stored for a status is the id itself.
  ManagerData::SetPlayerStatus(Type::Common, 2, Status::Unlocked, 2);
  ManagerData::SetPlayerStatus(Type::Rare, 4, Status::Unlocked, 4);
  ManagerData::ProcessRewardValue(40);
  Build();
  Open();
  EXPECT_EQ(ManagerData::CurrentRewardIndex(), 2);
  EXPECT_EQ(complete->levelReward.PlayerType, Type::Epic);
  // The steps of the skipped entries, 50 and 25, must not be added: 40 + 20 gives 60.
  EXPECT_FLOAT_EQ(ManagerData::ProcessRewardValue(), 60) << "40 kept, plus Epic 1's step";
  EXPECT_TRUE(complete->RewardPanel->activeSelf());
}

TEST_F(Progress, PastTheEndOfTheListTheAreaIsHiddenAndCashStillPays) {
  struct Case {
    const char* name;
    std::vector<game::LevelReward> list;
    int index;
  };
  const Case cases[] = {
      {"index at the end", {Entry(Type::Common, 2, 50)}, 1},
      {"index far past the end", {Entry(Type::Common, 2, 50)}, 99},
      {"every entry already owned", {Entry(Type::Common, 3, 50)}, 0},
      {"an empty list", {}, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    data.ListRewardData = k.list;
    // Matters to the third case, whose single entry is Common 3; the other lists are empty or
    // already passed by the index.
    ManagerData::SetPlayerStatus(Type::Common, 3, Status::Unlocked, 3);
    ManagerData::CurrentRewardIndex(k.index);
    ManagerData::ProcessRewardValue(30);
    Build();
    Open();
    Run(2);
    EXPECT_FALSE(complete->RewardPanel->activeSelf());
    // With no entry to work towards, opening adds nothing, and two seconds later the 30 is still
    // there.
    EXPECT_FLOAT_EQ(ManagerData::ProcessRewardValue(), 30);
    EXPECT_TRUE(normal->ButtonNextLevel->interactable);
    // Must not use up the panel's one claim, as the plain reward that follows still has to pay its
    // 90.
    complete->AtionGetAllReward();
    EXPECT_FLOAT_EQ(ManagerData::TotalCash(), 0) << "no skin to take, no cash for it";
    complete->GetCashReward(90);
    EXPECT_FLOAT_EQ(ManagerData::TotalCash(), 90);
    Reset();
  }
}

TEST_F(Progress, ANegativeStoredIndexReadsAsTheFirstEntry) {
  data.ListRewardData = {Entry(Type::Common, 2, 50)};
  // Treated as index 0, so Common 2 is chosen and its step of 50 is added to an empty store.
  ManagerData::CurrentRewardIndex(-3);
  Build();
  Open();
  EXPECT_EQ(complete->levelReward.id, 2);
  EXPECT_FLOAT_EQ(ManagerData::ProcessRewardValue(), 50);
}

TEST_F(Progress, ASecondPlainRewardPressPaysNothing) {
  StartAds({});
  data.ListRewardData = {Entry(Type::Common, 2, 20)};
  Build();
  Open();
  complete->GetCashReward(90);
  complete->GetCashReward(90);
  EXPECT_FLOAT_EQ(ManagerData::TotalCash(), 90);
  // The event count shows that the second press wasn't reported either, which the total alone
  // wouldn't tell.
  EXPECT_EQ(Count("analytics", "name", "earn_virtual_currency"), 1);
  // 1.4 s and then 1.6 s after the claim lie on either side of the 1.5 s wait.
  Run(1.4);
  EXPECT_FALSE(Loaded());
  Run(0.2);
  EXPECT_TRUE(Loaded()) << "the next level 1.5 s after the claim";
}

TEST_F(Progress, AtAHundredOnOpeningTheNormalButtonsAreOffAndTheNeedleStill) {
  data.ListRewardData = {Entry(Type::Common, 2, 20)};
  // 90 + 20 passes 100 at opening, so the normal buttons are off before the bar has run at all.
  ManagerData::ProcessRewardValue(90);
  Build();
  // Puts the needle at its limit of 75 before opening, so any later movement would show.
  spin->arrow->SetRotation(spin->maxValue);
  Open();
  for (auto* b : {normal->ButtonNextLevel, normal->Spin, normal->WatchVideo})
    EXPECT_FALSE(b->IsInteractable()) << b->name();
  EXPECT_FALSE(spin->enabled());
  Run(0.5);
  EXPECT_FLOAT_EQ(spin->arrow->rotation(), 75);
  EXPECT_FLOAT_EQ(spin->Zvalue, 75);
}

TEST_F(Progress, BelowAHundredTheNeedleMovesFromTheFirstFrame) {
  data.ListRewardData = {Entry(Type::Common, 2, 20)};
  // 10 + 20 stays under 100, so the spin keeps running and its value drops from the limit of 75.
  ManagerData::ProcessRewardValue(10);
  Build();
  Open();
  Run(0.1);
  EXPECT_LT(spin->Zvalue, 75);
  EXPECT_TRUE(normal->Spin->IsInteractable());
}

TEST_F(Progress, TakingTheEarnedSkinMakesItCurrentAndPays180Once) {
  data.ListRewardData = {Entry(Type::Epic, 4, 50)};
  ManagerData::ProcessRewardValue(50);
  // With ads removed the video button pays at once, so this test needs no ad set up.
  ManagerData::RemoveAds(1);
  int unlockedBefore = ManagerData::CountUnlocked();
  Build();
  Open();
  // The bar takes one second for its step, here from 50 to 100, so the earned panel is open by
  // now.
  Run(1.2);
  ASSERT_TRUE(complete->RewardCompletePanel->activeSelf());
  complete->WatchVideoGetAllReward();
  // The second press must neither pay another 180 nor unlock anything further.
  complete->WatchVideoGetAllReward();
  EXPECT_FLOAT_EQ(ManagerData::TotalCash(), 180);
  EXPECT_EQ(ManagerData::CurrentPlayer(), 4);
  EXPECT_EQ(ManagerData::GetPlayerType(4), "Epic");
  EXPECT_EQ(ManagerData::GetPlayerStatus(Type::Epic, 4, Status::Unlocked), 4);
  EXPECT_EQ(ManagerData::CountUnlocked(), unlockedBefore + 1);
  // The decline control is destroyed, which a frame has to carry out before it can no longer be
  // found.
  engine.RunFrame(kFrame);
  EXPECT_EQ(complete->Loseit, nullptr);
  EXPECT_EQ(engine.Find("ButtonLoseIt"), nullptr) << "the decline control is gone";
  Run(1.5);
  EXPECT_TRUE(Loaded());
}

TEST_F(Progress, DecliningPays90WithoutPicturesAndLeavesTheSkinAwaitingVideos) {
  data.ListRewardData = {Entry(Type::Epic, 4, 50)};
  ManagerData::ProcessRewardValue(50);
  Build();
  Open();
  Run(1.2);
  complete->LoadSceneLoseIt();
  EXPECT_FLOAT_EQ(ManagerData::TotalCash(), 90);
  EXPECT_TRUE(cash->ListCashClone.empty());
  // The skin keeps its new-item status, holding the id 4, but isn't unlocked.
  EXPECT_EQ(ManagerData::GetPlayerStatus(Type::Epic, 4, Status::NewItem), 4);
  EXPECT_NE(ManagerData::GetPlayerStatus(Type::Epic, 4, Status::Unlocked), 4);
  // With no pictures in flight there is no 1.5 s wait: two frames are enough for the load.
  engine.RunFrame(kFrame);
  engine.RunFrame(kFrame);
  EXPECT_TRUE(Loaded());
}

TEST_F(Progress, TakingByVideoWithoutAReadyAdChangesNothing) {
  platform::LocalAdSettings noFill;
  // A fill of 0 means no ad is ever ready.
  noFill.fill = 0;
  StartAds(noFill);
  data.ListRewardData = {Entry(Type::Epic, 4, 50)};
  ManagerData::ProcessRewardValue(50);
  Build();
  Open();
  Run(1.2);
  complete->WatchVideoGetAllReward();
  // Longer than the 1.5 s between a claim and the next level, so a claim taken by mistake would
  // show as a load.
  Run(2);
  EXPECT_FLOAT_EQ(ManagerData::TotalCash(), 0);
  EXPECT_FALSE(complete->isClickOneTime) << "the player may still press again or decline";
  EXPECT_EQ(Count("popup"), 1);
  EXPECT_FALSE(Loaded());
}

class Quitting : public RewardFixture {};

// The panel is left open and the process ends: what was stored stays in the file.
TEST_F(Quitting, ProgressAddedAtOpeningAndTheEarnedStatusSurvive) {
  struct Case {
    const char* name;
    double openFor;
    float progress;
    int index;
    bool newItem;
  };
  // 80 + 20 is stored as 100 at opening, and an early quit keeps that with the index unmoved. Once
  // the bar has ended, the progress is 0, the index 1 and Common 2 a new item.
  const Case cases[] = {{"quit while the bar runs", 0.3, 100, 0, false},
                        {"quit after the bar ended", 1.5, 0, 1, true}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    TempDir dir;
    auto file = engine::PlayerPrefs::FileIn(dir.path());
    // Ends the running session by hand, so that SetUp can start a new one on settings kept in this
    // case's own file.
    TearDown();
    prefs = engine::PlayerPrefs::Open(file);
    SetUp();
    data.ListRewardData = {Entry(Type::Common, 2, 20), Entry(Type::Rare, 3, 20)};
    ManagerData::ProcessRewardValue(80);
    Build();
    Open();
    Run(k.openFor);
    TearDown();
    // Lets go of the store before the file is opened again, so the values below come from the
    // file.
    prefs.reset();  // no scene load, no checkpoint: the writes alone must hold
    auto reopened = engine::PlayerPrefs::Open(file);
    // The default of -1 tells a missing key from a stored 0, which is the expected value in the
    // second case.
    EXPECT_FLOAT_EQ(reopened->GetFloat("ProcessRewardValue", -1), k.progress);
    EXPECT_EQ(reopened->GetInt("CurrentRewardIndex", 0), k.index);
    EXPECT_EQ(reopened->GetInt("Common2NewItem", -1) == 2, k.newItem);
    // Leaves a live session behind, because the next round, or the test framework after the last
    // one, calls TearDown again.
    SetUp();
  }
}

}  // namespace
}  // namespace rewards_test
