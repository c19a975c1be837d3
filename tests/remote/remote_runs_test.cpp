// What one run leaves to the next: the cache of activated values, the minimum fetch
// interval, the stored level list that is not read back; and the services' start-up,
// whose failed dependency check switches nothing on.
#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <thread>

#include "engine/core/network.hpp"
#include "game/shared/internet_status.hpp"
#include "game/state/json_helper.hpp"
#include "game/state/manager_data.hpp"
#include "remote/drip_server.hpp"
#include "remote/remote_fixture.hpp"

namespace remote_test {
namespace {

using game::ManagerData;

class RemoteRuns : public RemoteFixture {};

TEST_F(RemoteRuns, AServedListIsNotUsedByTheNextRunBeforeItsOwnFetch) {
  Serve(R"({"level_data": )" + Quoted(LevelList(3, 1)) + "}");
  platform::LocalServiceSettings settings = Settings();
  // The clock is frozen, so with a longer interval the second run would be throttled and its list
  // of five never fetched.
  settings.minimumFetchInterval = 0;
  RunWithFetch(settings);
  ASSERT_EQ(levels->LevelData.size(), 3u);
  // Ending the run drops the controllers and the platform but keeps the stored settings and the
  // cache file, which are what the next run could pick up.
  EndRun();

  Serve(R"({"level_data": )" + Quoted(LevelList(5, 2)) + "}");
  StartRun(settings);
  // Half a second is before the fetch's one-second moment, so the run is seen while it has only
  // what it started with.
  RunSeconds(0.5);
  // The stored list is the last run's, but this run plays the built-in one for now.
  EXPECT_EQ(ManagerData::LevelData(), LevelList(3, 1));
  EXPECT_EQ(game::JsonHelper::ToJson(levels->LevelData), game::JsonHelper::ToJson(BuiltInLevels()));
  // This brings the run to 1.5 s, past the moment at which the new values are applied.
  RunSeconds(1.0);
  ASSERT_EQ(levels->LevelData.size(), 5u);
  EXPECT_EQ(levels->LevelData[0].amountEnemy, 2);
}

TEST_F(RemoteRuns, TheNextRunStartsWithTheLastActivatedValuesInTheCache) {
  Serve(R"({"time_interval_inter": 30, "level_start_show_inter": 4})");
  RunWithFetch(Settings());
  EndRun();
  // The platform is built directly on the same cache file, and no fetch is started, so the values
  // read below can only come from the cache. A served number can also be read as text, and a key
  // that was never served isn't remote.
  platform::LocalServicePlatform next(Settings());
  EXPECT_EQ(next.remoteConfig().GetValue("time_interval_inter").LongValue(), 30);
  EXPECT_EQ(next.remoteConfig().GetValue("level_start_show_inter").StringValue(), "4");
  EXPECT_FALSE(next.remoteConfig().GetValue("level_data").IsRemote());
}

TEST_F(RemoteRuns, ADamagedCacheIsLeftOutWithALogLineAndTheFetchGoesOut) {
  // The cache is spoiled before the run starts, with a text for the time and an array that is
  // never closed. The single request below shows that such a file doesn't throttle the fetch
  // either.
  std::ofstream(Settings().cacheFile) << R"({"fetchedAt": "soon", "values": [})";
  Serve(R"({"time_interval_inter": 30})");
  RunWithFetch(Settings());
  EXPECT_TRUE(Logged("is not usable; starting without it")) << LogText();
  EXPECT_EQ(server.Requests("/config"), 1);
  EXPECT_EQ(ManagerData::timeIntervalInter(), 30);
}

struct Gap {
  const char* name;
  double interval;  // the minimum fetch interval, seconds
  double later;     // how long after the first run the second starts, seconds
  bool throttled;
};

class RemoteThrottle : public RemoteFixture, public ::testing::WithParamInterface<Gap> {};

TEST_P(RemoteThrottle, ASecondRunWithinTheIntervalIsThrottledUntilItsEnd) {
  const Gap& c = GetParam();
  platform::LocalServiceSettings settings = Settings();
  settings.minimumFetchInterval = c.interval;
  Serve(R"({"time_interval_inter": 30})");
  RunWithFetch(settings);
  // The fetch time is taken now because EndRun destroys the platform that holds it.
  int64_t fetchedAt = services->remoteConfig().Info().fetchTime;
  EndRun();

  // The clock stands still, so this step sets the gap between the two runs. With an interval of
  // 600 s and a gap of 300 s, the second run must make no request and keep 30.
  engine.clock().Advance(c.later);
  Serve(R"({"time_interval_inter": 40})");
  RunWithFetch(settings);
  // Fetch times are counted in clock ticks, so the interval in seconds is converted before it is
  // added. The log line must name exactly this end.
  int64_t end = fetchedAt + static_cast<int64_t>(c.interval * engine::Clock::kTicksPerSecond);
  std::string line = "Fetch throttled until " + engine::Clock::FormatUtc(end);
  EXPECT_EQ(Logged(line), c.throttled) << line << "\n" << LogText();
  EXPECT_EQ(server.Requests("/config"), c.throttled ? 1 : 2);
  EXPECT_EQ(ManagerData::timeIntervalInter(), c.throttled ? 30 : 40);
}

// The outcome follows from the two numbers: 300 s into a 600 s interval is throttled, while 700 s
// after a 660 s one is not. With no interval and no gap the start falls exactly on the end, which
// already allows a fetch.
INSTANTIATE_TEST_SUITE_P(All, RemoteThrottle,
                         ::testing::Values(Gap{"DefaultAnHourLater", 12 * kHour, kHour, true},
                                           Gap{"DefaultThirteenHoursLater", 12 * kHour, 13 * kHour,
                                               false},
                                           Gap{"TenMinutesFiveLater", 600, 300, true},
                                           Gap{"TenMinutesElevenLater", 660, 700, false},
                                           Gap{"NoInterval", 0, 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A cache whose last fetch is dated after now (a clock set back, a damaged file) does not
// hold fetches back until that date: the fetch goes out as after none.
struct StoredFetchTime {
  const char* name;
  int64_t fetchedAt;
};

class RemoteFetchTime : public RemoteFixture,
                        public ::testing::WithParamInterface<StoredFetchTime> {};

TEST_P(RemoteFetchTime, AfterNowCountsAsNeverFetched) {
  std::ofstream(Settings().cacheFile)
      << R"({"fetchedAt": )" << GetParam().fetchedAt << R"(, "values": {}})";
  Serve(R"({"time_interval_inter": 30})");
  RunWithFetch(Settings());
  EXPECT_FALSE(Logged("Fetch throttled")) << LogText();
  EXPECT_TRUE(Logged("fetching as if never fetched")) << LogText();
  EXPECT_EQ(server.Requests("/config"), 1);
  EXPECT_EQ(ManagerData::timeIntervalInter(), 30);
}

INSTANTIATE_TEST_SUITE_P(
    All, RemoteFetchTime,
    ::testing::Values(
        StoredFetchTime{"AnHourAhead",
                        kStart + static_cast<int64_t>(kHour* engine::Clock::kTicksPerSecond)},
        StoredFetchTime{"Year9999", *engine::Clock::ParseUtc("9999-12-31T23:59:59Z")},
        StoredFetchTime{"TheIntegerLimit", std::numeric_limits<int64_t>::max()},
        StoredFetchTime{"BeforeTheClockStarts", -1}),
    [](const auto& info) { return std::string(info.param.name); });

// The run quits while its fetch waits on a server that sends a byte now and then: the
// quit does not wait for the fetch, and the fetch's thread ends on its own (without
// threads the fetch has not gone out yet and never does).
TEST(RemoteQuit, DoesNotWaitForAFetchUnderWay) {
  engine::log::SetStderr(false);
  DripServer server(std::chrono::milliseconds(100));
  platform::LocalServiceSettings settings;
  settings.source = server.Url();
  settings.limits.timeout = std::chrono::seconds(30);
  auto services = std::make_unique<platform::LocalServicePlatform>(settings);
  bool answered = false;
  services->remoteConfig().FetchAsync([&](const auto&) { answered = true; });
  services->OnFrame(0);
#ifdef TILEFALL_NO_THREADS
  // Without threads the GET waits for the frame's work: a quit before it drops it unmade.
  services.reset();
  EXPECT_TRUE(engine::MainLoopWork::Shared().empty());
  engine::MainLoopWork::Shared().Pump();
  EXPECT_EQ(server.accepted(), 0);
#else
  while (server.accepted() == 0)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  auto start = std::chrono::steady_clock::now();
  services.reset();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
#endif
  EXPECT_FALSE(answered);
  engine::log::SetStderr(true);
}

class ServiceStart : public RemoteFixture {};

TEST_F(ServiceStart, AFailedDependencyCheckSwitchesOnNoAnalyticsAndFetchesNothing) {
  ManagerData::Session(3);
  Serve(R"({"time_interval_inter": 30})");
  platform::LocalServiceSettings settings = Settings();
  settings.available = false;
  RunWithFetch(settings);
  // The extra time lets a late start-up step show itself before the checks below expect none.
  RunSeconds(2);

  EXPECT_TRUE(Logged("Could not resolve all Firebase dependencies: UnavailableOther")) << LogText();
  // The check counts as done even though it failed, and the plug-in start has been called; only
  // the initialised flag tells failure from success.
  EXPECT_TRUE(firebase->isFirebaseCheckDone);
  EXPECT_FALSE(firebase->isFirebaseInitalized);
  EXPECT_TRUE(firebase->isCalledInitPlugin);
  EXPECT_FALSE(analytics->isCanLogEvent);
  EXPECT_EQ(ManagerData::Session(), 3);
  EXPECT_TRUE(analyticsSent.empty());
  EXPECT_EQ(server.Requests("/config"), 0);
  // 10 is what the setting reads when nothing has been stored, so the served 30 has not come
  // through.
  EXPECT_EQ(ManagerData::timeIntervalInter(), 10);
}

TEST_F(ServiceStart, APassedCheckStartsTheSessionOnceAndFetchesOnce) {
  ManagerData::Session(3);
  Serve(R"({"time_interval_inter": 30})");
  RunWithFetch(Settings());
  firebase->InitFirebase();  // a second check changes nothing: the start is one-shot
  RunSeconds(2);
  EXPECT_EQ(firebase->dependencyStatus, platform::DependencyStatus::Available);
  EXPECT_TRUE(analytics->isCanLogEvent);
  // The session number goes from 3 to 4 and not to 5, although InitFirebase ran a second time.
  EXPECT_EQ(ManagerData::Session(), 4);
  EXPECT_EQ(server.Requests("/config"), 1);
}

TEST_F(ServiceStart, SeedsTheStoredLevelListOnlyWhenItIsEmpty) {
  struct Case {
    std::string stored;
    std::string after;
  };
  // Both cases share one settings store, so each run is ended before the next stores its own
  // starting text. The seed is checked right after StartRun, without running a frame.
  for (const Case& c : {Case{"", game::JsonHelper::ToJson(BuiltInLevels())},
                        Case{LevelList(2, 1), LevelList(2, 1)}}) {
    ManagerData::LevelData(c.stored);
    StartRun(Settings());
    EXPECT_EQ(ManagerData::LevelData(), c.after);
    EndRun();
  }
}

TEST(InternetStatus, AnswersAsTheAnalyticsStatusFromTheSameCheck) {
  engine::network::ForgetAnswer();
  bool reachable = game::InternetStatus::CheckInternetConnection();
  // The test doesn't assume a network connection. Whichever answer the check gives, the analytics
  // text must match it letter for letter.
  EXPECT_EQ(reachable, engine::network::CheckInterfaces());
  game::AnalyticsController analytics;
  EXPECT_EQ(analytics.Internet(), reachable ? "true" : "fase");
}

}  // namespace
}  // namespace remote_test
