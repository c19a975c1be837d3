/*
 * Writes settings through the real store, reads the file back with check::ReadPrefsFile and tests
 * what check::CheckDurability makes of it. One fixed run of writes serves as the reference; its
 * prefixes stand for what a killed run reported and for what reached the file, so a durability
 * case is mainly two lengths. The last test overwrites bytes in the file to see the integrity
 * check fail.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/prefs/player_prefs.hpp"
#include "tools/prefs_file.hpp"

namespace {

namespace fs = std::filesystem;
using check::Write;
using engine::json::Value;

// A settings file written by the game's own store.
class PrefsFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("tilefall_check_" + std::to_string(getpid()));
    fs::remove_all(dir);
    file = engine::PlayerPrefs::FileIn(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // Applies the writes in order, so a repeated key keeps its last value, and returns what the file
  // then holds. Values other than int, float and string are passed over.
  check::Stored Written(const std::vector<Write>& writes) {
    {
      // The inner scope closes the store before the file is read.
      auto prefs = engine::PlayerPrefs::Open(file);
      for (const Write& w : writes) {
        if (w.value.kind() == Value::Kind::Int) prefs->SetInt(w.key, w.value.AsInt());
        if (w.value.kind() == Value::Kind::Float) prefs->SetFloat(w.key, w.value.AsFloat());
        if (w.value.IsString()) prefs->SetString(w.key, w.value.AsString());
      }
    }
    std::string error;
    auto read = check::ReadPrefsFile(file, error);
    EXPECT_TRUE(read) << error;
    EXPECT_EQ(read ? read->integrity : "", "ok");
    return read ? read->values : check::Stored{};
  }

  fs::path dir, file;
};

// Level is written three times, so its value shows how far a file got: 5, 6 or 7.
const std::vector<Write> kRun = {{"Level", 5}, {"SettingMusic", 1},     {"Volume", 0.3f},
                                 {"Level", 6}, {"TypePlayer1", "Rare"}, {"Level", 7}};

// n must not exceed the six writes of kRun.
std::vector<Write> First(size_t n) {
  return {kRun.begin(), kRun.begin() + n};
}

struct DurabilityCase {
  const char* name;
  size_t reported;  // writes the killed run's trace shows
  size_t inFile;    // writes that reached the file
  bool withReference;
  int lost;
};

void PrintTo(const DurabilityCase& c, std::ostream* os) {
  *os << c.name;
}

class Durability : public PrefsFile, public ::testing::WithParamInterface<DurabilityCase> {};

TEST_P(Durability, EveryReportedWriteIsFoundInTheFile) {
  const DurabilityCase& c = GetParam();
  check::Stored stored = Written(First(c.inFile));
  check::Durability d =
      check::CheckDurability(First(c.reported), stored, c.withReference ? &kRun : nullptr);
  EXPECT_EQ(d.lost, c.lost);
  // This can also fail with findings empty, so front() is guarded in the message.
  EXPECT_EQ(d.findings.empty(), c.lost == 0) << (d.findings.empty() ? "" : d.findings.front());
}

// Losses are counted by key, not by write. In FirstWritesLost the file stops after Level 5 and
// SettingMusic; four reported writes are absent, yet lost is 3: Level, Volume and TypePlayer1.
INSTANTIATE_TEST_SUITE_P(
    Kills, Durability,
    ::testing::Values(DurabilityCase{"AllReportedAllKept", 4, 4, false, 0},
                      DurabilityCase{"LastWriteLost", 4, 3, false, 1},
                      DurabilityCase{"LastWriteLostWithReference", 4, 3, true, 1},
                      DurabilityCase{"FirstWritesLost", 6, 2, true, 3},
                      DurabilityCase{"LaterUnreportedWritesKept", 4, 6, true, 0},
                      DurabilityCase{"NothingReported", 0, 0, true, 0}));

// Without the reference a newer value of a reported key cannot be told from damage.
TEST_F(PrefsFile, ANewerValueNeedsTheReferenceToBeExplained) {
  // The file holds Level 6 while the report stops at 5; the fourth write of kRun explains the 6.
  check::Stored stored = Written(First(4));
  EXPECT_EQ(check::CheckDurability(First(1), stored, nullptr).lost, 1);
  EXPECT_EQ(check::CheckDurability(First(1), stored, &kRun).lost, 0);
}

// Commits land in order: a file with a later write but without an earlier one is no
// state the run passed through, even when each key on its own looks fine.
TEST_F(PrefsFile, AFileOutOfWriteOrderIsReported) {
  std::vector<Write> skipped = First(6);
  skipped.erase(skipped.begin() + 4);  // TypePlayer1 never written
  check::Stored stored = Written(skipped);
  // Level 7 is the sixth write and TypePlayer1 the fifth, so no prefix of kRun gives this file.
  // Both reported keys are intact, hence nothing is lost.
  check::Durability d = check::CheckDurability(First(2), stored, &kRun);
  EXPECT_EQ(d.lost, 0);
  ASSERT_FALSE(d.findings.empty());
  EXPECT_NE(d.findings.front().find("no state"), std::string::npos);
}

TEST_F(PrefsFile, ReportedWritesThatPartFromTheReferenceAreNamed) {
  check::Stored stored = Written(First(3));
  std::vector<Write> other = kRun;
  // The reference now has 0 where the report has 1; the departure counts writes from 1.
  other[1].value = 0;
  check::Durability d = check::CheckDurability(First(3), stored, &other);
  EXPECT_FALSE(d.followsReference);
  EXPECT_NE(d.departure.find("write 2 (SettingMusic)"), std::string::npos) << d.departure;
  EXPECT_EQ(d.lost, 0) << "each key still checked on its own";
}

TEST_F(PrefsFile, ADamagedFileFailsTheIntegrityCheck) {
  std::vector<Write> many;
  for (int i = 0; i < 400; ++i)
    many.push_back({"Key" + std::to_string(i), std::string(40, 'x')});
  Written(many);
  {
    // The checkpoint moves logged pages into the main file, the one damaged below.
    auto prefs = engine::PlayerPrefs::Open(file);
    prefs->Checkpoint();
  }
  ASSERT_GT(fs::file_size(file), 8192u);
  {
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(4096);  // the second page, header first: the table's root
    std::string junk(600, '\x5a');
    f.write(junk.data(), junk.size());
  }
  // A good copy of the page left in the write-ahead log could hide the damage.
  fs::remove(fs::path(file.string() + "-wal"));
  fs::remove(fs::path(file.string() + "-shm"));
  std::string error;
  auto read = check::ReadPrefsFile(file, error);
  ASSERT_TRUE(read) << error;
  EXPECT_NE(read->integrity, "ok");
}

}  // namespace
