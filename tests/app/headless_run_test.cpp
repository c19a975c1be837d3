#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/game_run.hpp"
#include "app/options.hpp"
#include "engine/json/value.hpp"
#include "engine/prefs/player_prefs.hpp"

namespace {

namespace fs = std::filesystem;

struct GameRun {
  int exitCode;
  std::vector<engine::json::Value> events;
  std::string stderrText;
};

// `env` goes before the command: VAR=value pairs for this run.
GameRun RunGame(const std::string& args, const fs::path& dir, bool headless = true,
                const std::string& env = "") {
  // The names are fixed, so a second run in the same `dir` shares the first one's data folder and
  // reuses its trace and stderr paths.
  fs::path trace = dir / "trace.jsonl";
  // The shell opens the stderr file before the game starts, so `dir` must already exist; tests
  // that run in subfolders create them first.
  std::string cmd = (env.empty() ? "" : "env " + env + " ") + std::string(TILEFALL_BINARY) +
                    (headless ? " --headless" : "") + " --data-dir " + (dir / "data").string() +
                    " --trace " + trace.string() + " " + args + " 2>" +
                    (dir / "stderr.txt").string();
  int status = std::system(cmd.c_str());
  // system() gives a wait status, not the exit code: an exit code of 2 arrives as 512 on Linux,
  // and the macro takes it out again.
  GameRun run{WEXITSTATUS(status), {}, {}};
  std::ifstream err(dir / "stderr.txt");
  run.stderrText.assign(std::istreambuf_iterator<char>(err), {});
  std::ifstream in(trace);
  for (std::string line; std::getline(in, line);) {
    auto value = engine::json::Value::Parse(line);
    // EXPECT and not ASSERT, because ASSERT can only return from a void function. A bad line fails
    // the test but is left out of `events`, and reading goes on.
    EXPECT_TRUE(value) << "not JSON: " << line;
    if (value) run.events.push_back(*value);
  }
  return run;
}

// A folder per test and process, so runs of this suite from other builds keep apart.
class HeadlessRunTest : public app_test::RunFixture {};

TEST_F(HeadlessRunTest, FiveSecondsExitCleanlyWithAValidTrace) {
  GameRun run = RunGame("--seconds 5 --seed 3", dir);
  EXPECT_EQ(run.exitCode, 0);
  ASSERT_FALSE(run.events.empty());
  double last = 0;
  bool sawScene = false;
  for (const auto& e : run.events) {
    ASSERT_TRUE(e.IsObject());
    // Pins the member order as well as the names: the time comes first, then the event kind.
    ASSERT_EQ(e.members().at(0).first, "t");
    ASSERT_EQ(e.members().at(1).first, "ev");
    double t = e.Find("t")->AsFloat();
    // Equal times are allowed, since several events can fall in one frame; only a step back fails.
    EXPECT_GE(t, last);
    last = t;
    sawScene |= e.Find("ev")->AsString() == "scene";
  }
  EXPECT_TRUE(sawScene);
  // After the loop `last` is the time of the final event, so the trace has to reach the full five
  // seconds of game time.
  EXPECT_NEAR(last, 5.0, 1e-3);
  EXPECT_TRUE(fs::exists(dir / "data" / "tilefall.log"));
}

TEST_F(HeadlessRunTest, LevelOptionIsStoredAndSurvivesTheRun) {
  GameRun first = RunGame("--seconds 1 --level 7", dir);
  EXPECT_EQ(first.exitCode, 0);
  bool stored = false;
  for (const auto& e : first.events) {
    stored |= e.Find("ev")->AsString() == "pref" && e.Find("key")->AsString() == "Level" &&
              e.Find("value")->AsInt() == 7;
  }
  EXPECT_TRUE(stored);
  // Opened only after the game has exited, so this reads what reached the disk. The fallback of 1
  // differs from 7, so a lost value cannot pass.
  auto prefs = engine::PlayerPrefs::Open(engine::PlayerPrefs::FileIn(dir / "data"));
  EXPECT_EQ(prefs->GetInt("Level", 1), 7);
}

TEST_F(HeadlessRunTest, AMatchRunsItsTurnFromTheTapToTheEnd) {
  GameRun run = RunGame("--level 3 --seed 4 --until match-end --seconds 120", dir);
  EXPECT_EQ(run.exitCode, 0);
  // The result points into run.events, so it holds only while that vector is unchanged; it is null
  // when no such event was traced.
  auto first = [&](const std::string& ev) -> const engine::json::Value* {
    for (const auto& e : run.events) {
      if (e.Find("ev")->AsString() == ev) return &e;
    }
    return nullptr;
  };
  const auto* tap = first("tap");
  const auto* paint = first("paint");
  const auto* fall = first("fall");
  // Stops here if an event is missing, because the lines below dereference all three.
  ASSERT_TRUE(tap && paint && fall);
  double t0 = tap->Find("t")->AsFloat();
  double menu = 0;
  for (const auto& e : run.events) {
    if (e.Find("ev")->AsString() == "scene" && e.Find("name")->AsString() == "MainMenu") {
      menu = e.Find("t")->AsFloat();
      break;
    }
  }
  // Headless runs tap a second after the match scene is up; the pointer's release
  // follows a few frames after its press.
  EXPECT_NEAR(t0 - menu, 1.05, 0.05);
  // Measured from the tap, so the wider tolerance on the tap itself does not add up: paint comes
  // 3.0 s after it and the fall 6.3 s after it, which is 3.3 s after paint.
  EXPECT_NEAR(paint->Find("t")->AsFloat() - t0, 3.0, 1e-3);
  EXPECT_NEAR(fall->Find("t")->AsFloat() - t0, 6.3, 1e-3);
  EXPECT_TRUE(first("win") || first("lose"));
  EXPECT_TRUE(first("panel"));
}

// The game events of a run: log lines and the quit time stamp carry the wall clock.
std::vector<std::string> GameEvents(const GameRun& run) {
  std::vector<std::string> lines;
  for (auto& e : run.events) {
    // Find gives null for an event without a key, so the pointer is tested before its text is
    // read.
    const auto* key = e.Find("key");
    bool wallClock = key && key->AsString() == "DateTimeStart";
    if (e.Find("ev")->AsString() != "log" && !wallClock) lines.push_back(e.Dump());
  }
  return lines;
}

TEST_F(HeadlessRunTest, SameSeedSameTrace) {
  // Each call has its own folder, so it does not matter which argument of the comparison is
  // evaluated first.
  auto read = [&](const char* sub) {
    fs::create_directories(dir / sub);
    return GameEvents(RunGame("--seconds 3 --seed 11", dir / sub));
  };
  EXPECT_EQ(read("a"), read("b"));
}

// A bot that quits after a lost match stops at that match's end; its draws come from a
// stream of their own, so the game up to there is the game without the option, and a
// chance of 0 changes nothing at all.
TEST_F(HeadlessRunTest, QuittingAfterALossEndsTheRunThereAndLeavesTheGameAsItWas) {
  const std::string common = "--bot idle --level 5 --matches 3 --seed 3 --seconds 600 ";
  auto run = [&](const char* sub, const std::string& extra) {
    fs::create_directories(dir / sub);
    GameRun r = RunGame(common + extra, dir / sub);
    EXPECT_EQ(r.exitCode, 0) << r.stderrText;
    return r;
  };
  auto losses = [](const GameRun& r) {
    int n = 0;
    for (const auto& e : r.events)
      n += e.Find("ev")->AsString() == "lose";
    return n;
  };
  GameRun plain = run("plain", "");
  ASSERT_GE(losses(plain), 2) << "the idle bot should lose every match";
  EXPECT_EQ(GameEvents(run("never", "--quit-after-loss 0")), GameEvents(plain));

  GameRun quits = run("always", "--quit-after-loss 1");
  EXPECT_EQ(losses(quits), 1);
  std::vector<std::string> plainEvents = GameEvents(plain), quitEvents = GameEvents(quits);
  size_t lose = 0;
  while (lose < quitEvents.size() && quitEvents[lose].find(R"("ev":"lose")") == std::string::npos)
    ++lose;
  ASSERT_LT(lose, quitEvents.size());
  ASSERT_LE(lose, plainEvents.size());
  EXPECT_TRUE(std::equal(quitEvents.begin(), quitEvents.begin() + static_cast<long>(lose) + 1,
                         plainEvents.begin()));
}

// Timing the frames leaves the game as it is, and the file holds one whole number of
// microseconds for each frame of the 3 s run.
TEST_F(HeadlessRunTest, FrameTimesAreWrittenWithoutChangingTheGame) {
  fs::create_directories(dir / "plain");
  fs::create_directories(dir / "timed");
  const fs::path times = dir / "timed" / "frames.txt";
  auto plain = GameEvents(RunGame("--seconds 3 --seed 11", dir / "plain"));
  auto timed =
      GameEvents(RunGame("--seconds 3 --seed 11 --frame-times " + times.string(), dir / "timed"));
  EXPECT_EQ(plain, timed);
  std::ifstream in(times);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);)
    lines.push_back(line);
  EXPECT_NEAR(static_cast<double>(lines.size()), 3 * 60, 1);
  for (const std::string& line : lines) {
    EXPECT_FALSE(line.empty());
    EXPECT_EQ(line.find_first_not_of("0123456789"), std::string::npos) << line;
  }
}

// The first run writes the art cache; a run that reads it plays the same game, and a run
// that finds it damaged says so, plays the same game again and leaves a good file.
TEST_F(HeadlessRunTest, TheArtCacheChangesNothingInTheGameAndADamagedOneIsReplaced) {
  const fs::path cache = fs::path("data") / "cache" / "art-library.bin";
  auto run = [&](const char* sub, const std::string& cached) {
    fs::create_directories(dir / sub / cache.parent_path());
    // The temporary stream closes at the end of the statement, so the bytes are in the file before
    // the game starts. An empty `cached` means no file is put there.
    if (!cached.empty()) std::ofstream(dir / sub / cache, std::ios::binary) << cached;
    GameRun r = RunGame("--seconds 3 --seed 11", dir / sub);
    EXPECT_EQ(r.exitCode, 0) << r.stderrText;
    return r;
  };
  auto bytes = [](const fs::path& f) {
    std::ifstream in(f, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const auto generated = GameEvents(run("generated", ""));
  const std::string good = bytes(dir / "generated" / cache);
  ASSERT_GT(good.size(), 1000u) << "the first run wrote no cache";
  EXPECT_EQ(GameEvents(run("cached", good)), generated);
  std::string damaged = good;
  // Flips one bit a third of the way in and keeps the size, so it takes the checksum to notice it.
  damaged[damaged.size() / 3] ^= 0x10;
  const auto replaced = GameEvents(run("damaged", damaged));
  EXPECT_EQ(replaced, generated);
  EXPECT_EQ(bytes(dir / "damaged" / cache), good);
  const std::string log = bytes(dir / "damaged" / "data" / "tilefall.log");
  EXPECT_NE(log.find("art cache: checksum does not match"), std::string::npos) << log;
}

// Where no window can be made the windowed run goes on headless: the same game.
TEST_F(HeadlessRunTest, AWindowedRunWithoutAWindowPlaysTheHeadlessGame) {
  // The tap time is given outright so that neither run depends on a default for its mode.
  const std::string args = "--seconds 3 --seed 11 --tap-at 1.5";
  fs::create_directories(dir / "headless");
  GameRun headless = RunGame(args, dir / "headless");
  ASSERT_EQ(headless.exitCode, 0);
  struct Case {
    const char* driver;
    const char* why;
  };
  // Two different failures: SDL has a driver called dummy but none called nonesuch, and each has
  // to be reported with its own reason.
  const Case cases[] = {{"dummy", "no OpenGL 3.3 window"}, {"nonesuch", "no window: "}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.driver);
    fs::path sub = dir / c.driver;
    fs::create_directories(sub);
    GameRun run = RunGame(args, sub, false, std::string("SDL_VIDEODRIVER=") + c.driver);
    EXPECT_EQ(run.exitCode, 0);
    // Said before the log file and the trace open.
    EXPECT_NE(run.stderrText.find(c.why), std::string::npos) << run.stderrText;
    EXPECT_NE(run.stderrText.find("running without a window"), std::string::npos);
    EXPECT_EQ(GameEvents(run), GameEvents(headless));
  }
}

TEST(OptionsTest, BadArgumentsStopWithAnErrorAndGoodOnesParse) {
  struct Case {
    std::vector<std::string> args;
    bool stops;
  };
  const Case cases[] = {
      {{"--seconds", "2", "--screenshot", "1.5:a.png"}, false},
      {{"--headless", "--seconds", "2", "--screenshot", "1.5:a.png"}, true},
      {{"--screenshot", "a.png"}, true},
      {{"--screenshot", "x:a.png"}, true},
      {{"--bot", "wizard"}, true},
      {{"--seconds", "-1"}, true},
      {{"--level", "0"}, true},
      {{"--matches", "0"}, true},
      {{"--headless", "--bot", "hunter", "--matches", "3"}, false},
  };
  for (const Case& c : cases) {
    std::vector<std::string> storage = {"tilefall"};
    storage.insert(storage.end(), c.args.begin(), c.args.end());
    std::vector<char*> argv;
    for (auto& s : storage)
      argv.push_back(s.data());
    app::RunOptions options;
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    auto stop = app::ParseOptions(static_cast<int>(argv.size()), argv.data(), options);
    testing::internal::GetCapturedStderr();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(stop.has_value(), c.stops) << storage.back();
    if (stop) {
      EXPECT_NE(*stop, 0);
    }
  }
}

}  // namespace
