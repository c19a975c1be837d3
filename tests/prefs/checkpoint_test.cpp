// Checkpoints on the store's own thread: what they copy into the main file, and that
// writes stay durable while they run.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/log.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "prefs/killed_writer.hpp"
#include "prefs/temp_dir.hpp"

namespace {

using engine::PlayerPrefs;

// The main file copied alone, without its write-ahead log, and opened.
std::unique_ptr<PlayerPrefs> MainFileAlone(const std::filesystem::path& file,
                                           const std::filesystem::path& folder) {
  const std::filesystem::path copy = folder / "main-only.db";
  std::filesystem::remove(copy);
  std::filesystem::copy_file(file, copy);
  return PlayerPrefs::Open(copy);
}

TEST(PrefsBackgroundCheckpoint, MovesEveryWriteMadeBeforeTheLastRequestIntoTheMainFile) {
  TempDir dir;
  const std::filesystem::path file = PlayerPrefs::FileIn(dir.path());
  auto prefs = PlayerPrefs::Open(file);
  // Requests land while an earlier checkpoint may still run; the last one still counts.
  for (int batch = 0; batch < 20; ++batch) {
    for (int i = 0; i < 75; ++i)
      ASSERT_TRUE(prefs->SetInt("k" + std::to_string(batch * 75 + i), batch * 75 + i));
    prefs->CheckpointInBackground();
  }
  prefs->WaitForBackgroundCheckpoint();
  auto copied = MainFileAlone(file, dir.path());
  EXPECT_EQ(copied->GetInt("k0", -1), 0);
  EXPECT_EQ(copied->GetInt("k1499", -1), 1499);
  // Later writes are read back at once, checkpoint or not.
  ASSERT_TRUE(prefs->SetInt("k0", 7));
  EXPECT_EQ(PlayerPrefs::Open(file)->GetInt("k0", -1), 7);
}

TEST(PrefsBackgroundCheckpoint, AStoreInMemoryHasNothingToCheckpoint) {
  auto prefs = PlayerPrefs::Open(PlayerPrefs::kMemory);
  prefs->SetInt("k", 1);
  prefs->CheckpointInBackground();
  prefs->WaitForBackgroundCheckpoint();
  EXPECT_EQ(prefs->GetInt("k", 0), 1);
}

// A process killed while its checkpoints run keeps every write it saw returned, and
// its file stays whole.
TEST(PrefsBackgroundCheckpoint, AKilledWriterLosesNoReturnedWriteAndLeavesAWholeFile) {
  TempDir dir;
  const std::filesystem::path file = PlayerPrefs::FileIn(dir.path());
  constexpr int kEnough = 1'000'000;
  constexpr int kKillAfter = 2000;
  int reported = -1;
  ASSERT_NO_FATAL_FAILURE(RunKilledWriter(
      file, kEnough, kKillAfter,
      [](PlayerPrefs& prefs, int i) {
        if (!prefs.SetString("k" + std::to_string(i), std::string(200, 'a' + i % 26))) return false;
        if (i % 40 == 0) prefs.CheckpointInBackground();
        return true;
      },
      reported));

  auto prefs = PlayerPrefs::Open(file);
  EXPECT_FALSE(prefs->fellBackToMemory());
  EXPECT_FALSE(std::filesystem::exists(file.string() + ".corrupt-1")) << "moved aside as damaged";
  int missing = 0;
  for (int i = 0; i <= reported; ++i) {
    if (prefs->GetString("k" + std::to_string(i)) != std::string(200, 'a' + i % 26)) ++missing;
  }
  EXPECT_EQ(missing, 0) << "of " << reported + 1 << " returned writes";
}

}  // namespace
