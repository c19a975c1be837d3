/*
 * Exercises a settings store from three sides: kept in a file and reopened, held in memory while a
 * trace listener records its writes, and reached through the free functions in engine::prefs.
 * Tests of persistence end one store's scope before opening the next, so the values must come from
 * disk. The trace listener and the shared instance are process-wide, so the tests that set them
 * put them back to null.
 */
#include "engine/prefs/player_prefs.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "engine/core/trace.hpp"
#include "json/log_capture.hpp"
#include "prefs/temp_dir.hpp"

namespace {

using engine::PlayerPrefs;
using namespace std::string_literals;

class PrefsFile : public testing::Test {
 protected:
  std::filesystem::path file() const { return PlayerPrefs::FileIn(dir.path()); }

  TempDir dir;
};

TEST_F(PrefsFile, AbsentKeysReadAsTheCallersDefault) {
  auto prefs = PlayerPrefs::Open(file());
  EXPECT_EQ(prefs->GetInt("Level", 1), 1);
  EXPECT_EQ(prefs->GetFloat("TotalCash", 2.5f), 2.5f);
  EXPECT_EQ(prefs->GetString("LevelData", "none"), "none");
  EXPECT_TRUE(prefs->Keys().empty()) << "reads must not store anything";
}

TEST_F(PrefsFile, ValuesSurviveReopeningTheFile) {
  // The s suffix keeps the full length, so the bytes after \0 belong to the string; a plain
  // literal would end at the nul and miss a store that cuts text there.
  const std::string text = "zwölf \"quoted\"\nline\0after-nul"s;
  {
    auto prefs = PlayerPrefs::Open(file());
    ASSERT_TRUE(prefs->onDisk());
    ASSERT_TRUE(prefs->SetInt("max", std::numeric_limits<int>::max()));
    ASSERT_TRUE(prefs->SetInt("min", std::numeric_limits<int>::min()));
    ASSERT_TRUE(prefs->SetFloat("tenth", 0.1f));
    // The smallest positive float reads back as 0 if a step on the way rounds or flushes it.
    ASSERT_TRUE(prefs->SetFloat("tiny", std::numeric_limits<float>::denorm_min()));
    ASSERT_TRUE(prefs->SetString("text", text));
    ASSERT_TRUE(prefs->SetString("empty", ""));
  }
  auto prefs = PlayerPrefs::Open(file());
  EXPECT_EQ(prefs->GetInt("max", 0), std::numeric_limits<int>::max());
  EXPECT_EQ(prefs->GetInt("min", 0), std::numeric_limits<int>::min());
  EXPECT_EQ(prefs->GetFloat("tenth", 0), 0.1f);
  EXPECT_EQ(prefs->GetFloat("tiny", 0), std::numeric_limits<float>::denorm_min());
  EXPECT_EQ(prefs->GetString("text", ""), text);
  EXPECT_EQ(prefs->GetString("empty", "default"), "") << "an empty string is a stored value";
  // Keys come back sorted by name, not in the order written, which began with max and min.
  EXPECT_EQ(prefs->Keys(),
            (std::vector<std::string>{"empty", "max", "min", "tenth", "text", "tiny"}));
}

TEST_F(PrefsFile, CreatesAMissingFolder) {
  std::filesystem::path nested = dir.path() / "a" / "b" / "prefs.db";
  {
    auto prefs = PlayerPrefs::Open(nested);
    ASSERT_TRUE(prefs->SetInt("Level", 4));
  }
  EXPECT_TRUE(std::filesystem::exists(nested));
  EXPECT_EQ(PlayerPrefs::Open(nested)->GetInt("Level", 1), 4);
}

TEST_F(PrefsFile, AWriteReplacesTheValueAndItsType) {
  auto prefs = PlayerPrefs::Open(file());
  prefs->SetInt("k", 3);
  prefs->SetInt("k", 5);
  EXPECT_EQ(prefs->GetInt("k", 0), 5);
  prefs->SetString("k", "five");
  // A key holds one value of one type: after "five" nothing is left of the 5, and text that is no
  // number gives the caller's default.
  EXPECT_EQ(prefs->GetInt("k", -1), -1);
  EXPECT_EQ(prefs->GetString("k", ""), "five");
  EXPECT_EQ(prefs->Keys().size(), 1u);
}

TEST(PrefsTrace, EveryWriteEmitsPrefWithATypedValue) {
  std::vector<engine::json::Value> events;
  engine::Trace::SetListener([&](const engine::json::Value& line) {
    if (line.Find("ev")->AsString() == "pref") events.push_back(line);
  });
  auto prefs = PlayerPrefs::Open(PlayerPrefs::kMemory);
  prefs->SetInt("Level", 3);
  prefs->SetFloat("TotalCash", 0.1f);
  prefs->SetString("TypePlayer1", "Rare");
  {
    LogCapture log;
    EXPECT_FALSE(prefs->SetFloat("TotalCash", std::nanf("")));
    EXPECT_EQ(log.lines.size(), 1u);
  }
  // The listener refers to the local events vector, so it must be gone before this test returns.
  engine::Trace::SetListener(nullptr);

  ASSERT_EQ(events.size(), 3u) << "a refused write is not a write";
  std::vector<std::string> fields;
  for (const engine::json::Value& e : events) {
    fields.push_back(e.Find("key")->AsString() + "=" + e.Find("value")->Dump());
  }
  // 0.1f widened to double is about 0.10000000149, so the trace has to print the short form that
  // belongs to the float.
  EXPECT_EQ(fields, (std::vector<std::string>{"Level=3", "TotalCash=0.1", "TypePlayer1=\"Rare\""}));
  EXPECT_EQ(events[0].Find("value")->kind(), engine::json::Value::Kind::Int);
  EXPECT_EQ(events[1].Find("value")->kind(), engine::json::Value::Kind::Float);
  EXPECT_EQ(prefs->GetFloat("TotalCash", 0), 0.1f) << "NaN must not replace the value";
}

class SharedPrefs : public testing::Test {
 protected:
  // Runs even when a failed assertion ends a test early, so no installed store reaches the next
  // test.
  void TearDown() override { PlayerPrefs::SetInstance(nullptr); }
};

TEST_F(SharedPrefs, WithoutAStoreReadsDefaultAndWritesAreDroppedWithOneLogLine) {
  PlayerPrefs::SetInstance(nullptr);
  LogCapture log;
  engine::prefs::SetInt("Level", 3);
  engine::prefs::SetFloat("TotalCash", 1);
  engine::prefs::SetString("LevelData", "[]");
  EXPECT_EQ(engine::prefs::GetInt("Level", 1), 1);
  EXPECT_EQ(engine::prefs::GetFloat("TotalCash", 0), 0);
  EXPECT_EQ(engine::prefs::GetString("LevelData", ""), "");
  // Three dropped writes and three reads share this single line.
  EXPECT_EQ(log.lines.size(), 1u);
}

TEST_F(SharedPrefs, ReadsAndWritesGoThroughTheInstalledStoreUntilItDies) {
  auto prefs = PlayerPrefs::Open(PlayerPrefs::kMemory);
  PlayerPrefs::SetInstance(prefs.get());
  engine::prefs::SetInt("Level", 3);
  engine::prefs::SetFloat("TotalCash", 12.5f);
  engine::prefs::SetString("TypePlayer1", "Rare");
  EXPECT_EQ(prefs->GetInt("Level", 1), 3);
  EXPECT_EQ(engine::prefs::GetFloat("TotalCash", 0), 12.5f);
  EXPECT_EQ(engine::prefs::GetString("TypePlayer1", ""), "Rare");

  // Nothing calls SetInstance(nullptr) first: the store must unregister itself when destroyed, or
  // instance() would return a dangling pointer.
  prefs.reset();
  EXPECT_EQ(PlayerPrefs::instance(), nullptr);
  EXPECT_EQ(engine::prefs::GetInt("Level", 1), 1);
}

}  // namespace
