// A whole headless run of the game: every analytics event of its trace is a row of the
// local provider's file once it quits, in the same order with the same parameters.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "engine/json/value.hpp"
#include "prefs/temp_dir.hpp"

namespace {

struct Event {
  int64_t session = 0;
  std::string name;
  std::string params;
  bool operator==(const Event&) const = default;
};

void RunGame(const std::filesystem::path& dir) {
  std::string cmd = std::string("SDL_AUDIODRIVER=dummy ") + TILEFALL_BINARY +
                    " --headless --bot hunter --matches 2 --seed 7 --data-dir " + dir.string() +
                    " --trace " + (dir / "trace.jsonl").string() + " > /dev/null 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
}

std::vector<Event> FromTrace(const std::filesystem::path& file, int64_t session) {
  std::vector<Event> events;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    auto v = engine::json::Value::Parse(line);
    if (!v || v->Find("ev")->AsString() != "analytics") continue;
    events.push_back({session, v->Find("name")->AsString(), v->Find("params")->Dump()});
  }
  return events;
}

std::vector<Event> FromFile(const std::filesystem::path& file) {
  std::vector<Event> events;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "SELECT session, name, params FROM events ORDER BY id", -1, &stmt,
                       nullptr);
    while (stmt && sqlite3_step(stmt) == SQLITE_ROW) {
      events.push_back({sqlite3_column_int64(stmt, 0),
                        reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1)),
                        reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2))});
    }
    sqlite3_finalize(stmt);
  }
  sqlite3_close(db);
  return events;
}

TEST(AnalyticsFile, HoldsEveryEventOfEachHeadlessRunInOrderWithItsParameters) {
  TempDir dir;
  RunGame(dir.path());
  std::vector<Event> first = FromTrace(dir.path() / "trace.jsonl", 1);
  EXPECT_EQ(FromFile(dir.path() / "analytics.db"), first);

  // The first level is won: its end names the level that comes next.
  auto end = std::find_if(first.begin(), first.end(),
                          [](const Event& e) { return e.name == "level_end"; });
  ASSERT_NE(end, first.end());
  auto params = engine::json::Value::Parse(end->params);
  EXPECT_EQ(params->Find("result")->AsString(), "true");
  EXPECT_EQ(params->Find("level_name")->AsString(), "Level 2");

  // A second run on the same folder adds its own session after the first.
  RunGame(dir.path());
  std::vector<Event> both = first;
  for (Event& e : FromTrace(dir.path() / "trace.jsonl", 2))
    both.push_back(e);
  EXPECT_EQ(FromFile(dir.path() / "analytics.db"), both);
  EXPECT_NE(std::find_if(both.begin() + first.size(), both.end(),
                         [](const Event& e) { return e.name == "campaign_session_2"; }),
            both.end());
}

}  // namespace
