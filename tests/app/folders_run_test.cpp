// Whole runs with the game's own folders: the XDG data, state and cache folders, and the data
// an earlier version left one level deeper.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <string>

#include "app/game_run.hpp"
#include "engine/core/app_identity.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "support/dead_process.hpp"

namespace {

using app_test::GameRun;
namespace fs = std::filesystem;

// Runs the game with its folders chosen by environment variables alone, each pointing below the
// test's own directory, so nothing touches the user's real folders and every file can be looked up
// afterwards.
class FoldersRun : public app_test::RunFixture {
 protected:
  // A headless second with no --data-dir and the XDG folders under dir.
  GameRun Run() {
    app_test::RunSetup setup = app_test::Setup(
        {"--headless", "--seconds", "1"},
        {"HOME=" + (dir / "home").string(), "XDG_DATA_HOME=" + (dir / "share").string(),
         "XDG_STATE_HOME=" + (dir / "state").string(),
         "XDG_CACHE_HOME=" + (dir / "cache").string()});
    // Set explicitly because RunGame would otherwise pass a data folder of its own, and the XDG
    // variables would go untested.
    setup.dataDir = "";
    return app_test::RunGame(setup, dir / "run");
  }
  size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    // Moves on by one character after a hit, so overlapping matches count as well.
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
      ++n;
    return n;
  }
};

TEST_F(FoldersRun, SettingsGoToTheDataFolderAndTheLogToTheStateFolderAfterTheOlderDataMovesUp) {
  const fs::path data = dir / "share" / "tilefall";
  const fs::path log = dir / "state" / "tilefall" / "tilefall.log";
  // Plants a setting in the older, deeper folder. The temporary prefs object is gone by the end of
  // this statement, before the game starts.
  engine::PlayerPrefs::Open(engine::PlayerPrefs::FileIn(data / "tilefall"))->SetInt("Level", 4);
  // The first start has data to move; the second must find it in place and leave it alone.
  for (int start = 1; start <= 2; ++start) {
    SCOPED_TRACE(start);
    GameRun run = Run();
    ASSERT_EQ(run.signal, 0);
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    // The fallback 1 differs from the stored 4, so a lost setting shows.
    EXPECT_EQ(engine::PlayerPrefs::Open(engine::PlayerPrefs::FileIn(data))->GetInt("Level", 1), 4);
    EXPECT_FALSE(fs::exists(data / "tilefall"));
    EXPECT_TRUE(fs::exists(data / "analytics.db"));
    EXPECT_TRUE(fs::exists(dir / "cache" / "tilefall" / "art-library.bin"));
    EXPECT_FALSE(fs::exists(data / "tilefall.log"));
    EXPECT_FALSE(fs::exists(dir / "home")) << "XDG folders set, yet the home folder was used";
    const std::string text = app_test::ReadText(log);
    const std::string first = text.substr(0, text.find('\n'));
    EXPECT_NE(first.find("tilefall " + std::string(engine::kAppVersion) + " starts"),
              std::string::npos)
        << first;
    // The log grows across starts, so this count follows the loop, while the move below is logged
    // just once.
    EXPECT_EQ(Count(text, " starts: "), static_cast<size_t>(start));
    EXPECT_EQ(Count(text, " files up from "), 1u) << text;
  }
}

// An art cache write cut short by a killed run is gone after the next start, and the
// folders the game makes for the player are the player's alone.
TEST_F(FoldersRun, TheNextStartRemovesAnInterruptedCacheWriteAndMakesPrivateFolders) {
  const mode_t before = umask(022);  // a folder made with the default mode is 0755
  const fs::path cache = dir / "cache" / "tilefall";
  const fs::path leftover = cache / ("art-library.bin.tmp-" + std::to_string(DeadProcessId()));
  fs::create_directories(cache);
  std::ofstream(leftover) << "half an art library";
  GameRun run = Run();
  umask(before);
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_FALSE(fs::exists(leftover));
  EXPECT_TRUE(fs::exists(cache / "art-library.bin"));
  for (const fs::path& made :
       {dir / "share", dir / "share" / "tilefall", dir / "state", dir / "state" / "tilefall"}) {
    EXPECT_EQ(fs::status(made).permissions() & fs::perms::mask, fs::perms::owner_all) << made;
  }
  EXPECT_EQ(fs::status(cache).permissions() & fs::perms::others_read, fs::perms::others_read)
      << "a folder that was there keeps its mode";
}

}  // namespace
