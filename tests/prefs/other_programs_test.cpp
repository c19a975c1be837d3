// The store beside other programs: one holding the file, one whose database the file is,
// a disk that fills during play, and values stored with other SQLite types.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cfloat>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/prefs/player_prefs.hpp"
#include "engine/prefs/sqlite_handle.hpp"
#include "json/log_capture.hpp"
#include "prefs/temp_dir.hpp"
#include "support/file_size_limit.hpp"
#include "support/other_process_holds.hpp"

namespace {

namespace fs = std::filesystem;
using engine::PlayerPrefs;

// Runs sql on the file through a connection of the test's own; the first column of the
// last row, if any.
std::string Sql(const fs::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  std::string result;
  EXPECT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  auto keep = [](void* out, int, char** values, char**) {
    *static_cast<std::string*>(out) = values[0] ? values[0] : "";
    return 0;
  };
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), keep, &result, &error), SQLITE_OK) << error;
  sqlite3_free(error);
  sqlite3_close(db);
  return result;
}

std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

size_t Count(const std::vector<std::string>& lines, const std::string& part) {
  return std::count_if(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find(part) != l.npos; });
}

constexpr const char* kOurTable =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;";

class PrefsBesideOthers : public testing::Test {
 protected:
  fs::path file() const { return PlayerPrefs::FileIn(dir.path()); }
  TempDir dir;
};

// Another process has a write transaction open: the writes wait in memory, read back
// from there and are saved by the next attempt after it lets go, or by the close.
TEST_F(PrefsBesideOthers, WritesAnotherProcessBlocksAreKeptAndSavedOnceItLetsGo) {
  for (bool savedByClose : {false, true}) {
    SCOPED_TRACE(savedByClose ? "saved by the close" : "saved by a later attempt");
    fs::remove_all(dir.path() / "prefs.db");
    PlayerPrefs::Open(file())->SetInt("Level", 4);
    OtherProcessHolds other(file(), "BEGIN IMMEDIATE; INSERT INTO prefs VALUES('x', 1);");
    ASSERT_TRUE(other.held());
    LogCapture log;
    {
      auto prefs = PlayerPrefs::Open(file());
      ASSERT_TRUE(prefs->onDisk());
      EXPECT_FALSE(prefs->SetInt("Level", 5));
      EXPECT_FALSE(prefs->SetFloat("TotalCash", 90));
      EXPECT_EQ(prefs->GetInt("Level", 1), 5);
      EXPECT_EQ(prefs->GetFloat("TotalCash", 0), 90);
      EXPECT_TRUE(prefs->hasUnsaved());
      EXPECT_FALSE(prefs->SaveUnsaved()) << "saved while the other holds the file";
      other.Release();
      if (!savedByClose) {
        EXPECT_TRUE(prefs->SaveUnsaved());
        EXPECT_FALSE(prefs->hasUnsaved());
      }
    }
    EXPECT_EQ(Count(log.lines, "cannot store"), 1u) << "one line for the whole wait";
    auto reopened = PlayerPrefs::Open(file());
    EXPECT_EQ(reopened->GetInt("Level", 1), 5);
    EXPECT_EQ(reopened->GetFloat("TotalCash", 0), 90);
    EXPECT_EQ(reopened->GetInt("x", 0), 0) << "the other's write was never committed";
  }
}

// The disk fills during play: one log line, the values stay readable and unsaved, and
// once there is room they reach the file.
TEST_F(PrefsBesideOthers, AFullDiskKeepsWritesInMemoryWithOneLogLine) {
  auto prefs = PlayerPrefs::Open(file());
  ASSERT_TRUE(prefs->SetInt("Level", 2));
  LogCapture log;
  {
    FileSizeLimit full(fs::file_size(file()) + fs::file_size(file().string() + "-wal"));
    for (int i = 0; i < 40; ++i)
      prefs->SetString("key" + std::to_string(i), std::string(2000, 'x'));
    prefs->SetInt("Level", 3);
    EXPECT_TRUE(prefs->hasUnsaved());
    EXPECT_FALSE(prefs->SaveUnsaved());
  }
  EXPECT_EQ(Count(log.lines, "cannot store"), 1u);
  EXPECT_EQ(prefs->GetInt("Level", 1), 3);
  EXPECT_TRUE(prefs->SaveUnsaved());
  prefs.reset();
  auto reopened = PlayerPrefs::Open(file());
  EXPECT_EQ(reopened->GetInt("Level", 1), 3);
  EXPECT_EQ(reopened->GetString("key39", ""), std::string(2000, 'x'));
}

// Another program's database is left as it is, byte for byte; our own file from before
// the mark is ours and gets it.
TEST_F(PrefsBesideOthers, AnotherProgramsDatabaseIsLeftUntouched) {
  struct Case {
    const char* name;
    std::string sql;
    bool ours;
  };
  const Case cases[] = {
      {"other tables", "CREATE TABLE contacts(name TEXT); INSERT INTO contacts VALUES('ann');",
       false},
      {"our table and another", std::string(kOurTable) + "CREATE TABLE notes(body TEXT);", false},
      {"another program's mark", "PRAGMA application_id=1234;" + std::string(kOurTable), false},
      {"our table, unmarked", std::string(kOurTable) + "INSERT INTO prefs VALUES('Level', 7);",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir.path() / "prefs.db");
    Sql(file(), c.sql);
    const std::string before = ReadBytes(file());
    LogCapture log;
    {
      auto prefs = PlayerPrefs::Open(file());
      EXPECT_EQ(prefs->onDisk(), c.ours);
      EXPECT_EQ(prefs->fellBackToMemory(), !c.ours);
      prefs->SetInt("Level", 8);
    }
    if (c.ours) {
      EXPECT_EQ(Sql(file(), "PRAGMA application_id"), std::to_string(engine::sqlite::kPrefsFileId));
      EXPECT_EQ(PlayerPrefs::Open(file())->GetInt("Level", 1), 8);
    } else {
      EXPECT_EQ(Count(log.lines, "is not a settings file of this game"), 1u);
      EXPECT_TRUE(ReadBytes(file()) == before) << "the file was changed";
      EXPECT_FALSE(fs::exists(file().string() + "-wal"));
    }
  }
}

// A number another program stored as another SQLite type is read when it converts
// exactly; one that does not reads the default, with one line however often it is read.
TEST_F(PrefsBesideOthers, ANumberStoredAsAnotherTypeIsReadWhenItConvertsExactly) {
  enum Read { Int, Float, Text };
  struct Case {
    const char* stored;  // an SQL literal
    Read read;
    double expected;  // Text: 1 for the stored text, 0 for the default
    bool logged;
  };
  const Case cases[] = {
      {"'37'", Int, 37, false},          {"37.0", Int, 37, false},
      {"'37.0'", Int, 37, false},        {"37.5", Int, -1, true},
      {"'seven'", Int, -1, true},        {"X'25'", Int, -1, true},
      {"9e18", Int, -1, true},           {"120", Float, 120, false},
      {"'2.5'", Float, 2.5, false},      {"1e300", Float, FLT_MAX, true},
      {"-1e300", Float, -FLT_MAX, true}, {"'nan'", Float, -1, true},
      {"'abc'", Text, 1, false},         {"37", Text, 0, true},
  };
  Sql(file(), kOurTable);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    Sql(file(), std::string("INSERT OR REPLACE INTO prefs VALUES('k', ") + c.stored + ")");
    auto prefs = PlayerPrefs::Open(file());
    LogCapture log;
    for (int i = 0; i < 3; ++i) {
      if (c.read == Int) {
        EXPECT_EQ(prefs->GetInt("k", -1), c.expected);
      } else if (c.read == Float) {
        EXPECT_EQ(prefs->GetFloat("k", -1), static_cast<float>(c.expected));
      } else {
        EXPECT_EQ(prefs->GetString("k", "d"), c.expected ? "abc" : "d");
      }
    }
    EXPECT_EQ(log.lines.size(), c.logged ? 1u : 0u);
    for (const std::string& line : log.lines)
      EXPECT_NE(line.find("\"k\""), std::string::npos) << line;
  }
}

}  // namespace
