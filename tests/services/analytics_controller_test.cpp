// The analytics controller: the readiness gate, session start, the once-only milestone
// events, the loading time, and the parameter forms the catalogue fixes.
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "engine/core/network.hpp"
#include "game/shared/time_span.hpp"
#include "game/state/date_time.hpp"
#include "game/state/manager_data.hpp"
#include "services/analytics_fixture.hpp"

namespace services_test {
namespace {

using game::AnalyticsController;
using game::ManagerData;
using NameList = std::vector<std::string>;

// ---- the readiness gate ---------------------------------------------------------

TEST_F(AnalyticsFixture, BeforeTheServiceIsReadyNothingIsSentAndNoCountMoves) {
  auto& a = MakeController(false);
  // Each entry is one public call made while the service is off, so a new event method joins the
  // check by adding a line here.
  std::vector<std::function<void()>> calls = {
      [&] { a.LogEvent(); },
      [&] { a.LogEventLoadStart(); },
      [&] { a.LogEventLoadEnd(); },
      [&] { a.CampainLevelComplete(); },
      [&] { a.TotalAdsView(); },
      [&] { a.TotalInterView(); },
      [&] { a.TotalVideoView(); },
      [&] { a.LevelStart(); },
      [&] { a.LevelEnd("true"); },
      [&] { a.TutorialBegin(); },
      [&] { a.SkinUsed("Rare", 1); },
      [&] { a.SettingMusic("false"); },
      [&] {
        a.AdLoadFailed("ad_inter_load_failed", {{"ad_inter_position", "Main Menu"}}, "d", "3",
                       "Error Message: x", "r");
      },
      [&] {
        // The six parameter names come first, then their six values in the same order; the first
        // value is a number and the others are texts.
        a.LogEvent6ParamValue("paid_ad_impressions", "value", "valuemicros", "precision",
                              "currency", "adunitid", "network", 0.5, "500000", "1", "USD", "unit",
                              "net");
      },
  };
  for (auto& call : calls)
    call();
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(ManagerData::Session(), 0);
  EXPECT_EQ(ManagerData::TotalLevelComplete(), 0);
  EXPECT_EQ(ManagerData::TotalAdsView(), 0);
  EXPECT_EQ(ManagerData::TotalInterView(), 0);
  EXPECT_EQ(ManagerData::TotalVideoView(), 0);
  // Stronger than the zeros above, which a missing key would also give: not one preference was
  // written.
  EXPECT_TRUE(prefs->Keys().empty());
  // Switched on later, the session starts then.
  a.InitAnalytic();
  // The LogEvent call made too early did not use up the session start, so InitAnalytic still
  // counts session 1.
  EXPECT_EQ(ManagerData::Session(), 1);
}

// ---- session start --------------------------------------------------------------

TEST_F(AnalyticsFixture, TheFirstSessionSendsItsEventsInOrderAndStoresItsMoment) {
  MakeController(true);
  // The order is part of the check, and the Param calls below rely on it: index 1 is
  // "general_user_active".
  EXPECT_EQ(Names(), (NameList{"loading_start", "general_user_active", "campaign_session_1",
                               "campaign_first_open"}));
  EXPECT_EQ(Param(1, "day"), "0");
  EXPECT_EQ(Param(1, "session"), "1");
  EXPECT_EQ(ManagerData::Session(), 1);
  EXPECT_EQ(ManagerData::Day(), 0);
  // The clock has not moved since the fixture set it up, so the stored text must read back as
  // exactly its starting tick.
  EXPECT_EQ(game::DateTime::FromText(ManagerData::DateTimeFirstSession())->utcTicks, kStart);
}

TEST_F(AnalyticsFixture, ASecondSwitchOnInTheSameRunCountsNoSecondSession) {
  auto& a = MakeController(true);
  sent.clear();
  // Switching on again and logging the start again are both tried; neither may send an event or
  // raise the session number.
  a.InitAnalytic();
  a.LogEvent();
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(ManagerData::Session(), 1);
}

// Runs after a first one: days since the last quit and the session number decide the
// milestones; a day count that falls below one already sent sends nothing.
TEST_F(AnalyticsFixture, LaterSessionsSendTheirDayAndSessionMilestonesOnce) {
  struct Run {
    double daysAway;
    NameList expected;
  };
  // Day 3 is sent at 3.2 days away. The next two runs count 2 and 1 days, below the 3 already
  // sent, and stay silent; 4 fires once and not again in the last run. Session milestones go up to
  // 5 here, so sessions 6 and 7 send none.
  std::vector<Run> runs = {
      {0.5, {"loading_start", "general_user_active", "campaign_session_2"}},
      {3.2, {"loading_start", "general_user_active", "campaign_day_3", "campaign_session_3"}},
      {2.9, {"loading_start", "general_user_active", "campaign_session_4"}},
      {1, {"loading_start", "general_user_active", "campaign_session_5"}},
      {4, {"loading_start", "general_user_active", "campaign_day_4"}},
      {4, {"loading_start", "general_user_active"}},
  };
  auto* a = &MakeController(true);
  for (size_t i = 0; i < runs.size(); ++i) {
    SCOPED_TRACE("session " + std::to_string(i + 2));
    // The quitting moment is stored before the clock moves, because the next session counts its
    // days from it; the other way round the time away would be zero.
    ManagerData::DateTimeStart(game::DateTime::Now().ToText());  // the app quits
    engine.clock().Advance(runs[i].daysAway * kDay);
    a = &Restart(*a);
    EXPECT_EQ(Names(), runs[i].expected);
    // Part days are cut off, not rounded: 2.9 days away count as 2.
    EXPECT_EQ(ManagerData::Day(), static_cast<int>(runs[i].daysAway));
    EXPECT_EQ(Param(1, "day"), std::to_string(static_cast<int>(runs[i].daysAway)));
    // The first entry of the list is the second session, hence the offset of 2.
    EXPECT_EQ(Param(1, "session"), std::to_string(i + 2));
  }
  // The first session's moment stays: play time counts from it.
  EXPECT_EQ(game::DateTime::FromText(ManagerData::DateTimeFirstSession())->utcTicks, kStart);
}

// ---- counted milestones ---------------------------------------------------------

struct Counted {
  // The preference key of the count, which also names the test.
  const char* counter;
  // The start of the event name, which the count completes; the key of the last count sent is
  // built from it too.
  const char* prefix;
  // The controller method that adds one to the count and sends the event when a threshold is
  // reached.
  void (AnalyticsController::*count)();
  int (*stored)();
};

class CountedMilestones : public AnalyticsFixture, public ::testing::WithParamInterface<Counted> {};

TEST_P(CountedMilestones, FireOncePerThresholdAndSurviveARestart) {
  const Counted& c = GetParam();
  auto* a = &MakeController(true);
  sent.clear();
  // Counts up to n one call at a time and returns the counts at which an event went out. The loop
  // ends only because each call raises the stored count.
  auto countTo = [&](int n) {
    std::vector<int> fired;
    while (c.stored() < n) {
      size_t before = sent.size();
      (a->*c.count)();
      if (sent.size() > before) {
        EXPECT_EQ(sent.back().name, c.prefix + std::to_string(c.stored()));
        // The session number is spliced between two pieces of text, giving
        // {"day":"0","session":"1"} in the first run.
        EXPECT_EQ(sent.back().params.Dump(),
                  R"({"day":"0","session":")" + std::to_string(ManagerData::Session()) + "\"}");
        fired.push_back(c.stored());
      }
      EXPECT_LE(sent.size(), before + 1);
    }
    return fired;
  };
  // Of the counts 1 to 9 only four are thresholds; 2, 4, 6, 7 and 9 pass in silence.
  EXPECT_EQ(countTo(9), (std::vector<int>{1, 3, 5, 8}));
  a = &Restart(*a);
  sent.clear();
  // The count goes on from 9 after the restart, so this round covers 10 to 25 and must not repeat
  // 1 to 8.
  EXPECT_EQ(countTo(25), (std::vector<int>{10, 15, 20}));
  // A counter set back (say, by hand) never sends a milestone twice.
  prefs->SetInt(c.counter, 0);
  // All the thresholds up to 20 are passed again, but the last count sent is still 20 and holds
  // each of them back.
  EXPECT_TRUE(countTo(25).empty());
  EXPECT_EQ(prefs->GetInt(std::string("last_value_log") + c.prefix, 0), 20);
}

INSTANTIATE_TEST_SUITE_P(
    All, CountedMilestones,
    ::testing::Values(
        Counted{"TotalLevelComplete", "campaign_complete_level_",
                &AnalyticsController::CampainLevelComplete,
                [] { return ManagerData::TotalLevelComplete(); }},
        Counted{"TotalAdsView", "campaign_ad_total_view_", &AnalyticsController::TotalAdsView,
                [] { return ManagerData::TotalAdsView(); }},
        Counted{"TotalInterView", "campaign_ad_inter_view_", &AnalyticsController::TotalInterView,
                [] { return ManagerData::TotalInterView(); }},
        Counted{"TotalVideoView", "campaign_ad_video_view_", &AnalyticsController::TotalVideoView,
                [] { return ManagerData::TotalVideoView(); }}),
    [](const auto& info) { return std::string(info.param.counter); });

TEST(OnceOnlyRule, AnswersYesOnlyForAListedCountAboveTheLastSent) {
  auto prefs = engine::PlayerPrefs::Open(engine::PlayerPrefs::kMemory);
  // The rule keeps the last count sent in the shared preferences, so a store in memory is put in
  // place for it.
  engine::PlayerPrefs::SetInstance(prefs.get());
  const std::vector<int>& list = AnalyticsController::listDayCountLogCampaign;
  struct Case {
    int count;
    bool answer;
  };
  // The order matters, as each yes raises the bar. 3 is sent once, then 3 and 2 are not above it;
  // 8 is above it but not listed. The final 7 gets its yes only because the refused 8 was not
  // stored.
  for (Case c : {Case{0, false}, Case{3, true}, Case{3, false}, Case{2, false}, Case{8, false},
                 Case{-1, false}, Case{7, true}}) {
    EXPECT_EQ(AnalyticsController::IsAvailableToFirstLogEventCount("campaign_day_", c.count, list),
              c.answer)
        << "count " << c.count;
  }
  EXPECT_EQ(prefs->GetInt("last_value_logcampaign_day_", 0), 7);
  // The shared pointer is cleared before the local store is destroyed, so nothing is left pointing
  // at it.
  engine::PlayerPrefs::SetInstance(nullptr);
}

// ---- loading time ---------------------------------------------------------------

TEST_F(AnalyticsFixture, LoadingEndIsSentOncePerRunMeasuredFromSessionStart) {
  auto& a = MakeController(false);
  engine.clock().Advance(10);
  a.LogEventLoadEnd();  // not ready: nothing, and the once-only flag stays clear
  // Had the early call set the flag, the real loading end further down would be swallowed.
  EXPECT_FALSE(a.checkEventLoading);
  a.InitAnalytic();
  sent.clear();
  engine.clock().Advance(3.25);
  a.LogEventLoadEnd();
  engine.clock().Advance(1);
  a.LogEventLoadEnd();
  ASSERT_EQ(Names(), NameList{"loading_end"});
  // 3.25 seconds: the 10 before the session started are not counted, and the second call, a second
  // later, sends nothing.
  EXPECT_EQ(Param(0, "loading_time"), "00:00:03.2500000");
}

// ---- parameter forms ------------------------------------------------------------

TEST(TimeSpanText, WritesDaysOnlyWhenThereAreAndTheFractionInSevenDigits) {
  // A tick is 100 nanoseconds, so seven digits write the fraction exactly. 13/4 of a second is
  // 32,500,000 ticks, or "03.2500000".
  constexpr int64_t kSecond = 10'000'000;
  struct Case {
    int64_t ticks;
    const char* text;
  };
  // The last case is the one value whose positive counterpart does not fit in 64 signed bits, so
  // simply negating it before writing would overflow.
  for (Case c : {
           Case{0, "00:00:00"},
           Case{kSecond * 13 / 4, "00:00:03.2500000"},
           Case{(86'400 + 2 * 3600 + 3 * 60 + 4) * kSecond, "1.02:03:04"},
           Case{-kSecond * 13 / 4, "-00:00:03.2500000"},
           Case{-(86'400 * 3 + 59) * kSecond - 1, "-3.00:00:59.0000001"},
           Case{1, "00:00:00.0000001"},
           Case{INT64_MIN, "-10675199.02:48:05.4775808"},
       }) {
    EXPECT_EQ(game::TimeSpanText(c.ticks), c.text) << c.ticks;
  }
}

TEST_F(AnalyticsFixture, SkinIdsJoinTheRarityNameAndTheIdWithAnUnderscore) {
  auto& a = MakeController(true);
  sent.clear();
  using Type = game::PlayerPrefsManager::TypePlayer;
  a.SkinUnlock(AnalyticsController::UnlockType::watch_video, Type::Rare, 3);
  a.SkinUnlock(AnalyticsController::UnlockType::unlock_random, Type::Legend, 12);
  // SkinUsed takes the rarity as text, while SkinUnlock takes the enum value and writes its name.
  a.SkinUsed("Common", 1);
  ASSERT_EQ(Names(), (NameList{"skin_unlock", "skin_unlock", "skin_used"}));
  EXPECT_EQ(sent[0].params.Dump(), R"({"unlock_type":"watch_video","skin_id":"Rare_3"})");
  EXPECT_EQ(sent[1].params.Dump(), R"({"unlock_type":"unlock_random","skin_id":"Legend_12"})");
  EXPECT_EQ(sent[2].params.Dump(), R"({"skin_id":"Common_1"})");
}

TEST_F(AnalyticsFixture, EventsCarryTheirParametersInTheCatalogueOrder) {
  auto& a = MakeController(true);
  ManagerData::Level(3);
  // One day, two hours, three minutes and four seconds after the first session, which the level
  // events must report as "1.02:03:04".
  engine.clock().Advance(kDay + 2 * 3600 + 3 * 60 + 4);
  sent.clear();
  a.LevelStart();
  a.LevelEnd("false");
  a.EarnVirtualCurrency("Shop", "Cash", 200);
  a.SpendVitualCurrency("Shop", "Cash", 1500);
  a.RateSubmit(0);
  a.AdEvent("ad_video_reward", {{"ad_video_position", "Shop"}, {"ad_video_rewardType", "Player"}});
  a.AdLoadFailed("ad_banner_load_failed", {}, "dom", "2", "Error Message: none", "resp");
  a.LogEvent6ParamValue("paid_ad_impressions", "value", "valuemicros", "precision", "currency",
                        "adunitid", "network", 0.0025, "2500", "1", "USD", "unit-1", "net");
  // Asked at run time, so the expected texts hold on a machine with or without a network.
  std::string net = a.Internet();
  // Left without its closing brace, since LevelStart ends here and LevelEnd goes on with the
  // result.
  std::string level = R"({"day":"0","session":"1","internet_status":")" + net +
                      R"(","playtime":"1.02:03:04","level_name":"Level 3")";
  std::vector<std::string> expected = {
      level + "}",
      level + R"(,"result":"false"})",
      R"({"source":"Shop","virtual_currency_name":"Cash","value":"200","day":"0","session":"1"})",
      R"({"item_name":"Shop","virtual_currency_name":"Cash","value":"1500","day":"0","session":"1"})",
      R"({"rate_star":"0"})",
      R"({"ad_video_position":"Shop","ad_video_rewardType":"Player"})",
      R"({"ad_error_domain":"dom","ad_error_code":"2","ad_error_message":"Error Message: none","ad_error_response":"resp","internet_status":")" +
          net + R"("})",
      R"({"value":0.0025,"valuemicros":"2500","precision":"1","currency":"USD","adunitid":"unit-1","network":"net"})",
  };
  // An ASSERT, because the loop below indexes both lists by the expected size.
  ASSERT_EQ(sent.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i)
    EXPECT_EQ(sent[i].params.Dump(), expected[i]) << sent[i].name;
  // The value must stay a number in the event; the text comparison alone would not tell which
  // number kind it is.
  EXPECT_TRUE(sent.back().params.Find("value")->kind() == engine::json::Value::Kind::Float);
}

// In a network namespace of its own a process sees only loopback: "fase".
TEST_F(AnalyticsFixture, WithoutANetworkInterfaceTheInternetStatusIsFase) {
  auto& a = MakeController(true);
  // Leaving the network namespace affects the whole process, so a child does it and the other
  // tests keep their network.
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // 77 tells the parent that the system refuses a new namespace, which skips the test instead of
    // failing it.
    if (unshare(CLONE_NEWNET) != 0) _exit(77);
    // The answer is remembered, and the child inherits the parent's memory, so it has to be
    // dropped to make the child look again.
    engine::network::ForgetAnswer();
    sent.clear();
    a.LevelStart();
    bool ok = sent.size() == 1 && Param(0, "internet_status") == "fase" && a.Internet() == "fase";
    // The exit code carries the result, as a failure recorded in the child would not reach the
    // parent. _exit also keeps the child from running the parent's exit handlers and flushing its
    // buffered output a second time.
    _exit(ok ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "no network namespace may be made here";
  EXPECT_EQ(WEXITSTATUS(status), 0);
  engine::network::ForgetAnswer();
  EXPECT_EQ(a.Internet(), engine::network::CheckInterfaces() ? "true" : "fase");
}

TEST_F(AnalyticsFixture, ASecondControllerRemovesItselfWithALogLine) {
  auto& first = MakeController(true);
  engine.RunFrame(1.0 / 60);
  // Held through a reference that turns null on destruction, because the new controller is gone
  // after the next frame.
  auto second = engine.CreateObject("Another").AddComponent<AnalyticsController>().ref();
  engine.RunFrame(1.0 / 60);
  EXPECT_EQ(AnalyticsController::instance, &first);
  EXPECT_EQ(second.Get(), nullptr);
  // The whole object goes, not just the component on it.
  EXPECT_EQ(engine.Find("Another"), nullptr);
  ASSERT_EQ(logLines.size(), 1u);
  EXPECT_NE(logLines[0].find("AnalyticsController"), std::string::npos);
}

}  // namespace
}  // namespace services_test
