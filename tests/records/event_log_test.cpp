// The event log on real SQLite files: what a close, a flush, the writer's own interval
// and a killed process leave in the file, and files that cannot be used.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/main_loop_work.hpp"
#include "engine/core/trace.hpp"
#include "engine/records/event_log.hpp"
#include "prefs/temp_dir.hpp"
#include "support/file_size_limit.hpp"
#include "support/other_process_holds.hpp"

namespace {

using engine::records::Event;
using engine::records::EventLog;

// Equality compares all four fields, and params is the stored JSON text, so a changed key order or
// number format makes two rows differ.
struct Row {
  int64_t session;
  int64_t wall;
  std::string name;
  std::string params;
  bool operator==(const Row&) const = default;
};

// Reads through a connection of its own, so it sees only what the log has committed. A file that
// cannot be opened or has no events table gives an empty vector, which the callers' size checks
// then catch.
std::vector<Row> ReadRows(const std::filesystem::path& file) {
  std::vector<Row> rows;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    // SQLite usually hands back a handle even when the open fails, and it still has to be closed.
    sqlite3_close(db);
    return rows;
  }
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(db, "SELECT session, wall, name, params FROM events ORDER BY id", -1, &stmt,
                     nullptr);
  // A failed prepare leaves stmt null: the loop is skipped, and finalizing null does nothing.
  while (stmt && sqlite3_step(stmt) == SQLITE_ROW) {
    // The text pointers are valid only until the next step, so the strings must copy them here.
    rows.push_back({sqlite3_column_int64(stmt, 0), sqlite3_column_int64(stmt, 1),
                    reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2)),
                    reinterpret_cast<const char*>(sqlite3_column_text(stmt, 3))});
  }
  // The statement goes before the connection, because sqlite3_close refuses to close while one is
  // still open.
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return rows;
}

std::string IntegrityCheck(const std::filesystem::path& file) {
  sqlite3* db = nullptr;
  std::string result = "cannot open";
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr);
    if (stmt && sqlite3_step(stmt) == SQLITE_ROW) {
      result = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    }
    sqlite3_finalize(stmt);
  }
  sqlite3_close(db);
  return result;
}

// Makes an event that can be recognised by its number: 3 gives wall time 1003, name "event_3" and
// parameters index "3" (a string) and value 1.5 (a number).
Event Numbered(int i) {
  return {
      1000 + i, "event_" + std::to_string(i), {{"index", std::to_string(i)}, {"value", i * 0.5}}};
}

// Gives each test its own folder and gathers the log lines written meanwhile, so a test can check
// how often the event log complained as well as what it stored.
class EventLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::log::SetStderr(false);
    engine::Trace::SetListener([this](const engine::json::Value& e) {
      // Other trace events pass through the same listener; only those of kind "log" carry a line
      // to keep.
      if (e.Find("ev")->AsString() == "log") logLines.push_back(e.Find("line")->AsString());
    });
  }
  // The listener captures this fixture, so it must be gone before logLines is destroyed.
  void TearDown() override {
    engine::Trace::SetListener(nullptr);
    engine::log::SetStderr(true);
  }
  std::filesystem::path File() const { return folder.path() / "events.db"; }

  TempDir folder;
  std::vector<std::string> logLines;
};

// The inner scope closes the log, so the rows are read after the close has written them. No flush
// is called, and an event without parameters is stored as an empty object.
TEST_F(EventLogTest, RowsKeepTheOrderTheWallTimeAndTheParametersInTheirOrder) {
  {
    auto log = EventLog::Open(File());
    ASSERT_TRUE(log->onDisk());
    log->Append(
        {7, "level_start", {{"day", std::string("0")}, {"level_name", std::string("Level 3")}}});
    log->Append({9, "paid_ad_impressions", {{"value", 0.25}, {"currency", std::string("USD")}}});
    log->Append({9, "rate_notNow", {}});
  }
  std::vector<Row> expected = {
      {1, 7, "level_start", R"({"day":"0","level_name":"Level 3"})"},
      {1, 9, "paid_ad_impressions", R"({"value":0.25,"currency":"USD"})"},
      {1, 9, "rate_notNow", "{}"},
  };
  EXPECT_EQ(ReadRows(File()), expected);
  EXPECT_TRUE(logLines.empty());
}

// Each round destroys its log before the next open, so the sessions run 1, 2, 3 in one file.
TEST_F(EventLogTest, EachOpenIsTheNextSessionAndAppendsAfterTheLast) {
  for (int run = 0; run < 3; ++run) {
    auto log = EventLog::Open(File());
    EXPECT_EQ(log->session(), run + 1);
    log->Append(Numbered(run));
  }
  std::vector<Row> rows = ReadRows(File());
  ASSERT_EQ(rows.size(), 3u);
  for (int run = 0; run < 3; ++run) {
    EXPECT_EQ(rows[run].session, run + 1);
    EXPECT_EQ(rows[run].name, "event_" + std::to_string(run));
  }
}

TEST_F(EventLogTest, FlushCommitsEverythingAppendedFromManyRounds) {
  // The short interval and the pauses at i = 0, 300, ..., 1800 let the writer commit while events
  // still arrive, so the final flush has to complete work already partly done.
  auto log = EventLog::Open(File(), {.flushInterval = std::chrono::milliseconds(5)});
  for (int i = 0; i < 2000; ++i) {
    log->Append(Numbered(i));
    if (i % 300 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  log->Flush();
  // The log is still open here, so these rows are owed to the flush and not to a close.
  std::vector<Row> rows = ReadRows(File());
  ASSERT_EQ(rows.size(), 2000u);
  for (int i = 0; i < 2000; ++i)
    ASSERT_EQ(rows[i].name, "event_" + std::to_string(i));
}

TEST_F(EventLogTest, TheWriterCommitsWithinItsIntervalWithoutBeingAsked) {
  auto log = EventLog::Open(File(), {.flushInterval = std::chrono::milliseconds(50)});
  for (int i = 0; i < 10; ++i)
    log->Append(Numbered(i));
  // Five seconds is a hundred times the interval, which leaves room for a slow machine; the loop
  // ends as soon as all ten rows are visible.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (ReadRows(File()).size() < 10 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    engine::MainLoopWork::Shared().Pump();  // the frames' share, where there are no threads
  }
  EXPECT_EQ(ReadRows(File()).size(), 10u);
}

// A child appends, flushes every batch and reports each flushed count through a pipe;
// it is killed mid-stream. The file must hold at least every reported event, in order
// and whole, and pass SQLite's integrity check.
TEST_F(EventLogTest, AKilledWriterLosesAtMostTheLastBatchAndTheFileStaysIntact) {
  constexpr int kBatch = 50;
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  // The log is opened only in the child, since an SQLite connection must not be carried across a
  // fork.
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(pipeFds[0]);
    auto log = EventLog::Open(File(), {.flushInterval = std::chrono::milliseconds(20)});
    for (int i = 0;; ++i) {
      log->Append(Numbered(i));
      if ((i + 1) % kBatch == 0) {
        log->Flush();
        int flushed = i + 1;
        // _exit skips destructors, so the child cannot remove the folder the parent is still
        // using.
        if (write(pipeFds[1], &flushed, sizeof flushed) != sizeof flushed) _exit(2);
      }
    }
  }
  // With the parent's copy of the write end closed, a child that dies early makes read return 0
  // instead of blocking forever.
  close(pipeFds[1]);
  int flushed = 0;
  // Each report counts all events so far, so after eight batches of 50 flushed is 400.
  for (int reports = 0; reports < 8; ++reports) {
    ASSERT_EQ(read(pipeFds[0], &flushed, sizeof flushed), static_cast<ssize_t>(sizeof flushed));
  }
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  close(pipeFds[0]);
  // Proves that the kill ended the child, not its own exit after a failed write.
  ASSERT_TRUE(WIFSIGNALED(status));

  EXPECT_EQ(IntegrityCheck(File()), "ok");
  std::vector<Row> rows = ReadRows(File());
  // The child may have committed more between its last report read here and the kill, hence at
  // least and not equal.
  EXPECT_GE(rows.size(), static_cast<size_t>(flushed));
  // Whatever the kill left is a whole prefix: no gap, no torn row.
  for (size_t i = 0; i < rows.size(); ++i) {
    // Row 3 must be session 1, wall 1003, "event_3" and {"index":"3","value":1.5}. Dump formats
    // the number, so the test does not depend on its own idea of how a double is printed.
    Row expected{1, 1000 + static_cast<int64_t>(i), "event_" + std::to_string(i),
                 R"({"index":")" + std::to_string(i) + R"(","value":)" +
                     engine::json::Value(static_cast<double>(i) * 0.5).Dump() + "}"};
    ASSERT_EQ(rows[i], expected) << "row " << i;
  }
}

TEST_F(EventLogTest, ADamagedFileIsMovedAsideWithOneLogLineAndAFreshOneRecords) {
  {
    // The scope closes the stream, so the junk has reached the file before the log opens it.
    std::ofstream junk(File(), std::ios::binary);
    junk << std::string(8192, '\x5a');
  }
  {
    auto log = EventLog::Open(File());
    EXPECT_TRUE(log->onDisk());
    log->Append(Numbered(0));
  }
  ASSERT_EQ(logLines.size(), 1u);
  EXPECT_NE(logLines[0].find("moved to"), std::string::npos) << logLines[0];
  EXPECT_TRUE(std::filesystem::exists(folder.path() / "events.db.corrupt-1"));
  // One row shows that the original path now holds a new database with the event appended after
  // the move.
  EXPECT_EQ(ReadRows(File()).size(), 1u);
}

TEST_F(EventLogTest, AnUnusablePlaceGivesOneLogLineAndTheLogStillTakesEvents) {
  // A regular file stands where a folder is needed, so no database can be created beneath it.
  std::filesystem::path blocker = folder.path() / "not-a-folder";
  std::ofstream(blocker) << "a file where the folder should be";
  auto log = EventLog::Open(blocker / "events.db");
  EXPECT_FALSE(log->onDisk());
  for (int i = 0; i < 100; ++i)
    log->Append(Numbered(i));
  log->Flush();
  // Closing comes before the count, so a second complaint from the appends, the flush or the close
  // would be seen.
  log.reset();
  EXPECT_EQ(logLines.size(), 1u);
}

size_t CountLines(const std::vector<std::string>& lines, const std::string& part) {
  return std::count_if(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find(part) != l.npos; });
}

// Another process holds the file, from before the open or from within the run: the file
// is not moved aside, the events wait in the queue and reach it once it is free.
TEST_F(EventLogTest, AFileAnotherProcessHoldsIsWaitedForNotMovedAside) {
  struct Case {
    const char* name;
    const char* sql;
  };
  // The first statement shuts out other readers too; the second takes only the write lock, so
  // others may still read but not commit.
  const Case cases[] = {
      {"an exclusive lock", "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;"},
      {"a write transaction", "BEGIN IMMEDIATE;"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(File());
    // The temporary log closes at the end of the statement, which leaves event 0 in session 1 and
    // the file free for the other process to lock.
    EventLog::Open(File())->Append(Numbered(0));
    logLines.clear();
    OtherProcessHolds other(File(), c.sql);
    ASSERT_TRUE(other.held());
    {
      auto log = EventLog::Open(File(), {.flushInterval = std::chrono::milliseconds(20)});
      for (int i = 1; i <= 5; ++i)
        log->Append(Numbered(i));
      // This flush must return although the file is held; the events have to survive it in the
      // queue.
      log->Flush();
      EXPECT_FALSE(std::filesystem::exists(File().string() + ".corrupt-1"));
      other.Release();
      log->Flush();
      EXPECT_TRUE(log->onDisk());
      EXPECT_EQ(log->session(), 2);
    }
    std::vector<Row> rows = ReadRows(File());
    // Event 0 from the first session and 1 to 5 from the second, each once and in order.
    ASSERT_EQ(rows.size(), 6u);
    for (int i = 0; i < 6; ++i)
      EXPECT_EQ(rows[i].name, "event_" + std::to_string(i));
    EXPECT_FALSE(std::filesystem::exists(File().string() + ".corrupt-1"));
    EXPECT_EQ(CountLines(logLines, "moved"), 0u);
    EXPECT_EQ(logLines.size(), 2u) << "one line when it fails, one when it works again";
  }
}

// The disk fills during the run: the batch stays queued, and is written once there is
// room.
TEST_F(EventLogTest, ABatchAFullDiskRefusesStaysQueued) {
  auto log = EventLog::Open(File(), {.flushInterval = std::chrono::milliseconds(20)});
  log->Append(Numbered(0));
  log->Flush();
  {
    // The bound is measured after event 0 is committed, from the database and its write-ahead log
    // together, so it follows the sizes SQLite really produced.
    FileSizeLimit full(std::filesystem::file_size(File()) +
                       std::filesystem::file_size(File().string() + "-wal"));
    for (int i = 1; i <= 200; ++i)
      log->Append(Numbered(i));
    log->Flush();
  }
  // The limit ended with the scope above, so the next flush can write what this one line reported
  // as refused.
  EXPECT_EQ(CountLines(logLines, "cannot write"), 1u);
  log->Flush();
  log.reset();
  // Event 0 plus the 200 refused ones: none lost, none written twice.
  EXPECT_EQ(ReadRows(File()).size(), 201u);
  EXPECT_FALSE(std::filesystem::exists(File().string() + ".corrupt-1"));
}

// While the file takes nothing the queue holds at most kMaxQueued events: the oldest go,
// with one line, and the newest reach the file.
TEST_F(EventLogTest, AQueueTheFileDoesNotTakeDropsItsOldestBeyondItsBound) {
  // Creates the database and closes it at once, so the other process has a file to lock.
  EventLog::Open(File());
  OtherProcessHolds other(File(), "BEGIN IMMEDIATE;");
  ASSERT_TRUE(other.held());
  const int total = static_cast<int>(EventLog::kMaxQueued) + 100;
  {
    auto log = EventLog::Open(File(), {.flushInterval = std::chrono::milliseconds(20)});
    for (int i = 0; i < total; ++i)
      log->Append(Numbered(i));
    log->Flush();
    other.Release();
    log->Flush();
  }
  EXPECT_EQ(CountLines(logLines, "the oldest are dropped"), 1u);
  std::vector<Row> rows = ReadRows(File());
  // The exact count is left open: at least a full queue must arrive, and at least one of the 100
  // surplus events must be missing.
  ASSERT_GE(rows.size(), EventLog::kMaxQueued);
  EXPECT_LT(rows.size(), static_cast<size_t>(total));
  EXPECT_EQ(rows.back().name, "event_" + std::to_string(total - 1));
}

// Another program's database is left as it is; the log records nothing into it.
TEST_F(EventLogTest, AnotherProgramsDatabaseIsLeftUntouched) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(File().c_str(), &db), SQLITE_OK);
  sqlite3_exec(db, "CREATE TABLE visits(page TEXT); INSERT INTO visits VALUES('home');", nullptr,
               nullptr, nullptr);
  // Closed before the bytes are read, so the copy to compare with is complete.
  sqlite3_close(db);
  std::ifstream in(File(), std::ios::binary);
  const std::string before(std::istreambuf_iterator<char>(in), {});
  {
    auto log = EventLog::Open(File());
    EXPECT_FALSE(log->onDisk());
    log->Append(Numbered(0));
  }
  std::ifstream again(File(), std::ios::binary);
  // A plain comparison keeps a failure from printing both binary files.
  EXPECT_TRUE(std::string(std::istreambuf_iterator<char>(again), {}) == before);
  EXPECT_EQ(CountLines(logLines, "another program's file"), 1u);
  EXPECT_FALSE(std::filesystem::exists(File().string() + ".corrupt-1"));
}

}  // namespace
