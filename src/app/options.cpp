#include "app/options.hpp"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <iostream>
#include <limits>

#include "engine/core/app_identity.hpp"
#include "engine/core/clock.hpp"
#include "engine/window/data_folder.hpp"

namespace app {
namespace {

// Exit code for a value that fails the checks here; a command line that CLI11 itself refuses ends
// with the code from cli.exit.
constexpr int kBadValue = 2;

// An option that takes one value: its text is checked and stored after parsing, so a
// value that does not fit is named with what the option expects.
struct ValueOption {
  // With its leading dashes: it registers the option, opens its error message and is what
  // ParseOptions searches for to find --tap-at.
  const char* name;
  const char* typeName;
  std::string help;
  // Completes the sentence "NAME expects ..., got ..." in ReadValues, so it is worded as a noun
  // phrase.
  std::string expects;
  // Stores a value that fits; false for one that does not.
  std::function<bool(const std::string&)> read;
  // Gets one entry for each use of the option. Empty after parsing means the option was not given,
  // which lets ParseOptions tell a typed value from a default.
  std::vector<std::string> given = {};
};

// The whole text must be the number: from_chars skips no leading space or plus sign, and "12x"
// stops at the x and is refused. A number too large for the type comes back as an error, not a
// wrapped value. The target changes only on success.
template <class Number>
bool ReadWhole(const std::string& text, Number min, Number max, Number& out) {
  Number value{};
  const char* end = text.data() + text.size();
  auto [stop, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || stop != end || value < min || value > max) return false;
  out = value;
  return true;
}

// Follows the whole-text rule of ReadWhole. from_chars also reads "inf" and "nan", and nan < 0 is
// false, so isfinite is needed to keep both out. Zero passes, and "1e2" gives 100.
bool ReadSeconds(const std::string& text, double& out) {
  double value = 0;
  const char* end = text.data() + text.size();
  auto [stop, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || stop != end || !std::isfinite(value) || value < 0) return false;
  out = value;
  return true;
}

bool ReadChance(const std::string& text, double& out) {
  double value = 0;
  const char* end = text.data() + text.size();
  auto [stop, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || stop != end || !(value >= 0 && value <= 1)) return false;
  out = value;
  return true;
}

bool ReadChoice(const std::string& text, std::initializer_list<const char*> choices,
                std::string& out) {
  // The match is exact and case-sensitive; when nothing matches, the target keeps its earlier
  // value.
  for (const char* choice : choices) {
    if (text == choice) {
      out = text;
      return true;
    }
  }
  return false;
}

bool ReadClock(const std::string& text, int64_t& out) {
  std::optional<int64_t> ticks = engine::Clock::ParseUtc(text);
  if (ticks) out = *ticks;
  return ticks.has_value();
}

bool ReadScreenshot(const std::string& text, Screenshot& out) {
  size_t colon = text.find(':');
  // The first colon splits the text, so the file name may hold further colons: "2.5:a.png" gives
  // time 2.5 and file a.png. Either side being empty is refused.
  if (colon == std::string::npos || colon == 0 || colon + 1 == text.size()) return false;
  if (!ReadSeconds(text.substr(0, colon), out.time)) return false;
  out.file = text.substr(colon + 1);
  return true;
}

bool ReadFocusLoss(const std::string& text, FocusLoss& out) {
  constexpr std::string_view kMinimise = ":minimise";
  std::string times = text;
  if (times.ends_with(kMinimise)) {
    out.minimised = true;
    times.resize(times.size() - kMinimise.size());
  }
  size_t colon = times.find(':');
  if (colon == std::string::npos) return false;
  return ReadSeconds(times.substr(0, colon), out.at) &&
         ReadSeconds(times.substr(colon + 1), out.seconds) && out.seconds > 0;
}

bool ReadAds(const std::string& text, RunOptions& o) {
  if (text == "off") {
    // Kept apart from the ads field, because an unset field alone still gives a window its default
    // ads.
    o.adsOff = true;
    return true;
  }
  platform::LocalAdSettings settings;
  if (auto error = platform::ParseLocalAdSettings(text, settings)) {
    // Says what is wrong in the list; ReadValues then adds its general message about the option.
    // The settings are copied to the options only after a clean parse.
    std::cerr << "--ads: " << *error << "\n";
    return false;
  }
  o.ads = settings;
  return true;
}

// "banner=ID,interstitial=ID,rewarded=ID,app_open=ID", any of them.
bool ReadAdUnits(const std::string& text, game::AdUnitIds& out) {
  // Works on a copy, so a bad item late in the list leaves the ids untouched, and kinds that are
  // not named keep the id they had.
  game::AdUnitIds ids = out;
  std::string_view rest = text;
  while (!rest.empty()) {
    size_t comma = rest.find(',');
    std::string_view item = rest.substr(0, comma);
    // Without a comma the item was the last one, and the empty rest ends the loop. A single
    // trailing comma also leaves an empty rest and is accepted, while an empty item between two
    // commas has no "=" and fails below.
    rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
    size_t eq = item.find('=');
    // Only the first "=" separates, so an id may contain more of them. An empty id is refused
    // here, an empty name by the final else.
    if (eq == std::string_view::npos || eq + 1 == item.size()) return false;
    std::string_view key = item.substr(0, eq);
    std::string id(item.substr(eq + 1));
    if (key == "banner") {
      ids.banner = id;
    } else if (key == "interstitial") {
      ids.interstitial = id;
    } else if (key == "rewarded") {
      ids.rewarded = id;
    } else if (key == "app_open") {
      ids.appOpen = id;
    } else {
      return false;
    }
  }
  out = ids;
  return true;
}

// Starts at 1 because 0 already means "no limit" for the match count; leaving the option out is
// the way to ask for that.
bool ReadCount(const std::string& text, int& out) {
  return ReadWhole(text, 1, std::numeric_limits<int>::max(), out);
}

// Any text but the empty one.
bool ReadText(const std::string& text, std::string& out) {
  out = text;
  return !text.empty();
}

bool ReadPath(const std::string& text, std::filesystem::path& out) {
  out = text;
  return !text.empty();
}

std::vector<ValueOption> ValueOptions(RunOptions& o) {
  const std::string kSeed =
      "a whole number from 1 to " + std::to_string(std::numeric_limits<uint64_t>::max());
  const std::string kCount =
      "a whole number from 1 to " + std::to_string(std::numeric_limits<int>::max());
  const std::string kSeconds = "a number of seconds, 0 or more";
  std::vector<ValueOption> options;
  options.push_back(
      {"--data-dir", "DIR",
       "stored settings, the log and local service records (default: the folders named below)",
       "a folder", [&o](const std::string& t) { return ReadPath(t, o.dataDir); }});
  options.push_back({"--seed", "N", "seed every random draw (default: one from the clock)", kSeed,
                     [&o](const std::string& t) {
                       return ReadWhole<uint64_t>(t, 1, std::numeric_limits<uint64_t>::max(),
                                                  o.seed);
                     }});
  options.push_back({"--level", "N", "store \"Level\" = N before the first scene", kCount,
                     [&o](const std::string& t) {
                       int level = 0;
                       if (!ReadCount(t, level)) return false;
                       o.level = level;
                       return true;
                     }});
  options.push_back({"--bot", "NAME", "drive the joystick: none, idle, safe, hunter or casual",
                     "one of none, idle, safe, hunter, casual", [&o](const std::string& t) {
                       return ReadChoice(t, {"none", "idle", "safe", "hunter", "casual"}, o.bot);
                     }});
  options.push_back({"--seconds", "S", "stop after S seconds of game time", kSeconds,
                     [&o](const std::string& t) { return ReadSeconds(t, o.seconds); }});
  options.push_back({"--until", "WHEN", "stop at match-end: when the match is won or lost",
                     "match-end",
                     [&o](const std::string& t) { return ReadChoice(t, {"match-end"}, o.until); }});
  options.push_back({"--tap-at", "S",
                     "press tap-to-play S seconds after the match scene starts (headless "
                     "default 1)",
                     kSeconds, [&o](const std::string& t) { return ReadSeconds(t, o.tapAt); }});
  options.push_back({"--matches", "N", "stop after N finished matches", kCount,
                     [&o](const std::string& t) { return ReadCount(t, o.matches); }});
  options.push_back({"--quit-after-loss", "P",
                     "with a bot: stop the run when a match is lost, with chance P (0 to 1)",
                     "a chance from 0 to 1",
                     [&o](const std::string& t) { return ReadChance(t, o.quitAfterLoss); }});
  options.push_back(
      {"--clock", "T",
       "headless runs: the local clock starts at T (UTC, default 2026-01-01T00:00:00Z) and "
       "moves with game time; a window keeps the real clock",
       "a UTC date-time such as 2026-01-01T00:00:00Z",
       [&o](const std::string& t) { return ReadClock(t, o.clock); }});
  options.push_back(
      {"--ads", "LIST",
       "the local ad service: fill=CHANCE,latency=S,fail=CHANCE,close=CHANCE,paid=MICROS, any "
       "of them, or off (a window has ads by default, a headless run only with --ads)",
       "KEY=NUMBER pairs of fill, latency, fail, close, paid, or off",
       [&o](const std::string& t) { return ReadAds(t, o); }});
  options.push_back({"--ad-units", "LIST",
                     "ad unit ids: banner=ID,interstitial=ID,rewarded=ID,app_open=ID",
                     "NAME=ID pairs of banner, interstitial, rewarded, app_open",
                     [&o](const std::string& t) { return ReadAdUnits(t, o.adUnits); }});
  options.push_back({"--remote-config", "URL|FILE",
                     "where the remote configuration is fetched from: an http:// or https:// "
                     "address, or a JSON file (default: the stored setting RemoteConfigSource)",
                     "an address or a file",
                     [&o](const std::string& t) { return ReadText(t, o.remoteConfig); }});
  options.push_back({"--services", "STATE",
                     "available (default) or unavailable: the services' dependency check fails, "
                     "so analytics stays off and nothing is fetched",
                     "available or unavailable", [&o](const std::string& t) {
                       std::string state;
                       if (!ReadChoice(t, {"available", "unavailable"}, state)) return false;
                       o.servicesAvailable = state == "available";
                       return true;
                     }});
  options.push_back({"--fetch-interval", "S",
                     "the shortest gap between two remote fetches that go out, in seconds of "
                     "the local clock (default 43200: 12 hours)",
                     kSeconds,
                     [&o](const std::string& t) { return ReadSeconds(t, o.fetchInterval); }});
  options.push_back({"--render-quality", "LEVEL",
                     "a window's render cost: auto (default: lower it while frames are late, "
                     "raise it again when they have room), or high, medium or low held fixed",
                     "one of auto, high, medium, low", [&o](const std::string& t) {
                       o.renderQuality = engine::ParseRenderQuality(t);
                       return o.renderQuality.has_value();
                     }});
  options.push_back({"--trace", "FILE", "write the trace (JSON Lines)", "a file",
                     [&o](const std::string& t) { return ReadPath(t, o.tracePath); }});
  options.push_back({"--frame-times", "FILE",
                     "write each frame's wall time in microseconds, one a line (benchmarks)",
                     "a file",
                     [&o](const std::string& t) { return ReadPath(t, o.frameTimesPath); }});
  options.push_back({"--scene", "NAME", "start in this scene instead of the first one",
                     "a scene name", [&o](const std::string& t) { return ReadText(t, o.scene); }});
  return options;
}

// The message for a value that does not fit, or nothing when every value fits.
std::optional<std::string> ReadValues(std::vector<ValueOption>& options) {
  // Stops at the first value that does not fit, in list order. Options read before it are already
  // stored, which does no harm because the caller then ends the program.
  for (ValueOption& option : options) {
    if (option.given.empty()) continue;
    // "--seed 1 --seed 2" arrives as two entries and is refused, so neither one silently wins.
    if (option.given.size() > 1) return std::string(option.name) + " is given more than once";
    const std::string& text = option.given.front();
    if (text.empty() || !option.read(text)) {
      return std::string(option.name) + " expects " + option.expects + ", got " +
             (text.empty() ? "nothing" : "\"" + text + "\"");
    }
  }
  return std::nullopt;
}

// The end of --help: how to play and where the game keeps its files.
std::string HelpFooter() {
  engine::GameFolders folders = engine::DefaultFolders();
  return "Controls:\n"
         "  drag (mouse or touch)     steer with the on-screen joystick\n"
         "  arrow keys / WASD         steer\n"
         "  gamepad left stick        steer\n"
         "  Space / Enter             press the screen's main button (tap to play, resume,\n"
         "                            try again)\n"
         "  Esc                       pause, and close the pause panel\n"
         "  F1                        pause and show the controls\n"
         "  F2                        tester's panel (with --dev or --test-tool)\n"
         "  F3                        developer overlay (with --dev)\n"
         "  F11                       full screen and back\n"
         "\n"
         "Saved settings and records: " +
         folders.data.string() +
         "\n"
         "Log: " +
         folders.logFile().string() +
         "\n"
         "Cache (the generated art, safe to delete): " +
         folders.cache.string() +
         "\n"
         "--data-dir DIR keeps all of them in DIR instead.\n";
}

}  // namespace

std::optional<int> ParseOptions(int argc, char** argv, RunOptions& options) {
  CLI::App cli{"tilefall: stand on the tiles that show the picture; knock the others off."};
  cli.footer(HelpFooter());
  cli.set_version_flag("--version", "tilefall " + std::string(engine::kAppVersion),
                       "print the version and stop");
  std::vector<std::string> screenshots;
  cli.add_flag("--headless", options.headless,
               "no window, no audio device, frames as fast as possible");
  cli.add_flag("--fps", options.fps, "show the measured frame rate in a corner of the screen");
  cli.add_flag("--test-tool", options.testTool,
               "open the tester's panel in the menu from the start (F2 opens and closes it)");
  std::vector<ValueOption> values = ValueOptions(options);
  for (ValueOption& v : values) {
    cli.add_option(v.name, v.given, v.help)
        ->type_name(v.typeName)
        ->expected(0, 1)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  }
  cli.add_option("--screenshot", screenshots, "save the frame at game time T (T:FILE.png)")
      ->type_name("T:FILE");
  std::vector<std::string> focusLosses;
  cli.add_option("--focus-loss", focusLosses,
                 "lose the window's focus at T seconds of run time for D seconds (T:D), or "
                 "minimise the window for that long (T:D:minimise)")
      ->type_name("T:D[:minimise]");
  cli.add_flag("--dev", options.dev, "let F3 open the developer overlay and F2 the tester's panel");
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return cli.exit(e);
  }
  if (auto message = ReadValues(values)) {
    std::cerr << *message << "\nRun with --help for more information.\n";
    return kBadValue;
  }
  auto tapAt = std::find_if(values.begin(), values.end(),
                            [](const ValueOption& v) { return v.name == std::string("--tap-at"); });
  if (options.headless && tapAt->given.empty()) options.tapAt = 1.0;
  // A headless run draws no frame to save.
  if (options.headless && !screenshots.empty()) {
    std::cerr << "--screenshot needs a window: a headless run draws nothing\n";
    return kBadValue;
  }
  for (const std::string& s : screenshots) {
    Screenshot shot;
    if (!ReadScreenshot(s, shot)) {
      std::cerr << "--screenshot expects T:FILE.png, got \"" << s << "\"\n";
      return kBadValue;
    }
    options.screenshots.push_back(shot);
  }
  for (const std::string& f : focusLosses) {
    FocusLoss loss;
    if (!ReadFocusLoss(f, loss)) {
      std::cerr << "--focus-loss expects T:D, seconds with D above 0, got \"" << f << "\"\n";
      return kBadValue;
    }
    options.focusLosses.push_back(loss);
  }
  return std::nullopt;
}

}  // namespace app
