#pragma once
// Reads a trace and checks the rules every run keeps: time never goes back, each match
// ends once (win or lose) and within 2 s of its last opponent's or the player's death
// (an ad or a pause in between holds that time), nobody dies twice in one match, "Level" is written
// only at a win and to the next level, win and lose report the stored level, and no safe tile
// falls. Also sums each match up for the difficulty report.
#include <istream>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/value.hpp"

namespace check {

struct Event {
  int line = 0;
  double t = 0;
  std::string ev;
  engine::json::Value fields;
};

struct Trace {
  std::vector<Event> events;
  std::vector<std::string> findings;  // lines that are not events
  bool tornTail = false;              // the last line was cut off mid-write
};

// A cut-off last line (a killed run) is noted in tornTail; with allowTornTail false it
// is also a finding. Any other line that is not an event is a finding.
Trace ReadTrace(std::istream& in, bool allowTornTail);

struct MatchSummary {
  int level = 0;
  std::string result;  // "win", "lose" or "none" (the run stopped first)
  double alive = 0;    // from tap to play to the player's death, the win or the last event
  int knocks = 0;
  // Why a match has no result: "tutorial" (a tutorial step was still waiting), "stalled"
  // (the deaths that end it came and the end did not) or "stopped" (the run stopped
  // during play); "-" for a match that ended.
  std::string unfinished = "-";
};

struct RuleOptions {
  int lastLevel = 40;   // a win here writes no next level
  int startLevel = 1;   // stored level before the first write (a fresh store)
  bool killed = false;  // the run may stop between two events of one frame
};

struct Report {
  std::vector<std::string> findings;
  std::vector<MatchSummary> matches;
  int storedLevel = 1;  // the level the trace leaves stored
};

Report CheckTrace(const Trace& trace, const RuleOptions& options);

}  // namespace check
