// Every option that takes a value says what it expects when the value does not fit.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <tuple>
#include <vector>

#include "app/options.hpp"
#include "engine/core/app_identity.hpp"

namespace {

// Runs the command-line parser on argument lists and checks what comes back: the stop value, both
// output streams and the filled options, gathered in one Parsed. An empty stop lets the run go on,
// 2 comes with a complaint on stderr, and 0 comes with the version or help text on stdout. Refused
// values are listed in a table, while accepted values and defaults are read from the options. Each
// parse starts from fresh options, so the tests share only the process environment, which one of
// them changes and puts back.
struct Parsed {
  std::optional<int> stop;
  std::string errors;
  std::string output;  // stdout
  app::RunOptions options;
};

// The arguments are taken by value because the parser wants writable char pointers: this copy owns
// the characters they point into until the function returns.
Parsed Parse(std::vector<std::string> args) {
  // The program name fills argv[0]. It goes in before any pointer is collected, since inserting
  // can move the strings and leave earlier pointers dangling.
  args.insert(args.begin(), "tilefall");
  std::vector<char*> argv;
  for (auto& s : args)
    argv.push_back(s.data());
  Parsed out;
  // Google Test allows one capture per stream at a time, so both must be ended below before
  // another Parse can begin.
  testing::internal::CaptureStderr();
  testing::internal::CaptureStdout();
  out.stop = app::ParseOptions(static_cast<int>(argv.size()), argv.data(), out.options);
  // Fetching the text also ends the capture, so a later failure message reaches the real streams
  // again.
  out.errors = testing::internal::GetCapturedStderr();
  out.output = testing::internal::GetCapturedStdout();
  return out;
}

TEST(OptionMessages, AValueThatDoesNotFitIsNamedWithWhatTheOptionExpects) {
  // The upper bound is 2^64 - 1, so the case ending in 616 is exactly one too many.
  const std::string seed = "--seed expects a whole number from 1 to 18446744073709551615";
  // The leading space lets an option's name be put in front; --level and --matches share this text
  // with its bound of 2^31 - 1.
  const std::string whole = " expects a whole number from 1 to 2147483647";
  const std::string seconds = " expects a number of seconds, 0 or more";
  const std::string chance = " expects a chance from 0 to 1";
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  // The rows cover values just outside a range, a good number with a tail (12x), other notations
  // (1e3), a date of the right shape that does not exist (30 February), and a missing or empty
  // value. A repeat is refused even when both values agree, as with --data-dir a twice.
  const Case cases[] = {
      {{"--seed", "abc"}, seed + ", got \"abc\""},
      {{"--seed", "0"}, seed + ", got \"0\""},
      {{"--seed", "-1"}, seed + ", got \"-1\""},
      {{"--seed", "18446744073709551616"}, seed + ", got \"18446744073709551616\""},
      {{"--seed", "12x"}, seed + ", got \"12x\""},
      {{"--level", "abc"}, "--level" + whole + ", got \"abc\""},
      {{"--level", "0"}, "--level" + whole + ", got \"0\""},
      {{"--level", "2147483648"}, "--level" + whole + ", got \"2147483648\""},
      {{"--level", "1e3"}, "--level" + whole + ", got \"1e3\""},
      {{"--matches", "1.5"}, "--matches" + whole + ", got \"1.5\""},
      {{"--seconds", "x"}, "--seconds" + seconds + ", got \"x\""},
      {{"--seconds", "-1"}, "--seconds" + seconds + ", got \"-1\""},
      {{"--seconds", "nan"}, "--seconds" + seconds + ", got \"nan\""},
      {{"--seconds", "inf"}, "--seconds" + seconds + ", got \"inf\""},
      {{"--tap-at", "soon"}, "--tap-at" + seconds + ", got \"soon\""},
      {{"--quit-after-loss", "1.5"}, "--quit-after-loss" + chance + ", got \"1.5\""},
      {{"--quit-after-loss", "-0.1"}, "--quit-after-loss" + chance + ", got \"-0.1\""},
      {{"--quit-after-loss", "nan"}, "--quit-after-loss" + chance + ", got \"nan\""},
      {{"--bot", "wizard"},
       "--bot expects one of none, idle, safe, hunter, casual, got \"wizard\""},
      {{"--until", "later"}, "--until expects match-end, got \"later\""},
      {{"--clock", "tomorrow"},
       "--clock expects a UTC date-time such as 2026-01-01T00:00:00Z, got \"tomorrow\""},
      {{"--clock", "2026-02-30T00:00:00Z"},
       "--clock expects a UTC date-time such as 2026-01-01T00:00:00Z, got "
       "\"2026-02-30T00:00:00Z\""},
      {{"--screenshot", "a.png"}, "--screenshot expects T:FILE.png, got \"a.png\""},
      {{"--focus-loss", "5"}, "--focus-loss expects T:D, seconds with D above 0, got \"5\""},
      {{"--focus-loss", "5:0"}, "--focus-loss expects T:D, seconds with D above 0, got \"5:0\""},
      {{"--focus-loss", "-1:2"}, "--focus-loss expects T:D, seconds with D above 0, got \"-1:2\""},
      {{"--focus-loss", "1:x"}, "--focus-loss expects T:D, seconds with D above 0, got \"1:x\""},
      {{"--focus-loss", "1:2:hide"},
       "--focus-loss expects T:D, seconds with D above 0, got \"1:2:hide\""},
      {{"--services", "maybe"}, "--services expects available or unavailable, got \"maybe\""},
      {{"--render-quality", "ultra"},
       "--render-quality expects one of auto, high, medium, low, got \"ultra\""},
      {{"--fetch-interval", "-5"}, "--fetch-interval" + seconds + ", got \"-5\""},
      {{"--fetch-interval", "inf"}, "--fetch-interval" + seconds + ", got \"inf\""},
      {{"--remote-config"}, "--remote-config expects an address or a file, got nothing"},
      {{"--seed"}, seed + ", got nothing"},
      {{"--seed", "1", "--seed", "2"}, "--seed is given more than once"},
      {{"--trace", "a.jsonl", "--trace", "b.jsonl"}, "--trace is given more than once"},
      {{"--data-dir", "a", "--data-dir", "a"}, "--data-dir is given more than once"},
      {{"--scene", "MainMenu", "--scene", "RenderTest"}, "--scene is given more than once"},
      {{"--trace", ""}, "--trace expects a file, got nothing"},
      {{"--trace="}, "--trace expects a file, got nothing"},
      {{"--frame-times", ""}, "--frame-times expects a file, got nothing"},
      {{"--data-dir", ""}, "--data-dir expects a folder, got nothing"},
      {{"--data-dir=", "--headless"}, "--data-dir expects a folder, got nothing"},
      {{"--headless", "--screenshot", "1:a.png"},
       "--screenshot needs a window: a headless run draws nothing"},
  };
  for (const Case& c : cases) {
    Parsed parsed = Parse(c.args);
    // Only the first line is compared, so more text may follow it. Without a newline find gives
    // npos and substr keeps the whole text.
    std::string first = parsed.errors.substr(0, parsed.errors.find('\n'));
    EXPECT_EQ(first, c.message) << c.args[0];
    EXPECT_EQ(parsed.stop, 2) << c.args[0];
  }
}

TEST(OptionMessages, ValuesAtTheEdgesOfTheirRangesAreTaken) {
  // Seed and level sit at their upper ends, matches and seconds at their lower ends, and the
  // chance at its top of 1. The clock is only checked for being accepted.
  Parsed parsed = Parse({"--seed", "18446744073709551615", "--level", "2147483647", "--matches",
                         "1", "--seconds", "0", "--tap-at", "0.5", "--clock",
                         "2031-07-15T08:30:00Z", "--quit-after-loss", "1"});
  // This tests whether the optional holds anything, so a stop of 0 would fail here too.
  ASSERT_FALSE(parsed.stop) << parsed.errors;
  EXPECT_EQ(parsed.options.seed, 18446744073709551615u);
  EXPECT_EQ(parsed.options.level, 2147483647);
  EXPECT_EQ(parsed.options.matches, 1);
  EXPECT_EQ(parsed.options.seconds, 0);
  EXPECT_EQ(parsed.options.tapAt, 0.5);
  EXPECT_EQ(parsed.options.quitAfterLoss, 1.0);
}

// --version and --help stop at once with what a player asks for: the version, and every
// key and the folders the game saves and caches in (here set through XDG_DATA_HOME and
// XDG_CACHE_HOME).
TEST(OptionMessages, VersionAndHelpTellWhatAPlayerNeeds) {
  const char* home = std::getenv("XDG_DATA_HOME");
  // The text is copied because setenv may invalidate what getenv returned. Afterwards the pointer
  // serves only to tell an unset variable from an empty one.
  const std::string old = home ? home : "";
  const char* cacheHome = std::getenv("XDG_CACHE_HOME");
  const std::string oldCache = cacheHome ? cacheHome : "";
  // These must be set before Parse, which produces the help text. The final 1 overwrites a value
  // already there.
  setenv("XDG_DATA_HOME", "/elsewhere/data", 1);
  setenv("XDG_CACHE_HOME", "/elsewhere/cache", 1);
  struct Case {
    const char* option;
    // Each piece must occur somewhere in stdout; their order is not checked.
    std::vector<std::string> shows;
  };
  const Case cases[] = {
      {"--version", {"tilefall " + std::string(engine::kAppVersion) + "\n"}},
      {"--help",
       {"arrow keys / WASD", "gamepad", "drag", "Space / Enter", "Esc", "pause", "F1", "F2", "F3",
        "F11", "--dev", "/elsewhere/data/tilefall", "/elsewhere/cache/tilefall", "--data-dir",
        "--version"}},
  };
  for (const Case& c : cases) {
    Parsed parsed = Parse({c.option});
    EXPECT_EQ(parsed.stop, 0) << c.option;
    EXPECT_EQ(parsed.errors, "") << c.option;
    for (const std::string& part : c.shows) {
      EXPECT_NE(parsed.output.find(part), std::string::npos) << c.option << ": " << part;
    }
  }
  // The loop only looks for pieces, so this makes sure that --version prints nothing besides its
  // one line.
  EXPECT_EQ(Parse({"--version"}).output, "tilefall " + std::string(engine::kAppVersion) + "\n");
  // The checks above are all EXPECTs, which do not leave the test on failure, so the environment
  // is still restored.
  for (const auto& [name, value, was] : {std::tuple{"XDG_DATA_HOME", home, old},
                                         std::tuple{"XDG_CACHE_HOME", cacheHome, oldCache}}) {
    // A variable that was set but empty is put back as empty; one that was unset is removed again.
    if (value) {
      setenv(name, was.c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
}

TEST(OptionMessages, FocusLossWindowsAreTakenInTheOrderGiven) {
  // Unlike --seed or --trace, this option may be repeated, and each use adds a window: 6:2.5
  // begins at 6 and lasts 2.5 seconds. The optional third part, minimise, sets the flag.
  Parsed parsed = Parse({"--focus-loss", "6:2.5", "--focus-loss", "0:0.25:minimise", "--dev"});
  ASSERT_FALSE(parsed.stop) << parsed.errors;
  ASSERT_EQ(parsed.options.focusLosses.size(), 2u);
  EXPECT_EQ(parsed.options.focusLosses[0].at, 6);
  EXPECT_EQ(parsed.options.focusLosses[0].seconds, 2.5);
  EXPECT_FALSE(parsed.options.focusLosses[0].minimised);
  EXPECT_EQ(parsed.options.focusLosses[1].at, 0);
  EXPECT_EQ(parsed.options.focusLosses[1].seconds, 0.25);
  EXPECT_TRUE(parsed.options.focusLosses[1].minimised);
  EXPECT_TRUE(parsed.options.dev);
  EXPECT_FALSE(Parse({}).options.dev) << "the developer overlay is off by default";
}

TEST(OptionMessages, TheServiceOptionsAreTakenAndDefaultToAvailableWithoutASource) {
  Parsed none = Parse({});
  EXPECT_TRUE(none.options.servicesAvailable);
  EXPECT_TRUE(none.options.remoteConfig.empty());
  // Twelve hours in seconds, 43200.
  EXPECT_EQ(none.options.fetchInterval, 12 * 3600);
  Parsed given = Parse({"--services", "unavailable", "--remote-config", "http://127.0.0.1:8080/c",
                        "--fetch-interval", "0"});
  ASSERT_FALSE(given.stop) << given.errors;
  EXPECT_FALSE(given.options.servicesAvailable);
  EXPECT_EQ(given.options.remoteConfig, "http://127.0.0.1:8080/c");
  // Zero is the lowest interval accepted and differs from the default, so it shows that the value
  // was really taken.
  EXPECT_EQ(given.options.fetchInterval, 0);
}

TEST(OptionMessages, TheRenderQualityIsTakenAndLeftToTheStoredSettingWithoutIt) {
  // An empty optional keeps "no option given" apart from an explicit auto, which the loop below
  // expects as a held value.
  EXPECT_FALSE(Parse({}).options.renderQuality.has_value());
  for (engine::RenderQuality q : {engine::RenderQuality::kAuto, engine::RenderQuality::kHigh,
                                  engine::RenderQuality::kMedium, engine::RenderQuality::kLow}) {
    // The argument comes from the engine's own name for the quality, so the parser and
    // RenderQualityName must agree on the spelling.
    Parsed given = Parse({"--render-quality", std::string(engine::RenderQualityName(q))});
    ASSERT_FALSE(given.stop) << given.errors;
    EXPECT_EQ(given.options.renderQuality, q);
  }
}

}  // namespace
