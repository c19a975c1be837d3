#pragma once
// The command line of tilefall.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/window/screenshots.hpp"
#include "game/ads/admob_controller.hpp"
#include "platform/local_ads.hpp"

namespace app {

using Screenshot = engine::Screenshot;

// Where the local clock of a headless run starts: 2026-01-01T00:00:00Z, in clock ticks.
inline constexpr int64_t kHeadlessClockStart = 639'028'224'000'000'000;

// The window loses the focus at `at` seconds of real run time and gets it back `seconds`
// later, as if the player had switched away (--focus-loss T:D), or is minimised and
// restored (T:D:minimise).
struct FocusLoss {
  double at = 0;
  double seconds = 0;
  bool minimised = false;
};

struct RunOptions {
  bool headless = false;
  bool fps = false;               // show the frame-rate counter from the start
  bool testTool = false;          // the tester's panel open from the start (F2 flips it)
  std::filesystem::path dataDir;  // empty: the platform's per-user folder
  uint64_t seed = 0;              // 0: a seed from the clock
  std::optional<int> level;
  std::string bot = "none";
  double seconds = 0;  // 0: no limit
  std::string until;
  std::filesystem::path tracePath;
  std::vector<Screenshot> screenshots;
  std::vector<FocusLoss> focusLosses;
  bool dev = false;   // the developer overlay (F3) may open
  std::string scene;  // empty: the game's first scene
  // Frames paced by the clock (the windowed runner, not taking screenshots): without
  // threads the loading scene then waits for the art made between its frames, instead
  // of the menu's first frame waiting for it.
  bool pacedFrames = false;
  // Seconds after each match scene starts at which the tap-to-play button is pressed;
  // negative: never (a person taps). Headless runs default to 1.
  double tapAt = -1;
  // Stop after this many finished matches (0: no limit). With a bot the run goes on
  // until the last match's panel has been left for the next match scene.
  int matches = 0;
  // The moment a headless run's local clock starts at (clock ticks, UTC); it then moves
  // with game time. A window keeps the real clock.
  int64_t clock = kHeadlessClockStart;
  // The local ad service (--ads). A window has it unless --ads is "off"; a headless run
  // only with --ads.
  std::optional<platform::LocalAdSettings> ads;
  bool adsOff = false;
  game::AdUnitIds adUnits;
  // The remote configuration's source: an http(s) address or a file; empty: the stored
  // setting "RemoteConfigSource", else none.
  std::string remoteConfig;
  bool servicesAvailable = true;     // --services unavailable: the dependency check fails
  double fetchInterval = 12 * 3600;  // seconds between two fetches that go out
};

// Parses argv. Returns an exit code when the program should stop at once (help,
// bad arguments); otherwise nothing and fills options.
std::optional<int> ParseOptions(int argc, char** argv, RunOptions& options);

}  // namespace app
