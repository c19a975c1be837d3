// A headless run asked to stop by SIGTERM, SIGINT or SIGHUP stops as a closed window does:
// the stop line, exit 0, and every analytics event and stored setting of its trace kept.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>

#include <map>
#include <string>

#include "app/game_run.hpp"
#include "engine/prefs/player_prefs.hpp"

namespace {

using app_test::GameRun;
using app_test::RunSetup;

int AnalyticsRows(const std::filesystem::path& file) {
  int rows = -1;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM events", -1, &stmt, nullptr);
    if (stmt && sqlite3_step(stmt) == SQLITE_ROW) rows = sqlite3_column_int(stmt, 0);
    sqlite3_finalize(stmt);
  }
  sqlite3_close(db);
  return rows;
}

// The last integer value the trace wrote to each stored key.
std::map<std::string, int64_t> LastIntWrites(const GameRun& run) {
  std::map<std::string, int64_t> last;
  for (const auto* e : run.Of("pref")) {
    const auto* value = e->Find("value");
    if (value->kind() == engine::json::Value::Kind::Int) {
      last[e->Find("key")->AsString()] = value->AsInt();
    }
  }
  return last;
}

class StopSignalRun : public app_test::RunFixture, public ::testing::WithParamInterface<int> {};

TEST_P(StopSignalRun, StopsAsAClosedWindowAndKeepsWhatTheRunWrote) {
  // Long enough that only the signal ends it: the bot plays match after match.
  RunSetup setup = app_test::Setup(
      {"--headless", "--bot", "hunter", "--level", "2", "--seed", "7", "--seconds", "900"},
      {"SDL_AUDIODRIVER=dummy"});
  setup.sendAfter = R"("ev":"tap")";
  setup.sendSignal = GetParam();
  GameRun run = app_test::RunGame(setup, dir);

  EXPECT_EQ(run.signal, 0);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_NE(run.log.find("tilefall stops at"), std::string::npos) << run.log;
  EXPECT_NE(run.log.find(std::string("stopping on SIG") + sigabbrev_np(GetParam())),
            std::string::npos)
      << run.log;
  ASSERT_FALSE(run.Of("analytics").empty());
  EXPECT_EQ(AnalyticsRows(dir / "data" / "analytics.db"),
            static_cast<int>(run.Of("analytics").size()));
  auto prefs = engine::PlayerPrefs::Open(engine::PlayerPrefs::FileIn(dir / "data"));
  std::map<std::string, int64_t> written = LastIntWrites(run);
  ASSERT_FALSE(written.empty());
  for (const auto& [key, value] : written)
    EXPECT_EQ(prefs->GetInt(key), value) << key;
}

INSTANTIATE_TEST_SUITE_P(Signals, StopSignalRun, ::testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const auto& info) { return std::string(sigabbrev_np(info.param)); });

}  // namespace
