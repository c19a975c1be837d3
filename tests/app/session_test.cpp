// One headless session in this process, frame by frame.
#include "app/session.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/game_run.hpp"
#include "engine/core/log.hpp"
#include "engine/core/trace.hpp"
#include "engine/prefs/folder_lock.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "game/shared/level_catalog.hpp"
#include "game/state/json_helper.hpp"
#include "support/other_process_holds.hpp"
#include "support/read_only_folder.hpp"

namespace {

namespace fs = std::filesystem;

class SessionTest : public app_test::RunFixture {
 protected:
  app::RunOptions Headless() {
    app::RunOptions options;
    options.headless = true;
    options.dataDir = dir / "data";
    options.tracePath = dir / "trace.jsonl";
    options.seed = 9;
    options.tapAt = 1;
    options.bot = "hunter";
    options.level = 2;
    return options;
  }
  // The menu with nobody playing; no tap comes.
  std::unique_ptr<app::Session> StartMenu() {
    app::RunOptions options = Headless();
    options.bot = "none";
    options.tapAt = -1;  // the menu stays up
    auto session = app::Session::Start(options);
    EXPECT_TRUE(session);
    return session;
  }
  // Runs frames; whether the menu then says progress is not saved.
  static bool SaysNothingIsSaved(app::Session& session, int frames) {
    for (int frame = 0; frame < frames; ++frame) {
      session.engine().RunFrame(1.0 / 60.0);
      session.AfterFrame();
    }
    engine::GameObject* notice = session.engine().Find("UnsavedNotice");
    return notice && notice->activeInHierarchy();
  }
  // Two seconds of the menu; whether it says progress is not saved.
  bool MenuSaysNothingIsSaved() {
    auto session = StartMenu();
    if (!session) return false;
    bool shown = SaysNothingIsSaved(*session, 120);
    session->Stop();
    return shown;
  }
};

// After every frame the file holds every line written so far, so a run killed at any
// moment loses at most the frame it was in.
TEST_F(SessionTest, TheTraceFileHoldsEveryLineAtTheEndOfEachFrame) {
  std::string written;
  engine::Trace::SetListener([&](const engine::json::Value& line) {
    written += line.Dump();
    written += '\n';
  });
  engine::log::SetStderr(false);
  auto session = app::Session::Start(Headless());
  ASSERT_TRUE(session);
  int behind = 0;
  for (int frame = 0; frame < 1800; ++frame) {
    session->engine().RunFrame(1.0 / 60.0);
    session->AfterFrame();
    behind += app_test::ReadText(dir / "trace.jsonl") != written;
  }
  session->Stop();
  engine::Trace::SetListener(nullptr);
  engine::log::SetStderr(true);
  EXPECT_EQ(behind, 0) << "frames whose lines had not reached the file";
  EXPECT_GT(written.size(), 4096u) << "the run wrote less than one block";
}

// Where the settings file should be there is a folder SQLite cannot open: it is left
// as it is, the run plays on in memory, and the menu says that nothing is saved.
TEST_F(SessionTest, ASettingsFileThatCannotBeUsedIsLeftAloneAndTheMenuSaysSo) {
  for (bool usable : {true, false}) {
    SCOPED_TRACE(usable ? "usable" : "a folder");
    fs::remove_all(dir / "data");
    const fs::path file = engine::PlayerPrefs::FileIn(dir / "data");
    if (!usable) fs::create_directories(file / "inside");
    int said = 0;
    engine::Trace::SetListener([&](const engine::json::Value& line) {
      said += line.Find("ev")->AsString() == "log" &&
              line.Find("line")->AsString().find("kept in memory") != std::string::npos;
    });
    engine::log::SetStderr(false);
    EXPECT_EQ(MenuSaysNothingIsSaved(), !usable);
    engine::Trace::SetListener(nullptr);
    engine::log::SetStderr(true);
    EXPECT_EQ(said, usable ? 0 : 1);
    EXPECT_EQ(fs::is_directory(file / "inside"), !usable) << "the folder was moved";
    EXPECT_FALSE(fs::exists(file.string() + ".corrupt-1"));
  }
}

// A data folder nobody may write to: one line names it and the reason, the run plays on
// with its settings in memory, the menu says nothing is saved, and no file appears.
TEST_F(SessionTest, AReadOnlyDataFolderIsNamedAndTheRunPlaysInMemory) {
  ReadOnlyFolder::OpenToEveryone(dir);
  std::vector<std::string> lines;
  engine::Trace::SetListener([&](const engine::json::Value& line) {
    if (line.Find("ev")->AsString() == "log") lines.push_back(line.Find("line")->AsString());
  });
  engine::log::SetStderr(false);
  {
    ReadOnlyFolder readOnly(dir / "data");
    EXPECT_TRUE(MenuSaysNothingIsSaved());
  }
  engine::Trace::SetListener(nullptr);
  engine::log::SetStderr(true);
  const std::string named = "the data folder " + (dir / "data").string() +
                            " cannot be written: Permission denied; settings and records are "
                            "kept in memory for this run and nothing is saved";
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [&](const std::string& l) { return l.find(named) == 0; }),
            1);
  EXPECT_TRUE(fs::is_empty(dir / "data"));
}

// Another process holds a write transaction on the settings file: the menu says
// progress is not saved while the run's writes wait, and once the other lets go they are
// saved in a later frame and the line goes.
TEST_F(SessionTest, SettingsAnotherProcessBlocksAreSavedOnceItLetsGoAndTheMenuSaysSoMeanwhile) {
  const fs::path file = engine::PlayerPrefs::FileIn(dir / "data");
  engine::PlayerPrefs::Open(file)->SetInt("Level", 1);
  OtherProcessHolds other(file, "BEGIN IMMEDIATE; INSERT INTO prefs VALUES('x', 1);");
  ASSERT_TRUE(other.held());
  engine::log::SetStderr(false);
  auto session = StartMenu();
  ASSERT_TRUE(session);
  EXPECT_TRUE(SaysNothingIsSaved(*session, 60));
  other.Release();
  EXPECT_FALSE(SaysNothingIsSaved(*session, 2));
  session->Stop();
  engine::log::SetStderr(true);
  EXPECT_EQ(engine::PlayerPrefs::Open(file)->GetInt("Level", 1), 2) << "the level of --level";
}

// While another run holds the data folder a second one leaves its files alone: settings
// and records in memory, one line in the log, and the menu says nothing is saved.
TEST_F(SessionTest, ASecondRunOnTheSameDataFolderKeepsItsSettingsInMemory) {
  fs::create_directories(dir / "data");
  bool heldElsewhere = true;
  auto first = engine::FolderLock::Take(dir / "data", heldElsewhere);
  ASSERT_TRUE(first);
  int said = 0;
  engine::Trace::SetListener([&](const engine::json::Value& line) {
    said += line.Find("ev")->AsString() == "log" &&
            line.Find("line")->AsString().find("in use by another run") != std::string::npos;
  });
  engine::log::SetStderr(false);
  EXPECT_TRUE(MenuSaysNothingIsSaved());
  engine::Trace::SetListener(nullptr);
  engine::log::SetStderr(true);
  EXPECT_EQ(said, 1);
  for (const fs::path& file : {engine::PlayerPrefs::FileIn(dir / "data"), dir / "data/analytics.db",
                               dir / "data/attribution.db"}) {
    EXPECT_FALSE(fs::exists(file)) << file;
  }
  first.reset();
  EXPECT_FALSE(MenuSaysNothingIsSaved()) << "the folder is free again";
}

// A first start stores the built-in level list under "LevelData".
TEST_F(SessionTest, AFirstStartStoresTheBuiltInLevelList) {
  engine::log::SetStderr(false);
  EXPECT_FALSE(MenuSaysNothingIsSaved());
  engine::log::SetStderr(true);
  const std::vector<game::LevelData> builtIn =
      game::LevelCatalog::LoadLevels(game::LevelCatalog::AssetDir() / "levels.json");
  ASSERT_FALSE(builtIn.empty());
  EXPECT_EQ(engine::PlayerPrefs::Open(engine::PlayerPrefs::FileIn(dir / "data"))
                ->GetString("LevelData", ""),
            game::JsonHelper::ToJson(builtIn));
}

}  // namespace
