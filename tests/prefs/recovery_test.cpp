// The store under bad conditions: damaged files, a killed writer, a long run without
// checkpoints.
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <random>

#include "engine/prefs/player_prefs.hpp"
#include "json/log_capture.hpp"
#include "prefs/killed_writer.hpp"
#include "prefs/temp_dir.hpp"
#include "support/file_size_limit.hpp"

namespace {

using engine::PlayerPrefs;

// A file that cannot be opened gives an empty string, not an error.
std::string ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Overwrites bytes in place and keeps the rest of the file. Opening with in and out together does
// not truncate but fails when the file is missing, so the second open, with out alone, creates it.
// Bytes past the end of the written range stay: 64 bytes at offset 12288 change only 12288 to
// 12351.
void WriteBytes(const std::filesystem::path& file, const std::string& bytes, size_t offset = 0) {
  std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
  if (!out) out.open(file, std::ios::binary | std::ios::out);
  out.seekp(static_cast<std::streamoff>(offset));
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The fixed seed gives the same bytes on every run, so a failure can be repeated.
std::string Garbage(size_t size) {
  std::mt19937 random(7);
  std::string bytes(size, '\0');
  for (char& c : bytes)
    c = static_cast<char>(random());
  return bytes;
}

// A store file of nine 4 KiB pages, checkpointed into the main file on close.
void WriteHealthyStore(const std::filesystem::path& file) {
  auto prefs = PlayerPrefs::Open(file);
  for (int i = 0; i < 200; ++i)
    prefs->SetString("key" + std::to_string(i), std::string(100, 'x'));
}

struct Damage {
  const char* name;
  std::function<void(const std::filesystem::path&)> apply;
};

class PrefsDamagedFile : public testing::TestWithParam<Damage> {
 protected:
  std::filesystem::path file() const { return PlayerPrefs::FileIn(dir.path()); }
  TempDir dir;
};

TEST_P(PrefsDamagedFile, IsMovedAsideAndAFreshStoreIsUsed) {
  GetParam().apply(file());
  // Read before Open, which moves the file away from this path.
  std::string damaged = ReadBytes(file());
  LogCapture log;
  auto prefs = PlayerPrefs::Open(file());

  ASSERT_TRUE(prefs->onDisk());
  EXPECT_EQ(prefs->path(), file());
  EXPECT_TRUE(prefs->Keys().empty());
  EXPECT_TRUE(prefs->SetInt("Level", 2));
  std::filesystem::path aside = file().string() + ".corrupt-1";
  // Compared inside EXPECT_TRUE so that a failure does not print kilobytes of binary data.
  EXPECT_TRUE(ReadBytes(aside) == damaged) << "the damaged file is kept as it was";
  bool logged = false;
  for (const std::string& line : log.lines)
    logged |= line.find(aside.string()) != line.npos;
  EXPECT_TRUE(logged);

  // Closing and reopening shows that the replacement store is a lasting file too, not just a
  // usable object.
  prefs.reset();
  EXPECT_EQ(PlayerPrefs::Open(file())->GetInt("Level", 1), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PrefsDamagedFile,
    testing::Values(Damage{"Garbage", [](const auto& file) { WriteBytes(file, Garbage(4096)); }},
                    Damage{"ShortGarbage",
                           [](const auto& file) { WriteBytes(file, "not a database"); }},
                    Damage{"DamagedPage",
                           [](const auto& file) {
                             WriteHealthyStore(file);
                             // Offset 12288 is the start of the fourth 4 KiB page, where SQLite
                             // keeps that page's b-tree header. The file header and the schema on
                             // the first page stay intact, so the damage shows only when that page
                             // is read.
                             WriteBytes(file, Garbage(64), 3 * 4096);
                           }},
                    Damage{"DamagedSchema",
                           [](const auto& file) {
                             WriteHealthyStore(file);
                             // SQLite's file header takes the first 100 bytes. Starting right
                             // after it leaves a file that still looks like a database but whose
                             // schema page cannot be parsed.
                             WriteBytes(file, Garbage(400), 100);
                           }},
                    // Passes SQLite's quick check; lookups by key would miss its rows.
                    Damage{"RowsOutOfKeyOrder",
                           [](const auto& file) {
                             // Works on a copy, so moving the damaged file aside never touches the
                             // prepared database.
                             WriteBytes(file, ReadBytes(std::filesystem::path(TILEFALL_PREFS_DATA) /
                                                        "rows_out_of_key_order.db"));
                           }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PrefsDamagedFileAgain, TakesTheNextFreeSuffix) {
  TempDir dir;
  std::filesystem::path file = PlayerPrefs::FileIn(dir.path());
  LogCapture log;
  for (int round = 1; round <= 2; ++round) {
    // In the second round the file is the fresh store left by the first, closed when prefs went
    // out of scope. The garbage covers its first 4096 bytes, header included, which is enough to
    // damage it again while .corrupt-1 is already taken.
    WriteBytes(file, Garbage(4096));
    auto prefs = PlayerPrefs::Open(file);
    EXPECT_TRUE(prefs->onDisk());
  }
  EXPECT_TRUE(std::filesystem::exists(file.string() + ".corrupt-1"));
  EXPECT_TRUE(std::filesystem::exists(file.string() + ".corrupt-2"));
}

// Root may read and write any file; while this lives the process lacks that power, as
// an ordinary user does. Without root it changes nothing.
class WithoutFileOverride {
 public:
  WithoutFileOverride() {
    if (geteuid() != 0) return;
    syscall(SYS_capget, &header_, saved_);
    // Version 3 of the capability interface splits the sets over two 32-bit structs, and both file
    // capabilities lie in the first. Only the effective set is lowered; the permitted set keeps
    // them, which lets the destructor raise them again.
    __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
    lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
    syscall(SYS_capset, &header_, lowered);
  }
  ~WithoutFileOverride() {
    if (geteuid() == 0) syscall(SYS_capset, &header_, saved_);
  }
  // A copy destroyed early would give the power back while the original still lives.
  WithoutFileOverride(const WithoutFileOverride&) = delete;
  WithoutFileOverride& operator=(const WithoutFileOverride&) = delete;

 private:
  __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct saved_[2]{};
};

// The result is a shared_ptr<void> so that guards of unrelated types fit one signature; the
// pointer remembers the real type and runs its destructor.
struct Trouble {
  const char* name;
  // Makes the healthy file at the path unusable for as long as the result lives.
  std::function<std::shared_ptr<void>(const std::filesystem::path&)> apply;
};

class PrefsFileInTrouble : public testing::TestWithParam<Trouble> {
 protected:
  std::filesystem::path file() const { return PlayerPrefs::FileIn(dir.path()); }
  TempDir dir;
};

// Trouble that is not damage (no permission, no room) leaves the file as it is: the
// run plays on with settings in memory, says so once, and the next run finds them all.
TEST_P(PrefsFileInTrouble, KeepsTheFileAndPlaysOnInMemory) {
  WriteHealthyStore(file());
  const std::string healthy = ReadBytes(file());
  {
    // Declared first and so destroyed last: the store also closes while the trouble lasts.
    std::shared_ptr<void> trouble = GetParam().apply(file());
    LogCapture log;
    auto prefs = PlayerPrefs::Open(file());
    EXPECT_FALSE(prefs->onDisk());
    EXPECT_TRUE(prefs->SetInt("Level", 3));
    EXPECT_EQ(prefs->GetInt("Level", 1), 3);
    int said = 0;
    for (const std::string& line : log.lines)
      said += line.find("kept in memory") != line.npos;
    EXPECT_EQ(said, 1);
  }
  // The guard restores capabilities, not mode bits, so the file must be made readable and writable
  // again before it is compared and reopened.
  std::filesystem::permissions(
      file(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  EXPECT_FALSE(std::filesystem::exists(file().string() + ".corrupt-1"));
  EXPECT_TRUE(ReadBytes(file()) == healthy) << "the settings file was changed";
  auto prefs = PlayerPrefs::Open(file());
  EXPECT_TRUE(prefs->onDisk());
  // The 200 keys of the healthy store and no more: the Level set in memory did not reach the file.
  EXPECT_EQ(prefs->Keys().size(), 200u);
}

INSTANTIATE_TEST_SUITE_P(Cases, PrefsFileInTrouble,
                         testing::Values(Trouble{"Unreadable",
                                                 [](const auto& file) -> std::shared_ptr<void> {
                                                   std::filesystem::permissions(
                                                       file, std::filesystem::perms::none);
                                                   return std::make_shared<WithoutFileOverride>();
                                                 }},
                                         Trouble{"ReadOnly",
                                                 [](const auto& file) -> std::shared_ptr<void> {
                                                   std::filesystem::permissions(
                                                       file, std::filesystem::perms::owner_read);
                                                   return std::make_shared<WithoutFileOverride>();
                                                 }},
                                         Trouble{"DiskFull",
                                                 [](const auto&) -> std::shared_ptr<void> {
                                                   // 1024 is less than a single 4096-byte page.
                                                   return std::make_shared<FileSizeLimit>(1024);
                                                 }}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PrefsEmptyFile, IsUsedAsAFreshStoreWithALogLine) {
  TempDir dir;
  std::filesystem::path file = PlayerPrefs::FileIn(dir.path());
  std::ofstream(file).close();
  LogCapture log;
  auto prefs = PlayerPrefs::Open(file);
  ASSERT_TRUE(prefs->onDisk());
  EXPECT_TRUE(prefs->SetInt("Level", 2));
  // Asserted, not expected, because the next check reads lines[0].
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find("is empty"), std::string::npos) << log.lines[0];
  prefs.reset();
  EXPECT_EQ(PlayerPrefs::Open(file)->GetInt("Level", 1), 2);
}

// The child writes settings of all three types and reports each returned write over
// a pipe; the parent kills it mid-stream and then finds every reported write stored.
TEST(PrefsDurability, EveryReturnedWriteSurvivesAKilledProcess) {
  TempDir dir;
  const std::filesystem::path file = PlayerPrefs::FileIn(dir.path());
  // Far above kKillAfter, so that the child is still writing when the kill arrives;
  // RunKilledWriter fails if the child ends by itself.
  constexpr int kEnough = 10'000'000;
  constexpr int kKillAfter = 3000;
  int reported = -1;
  ASSERT_NO_FATAL_FAILURE(RunKilledWriter(
      file, kEnough, kKillAfter,
      [](PlayerPrefs& prefs, int i) {
        std::string key = "k" + std::to_string(i);
        // The index alone fixes type and value, so the parent can rebuild what to expect: 3 is
        // stored as the int 3, 4 as the float 4.5 and 5 as the string "v5".
        return i % 3 == 0   ? prefs.SetInt(key, i)
               : i % 3 == 1 ? prefs.SetFloat(key, i + 0.5f)
                            : prefs.SetString(key, "v" + std::to_string(i));
      },
      reported));
  // Indexes start at 0, so 3000 reports end at 2999 or later; the child may report a few more
  // before it dies.
  ASSERT_GE(reported, kKillAfter - 1);

  auto prefs = PlayerPrefs::Open(file);
  int missing = 0;
  for (int i = 0; i <= reported; ++i) {
    std::string key = "k" + std::to_string(i);
    // The defaults -1 and "" never equal an expected value, so an absent key counts as missing.
    bool found = i % 3 == 0   ? prefs->GetInt(key, -1) == i
                 : i % 3 == 1 ? prefs->GetFloat(key, -1) == i + 0.5f
                              : prefs->GetString(key, "") == "v" + std::to_string(i);
    if (!found) ++missing;
  }
  EXPECT_EQ(missing, 0) << "of " << reported + 1 << " reported writes";
}

// Writes stay in the write-ahead log until Checkpoint, however many there are: a
// copy of the main file alone lacks them before and holds them after.
TEST(PrefsCheckpoint, OnlyAnExplicitCheckpointMovesWritesIntoTheMainFile) {
  TempDir dir;
  const std::filesystem::path file = PlayerPrefs::FileIn(dir.path());
  const std::filesystem::path copy = dir.path() / "copy.db";
  auto prefs = PlayerPrefs::Open(file);
  for (int i = 0; i < 1500; ++i)
    ASSERT_TRUE(prefs->SetInt("k" + std::to_string(i), i));
  // The bound is 4,096,000 bytes, or 1000 pages, the log length at which SQLite checkpoints by
  // default.
  EXPECT_GT(std::filesystem::file_size(file.string() + "-wal"), 1000u * 4096u)
      << "more than a default automatic checkpoint's worth of log";

  // Copied while prefs is still open, since closing it would checkpoint and hide the difference.
  // The log stays behind under the original name, so the copy opens without it.
  std::filesystem::copy_file(file, copy);
  EXPECT_EQ(PlayerPrefs::Open(copy)->GetInt("k0", -1), -1);
  // copy_file refuses an existing target, so the first copy has to go before the second is made.
  std::filesystem::remove(copy);

  ASSERT_TRUE(prefs->Checkpoint());
  std::filesystem::copy_file(file, copy);
  auto copied = PlayerPrefs::Open(copy);
  EXPECT_EQ(copied->GetInt("k0", -1), 0);
  EXPECT_EQ(copied->GetInt("k1499", -1), 1499);
}

}  // namespace
