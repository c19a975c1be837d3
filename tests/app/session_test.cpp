// One headless session in this process, frame by frame.
#include "app/session.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/game_run.hpp"
#include "engine/core/log.hpp"
#include "engine/core/trace.hpp"
#include "engine/prefs/player_prefs.hpp"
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
  // Two seconds of the menu with nobody playing; whether it says progress is not saved.
  bool MenuSaysNothingIsSaved() {
    app::RunOptions options = Headless();
    options.bot = "none";
    options.tapAt = -1;  // the menu stays up
    auto session = app::Session::Start(options);
    EXPECT_TRUE(session);
    if (!session) return false;
    for (int frame = 0; frame < 120; ++frame) {
      session->engine().RunFrame(1.0 / 60.0);
      session->AfterFrame();
    }
    engine::GameObject* notice = session->engine().Find("UnsavedNotice");
    bool shown = notice && notice->activeInHierarchy();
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

}  // namespace
