#include "app/options.hpp"

#include <CLI/CLI.hpp>
#include <iostream>

namespace app {
namespace {

bool ParseScreenshot(const std::string& text, Screenshot& out) {
  size_t colon = text.find(':');
  if (colon == std::string::npos || colon == 0 || colon + 1 == text.size()) return false;
  try {
    size_t used = 0;
    out.time = std::stod(text.substr(0, colon), &used);
    if (used != colon || out.time < 0) return false;
  } catch (const std::exception&) {
    return false;
  }
  out.file = text.substr(colon + 1);
  return true;
}

}  // namespace

std::optional<int> ParseOptions(int argc, char** argv, RunOptions& options) {
  CLI::App cli{"tilefall: stand on the tiles that show the picture; knock the others off."};
  std::vector<std::string> screenshots;
  cli.add_flag("--headless", options.headless,
               "no window, no audio device, frames as fast as possible");
  cli.add_option("--data-dir", options.dataDir, "stored settings, logs and local service records");
  cli.add_option("--seed", options.seed, "seed every random draw");
  cli.add_option("--level", options.level, "store \"Level\" = N before the first scene")
      ->check(CLI::PositiveNumber);
  cli.add_option("--bot", options.bot, "drive the joystick")
      ->check(CLI::IsMember({"none", "idle", "safe", "hunter", "casual"}));
  cli.add_option("--seconds", options.seconds, "stop after S seconds of game time")
      ->check(CLI::NonNegativeNumber);
  cli.add_option("--until", options.until, "stop when the match is won or lost")
      ->check(CLI::IsMember({"match-end"}));
  cli.add_option("--trace", options.tracePath, "write the trace (JSON Lines)");
  cli.add_option("--screenshot", screenshots, "save the frame at game time T (T:FILE.png)");
  cli.add_option("--scene", options.scene, "start in this scene instead of the first one");
  auto* tapAt = cli.add_option("--tap-at", options.tapAt,
                               "press tap-to-play S seconds after the match scene starts "
                               "(headless default 1)")
                    ->check(CLI::NonNegativeNumber);
  cli.add_option("--matches", options.matches, "stop after N finished matches")
      ->check(CLI::PositiveNumber);
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return cli.exit(e);
  }
  if (options.headless && tapAt->count() == 0) options.tapAt = 1.0;
  for (const std::string& s : screenshots) {
    Screenshot shot;
    if (!ParseScreenshot(s, shot)) {
      std::cerr << "--screenshot expects T:FILE.png, got \"" << s << "\"\n";
      return 2;
    }
    options.screenshots.push_back(shot);
  }
  return std::nullopt;
}

}  // namespace app
