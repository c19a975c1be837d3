/*
 * Parses a trace line by line into events and replays them through a small state machine that
 * collects rule findings and match summaries. CheckTrace feeds the events in file order to one
 * Rules object, then calls Finish once, which closes the last match and moves the report out. A
 * new scene replaces the arena state, while the stored level, a waiting "Level" write and the last
 * announced opponent count live on across scenes. Findings from parsing come before those from the
 * rules.
 */
#include "tools/trace_rules.hpp"

#include <set>
#include <sstream>

namespace check {

using engine::json::Value;

namespace {

std::string At(const Event& e) {
  std::ostringstream out;
  out << "line " << e.line << " (t " << e.t << "): ";
  return out.str();
}

// A missing field and one that is not a number both give the fallback, so callers cannot tell the
// two apart.
int IntField(const Event& e, const char* name, int fallback = -1) {
  const Value* v = e.fields.Find(name);
  return v && v->IsNumber() ? static_cast<int>(v->AsInt(fallback)) : fallback;
}

std::set<int> IntSet(const Event& e, const char* name) {
  std::set<int> out;
  if (const Value* list = e.fields.Find(name); list && list->IsArray()) {
    for (const Value& item : list->items())
      out.insert(static_cast<int>(item.AsInt(-1)));
  }
  return out;
}

// One scene's arena: the match it holds starts at tap to play.
struct Arena {
  bool tapped = false;
  double tapAt = 0;
  int level = 0;
  int ends = 0;
  std::string result = "none";
  std::optional<double> endAt;
  std::optional<double> playerDiedAt;
  std::set<int> deadEnemies;
  std::set<int> safe;
  int knocks = 0;
  bool jumped = false;  // the tester's panel loaded another level
  // Opponents in play: the level's count, or more when more indices show up.
  int opponents = 0;
  std::set<std::string> tutorialShown;  // tutorial panels up now
  // The moment the match must have ended by, once its last opponent or the player died;
  // held (unset) while an ad or a pause runs, and restarted after it.
  std::optional<double> endBy;
  bool endDue = false;  // the deaths that end the match have come
  bool held = false;
  bool stalled = false;
};

// Seconds a match may take to end after the death that decides it.
constexpr double kEndWithin = 2.0;
// Absorbs floating-point rounding in the added seconds, so an event right at the deadline is not
// reported as late.
constexpr double kTimeEpsilon = 1e-6;

// A "Level" write waiting for the win of the same frame.
struct LevelWrite {
  Event event;
  int value = 0;
};

class Rules {
 public:
  explicit Rules(const RuleOptions& options) : options_(options) {
    report_.storedLevel = options.startLevel;
  }

  // The checks on time run before the event is handled, so a late end is still caught: with the
  // deciding death at 10 and the win at 12.5, the win is first reported as overdue and then
  // recorded. A waiting "Level" write survives only events that are not later than itself.
  void See(const Event& e) {
    if (e.t < lastT_) Find(e, "time goes back from " + std::to_string(lastT_));
    // Keeps the latest time seen, so after a step back every event below it is reported: times 5,
    // 3, 4 give two findings.
    lastT_ = std::max(lastT_, e.t);
    if (pending_ && e.t > pending_->event.t) UnmatchedLevelWrite();
    CheckEndDue(e);
    if (e.ev == "level") levelOpponents_ = IntField(e, "opponents", 0);
    if (e.ev == "scene") return NewArena();
    if (e.ev == "tap") return Tap(e);
    if (e.ev == "win" || e.ev == "lose") return End(e);
    if (e.ev == "death") return Death(e);
    if (e.ev == "paint") arena_.safe = IntSet(e, "safe");
    if (e.ev == "fall") Fall(e);
    if (e.ev == "knock") Knock(e);
    if (e.ev == "targets") Targets(e);
    if (e.ev == "pref") Pref(e);
    if (e.ev == "level_jump") Jump(e);
    if (e.ev == "panel") Panel(e);
    if (e.ev == "ad") Ad(e);
    if (e.ev == "pause" || e.ev == "resume") Hold(e.ev == "pause", e.t);
  }

  Report Finish() {
    // A killed run can stop after a "Level" write and before the win of the same frame, so there a
    // leftover write is no finding.
    if (pending_ && !options_.killed) UnmatchedLevelWrite();
    CloseArena(true);
    return std::move(report_);
  }

 private:
  void Find(const Event& e, const std::string& what) { report_.findings.push_back(At(e) + what); }

  void NewArena() {
    CloseArena(false);
    arena_ = {};
    arena_.opponents = levelOpponents_;
  }

  void CloseArena(bool last) {
    // A scene nobody tapped in held no match and gets no summary.
    if (!arena_.tapped) return;
    if (arena_.ends == 0 && !last && !arena_.jumped) {
      report_.findings.push_back("a match from t " + std::to_string(arena_.tapAt) +
                                 " gave way to a new scene without a win or a loss");
    }
    // The player's death comes before the end in this choice: a tap at 3, a death at 10 and a loss
    // at 11.5 give 7 seconds alive.
    double until = arena_.playerDiedAt.value_or(arena_.endAt.value_or(lastT_));
    MatchSummary match{arena_.level, arena_.result, until - arena_.tapAt, arena_.knocks};
    if (arena_.ends == 0) {
      match.unfinished = arena_.stalled                  ? "stalled"
                         : !arena_.tutorialShown.empty() ? "tutorial"
                                                         : "stopped";
    }
    report_.matches.push_back(match);
  }

  // A match whose deciding death came more than kEndWithin ago (not counting ads and
  // pauses) and has not ended is reported once, at the first event after that moment.
  void CheckEndDue(const Event& e) {
    if (!arena_.endBy || arena_.ends > 0 || arena_.stalled || arena_.jumped) return;
    if (e.t <= *arena_.endBy + kTimeEpsilon) return;
    arena_.stalled = true;
    std::ostringstream what;
    what << "the match has not ended " << kEndWithin
         << " s after the death that decides it (due by t " << *arena_.endBy << ")";
    Find(e, what.str());
  }

  // The deaths that end the match: the player's, or the last opponent's.
  void EndDue(double t) {
    // The first deciding death fixes the deadline. If the player dies at 10 and the last opponent
    // at 11, the end is still due by 12.
    if (arena_.endDue || !arena_.tapped) return;
    arena_.endDue = true;
    if (!arena_.held) arena_.endBy = t + kEndWithin;
  }

  void Hold(bool on, double t) {
    arena_.held = on;
    if (!arena_.endDue) return;
    arena_.endBy.reset();
    // The match gets the full time again after a hold: a death at 10 and an ad from 11 to 30 make
    // the end due by 32.
    if (!on) arena_.endBy = t + kEndWithin;
  }

  void Ad(const Event& e) {
    const Value* what = e.fields.Find("what");
    const std::string w = what && what->IsString() ? what->AsString() : "";
    if (w == "show") Hold(true, e.t);
    if (w == "closed" || w == "show_failed") Hold(false, e.t);
  }

  void Panel(const Event& e) {
    const Value* name = e.fields.Find("name");
    const Value* shown = e.fields.Find("shown");
    if (!name || !name->IsString() || !name->AsString().starts_with("Tutorial")) return;
    if (shown && shown->AsBool()) {
      arena_.tutorialShown.insert(name->AsString());
    } else {
      arena_.tutorialShown.erase(name->AsString());
    }
  }

  // Indices start at 0, so seeing opponent 4 means at least 5 in play; the -1 of a missing field
  // gives 0 and changes nothing.
  void SeeOpponent(int enemy) { arena_.opponents = std::max(arena_.opponents, enemy + 1); }

  void Knock(const Event& e) {
    ++arena_.knocks;
    SeeOpponent(IntField(e, "enemy"));
  }

  void Targets(const Event& e) {
    const Value* given = e.fields.Find("given");
    if (!given || !given->IsArray()) return;
    for (const Value& target : given->items()) {
      const Value* enemy = target.Find("enemy");
      if (enemy && enemy->IsNumber()) SeeOpponent(static_cast<int>(enemy->AsInt(-1)));
    }
  }

  void Tap(const Event& e) {
    if (arena_.tapped) return Find(e, "tap to play twice in one scene");
    arena_.tapped = true;
    arena_.tapAt = e.t;
    arena_.level = report_.storedLevel;
  }

  void End(const Event& e) {
    if (!arena_.tapped) Find(e, e.ev + " before tap to play");
    if (++arena_.ends > 1) Find(e, e.ev + ": the match has already ended");
    arena_.result = e.ev;
    arena_.endAt = e.t;
    int level = IntField(e, "level");
    // Has to come before Win, which moves the stored level on. The next level's write is still
    // waiting at this point, so a win of level 5 is compared with 5, not 6.
    if (level != report_.storedLevel) {
      Find(e, e.ev + " at level " + std::to_string(level) + " while " +
                  std::to_string(report_.storedLevel) + " is stored");
    }
    if (e.ev == "win") Win(e, level);
  }

  void Win(const Event& e, int level) {
    if (!pending_) {
      if (level != options_.lastLevel) Find(e, "win without the next level written");
      return;
    }
    if (pending_->value != level + 1) {
      Find(pending_->event, "\"Level\" = " + std::to_string(pending_->value) +
                                " written at a win of level " + std::to_string(level));
    }
    // The written value is taken over even when it is wrong, so later matches are checked against
    // what the trace stored: after a 7 written at a win of level 5, the next match is expected at
    // level 7.
    report_.storedLevel = pending_->value;
    pending_.reset();
  }

  void Death(const Event& e) {
    const Value* who = e.fields.Find("who");
    if (who && who->AsString() == "player") {
      if (arena_.playerDiedAt) Find(e, "the player dies a second time");
      if (!arena_.playerDiedAt) arena_.playerDiedAt = e.t;
      EndDue(e.t);
      return;
    }
    int enemy = IntField(e, "enemy");
    SeeOpponent(enemy);
    if (!arena_.deadEnemies.insert(enemy).second) {
      Find(e, "opponent " + std::to_string(enemy) + " dies a second time");
    }
    // The set holds distinct opponents, so a repeated death does not bring the end closer; with 3
    // in play, the third different one starts the clock.
    if (static_cast<int>(arena_.deadEnemies.size()) >= arena_.opponents) EndDue(e.t);
  }

  void Fall(const Event& e) {
    for (int tile : IntSet(e, "tiles")) {
      if (arena_.safe.count(tile)) Find(e, "safe tile " + std::to_string(tile) + " falls");
    }
  }

  void Pref(const Event& e) {
    const Value* key = e.fields.Find("key");
    if (!key || key->AsString() != "Level") return;
    const Value* value = e.fields.Find("value");
    int level = value ? static_cast<int>(value->AsInt(-1)) : -1;
    // Before the first match the run sets up its store (--level).
    if (!arena_.tapped && report_.matches.empty()) {
      report_.storedLevel = level;
      return;
    }
    // The tester's jump writes the level it names, in the same frame.
    if (jumpAt_ && *jumpAt_ == e.t) {
      report_.storedLevel = level;
      // Used up by one write, so another "Level" write in the same frame needs a win again.
      jumpAt_.reset();
      return;
    }
    // Only one write can wait. The earlier one is reported and its value stored before the new one
    // takes its place.
    if (pending_) UnmatchedLevelWrite();
    pending_ = LevelWrite{e, level};
  }

  // Must be seen before the write it explains. It also frees the current match from the deadline
  // and from needing a win or a loss before the next scene.
  void Jump(const Event& e) {
    jumpAt_ = e.t;
    arena_.jumped = true;
  }

  void UnmatchedLevelWrite() {
    Find(pending_->event, "\"Level\" written without a win");
    report_.storedLevel = pending_->value;
    pending_.reset();
  }

  RuleOptions options_;
  Report report_;
  Arena arena_;
  double lastT_ = 0;
  std::optional<LevelWrite> pending_;
  std::optional<double> jumpAt_;
  int levelOpponents_ = 0;  // of the last level set-up, for the scene that follows
};

}  // namespace

Trace ReadTrace(std::istream& in, bool allowTornTail) {
  Trace trace;
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    std::string error;
    std::optional<Value> v = Value::Parse(line, &error);
    const Value* t = v ? v->Find("t") : nullptr;
    const Value* ev = v ? v->Find("ev") : nullptr;
    if (t && t->IsNumber() && ev && ev->IsString()) {
      // t and ev point into *v. The braces initialize from left to right, so both are read before
      // the last member moves the value away.
      trace.events.push_back({number, t->AsFloat(), ev->AsString(), std::move(*v)});
      continue;
    }
    // getline sets eof here only when the last line has no newline. A complete event in such a
    // line was already kept above, so only an unreadable one counts as torn.
    if (in.eof()) {
      trace.tornTail = true;
      if (allowTornTail) continue;
    }
    trace.findings.push_back("line " + std::to_string(number) +
                             ": not an event: " + line.substr(0, 120));
  }
  return trace;
}

Report CheckTrace(const Trace& trace, const RuleOptions& options) {
  Rules rules(options);
  for (const Event& e : trace.events)
    rules.See(e);
  Report report = rules.Finish();
  report.findings.insert(report.findings.begin(), trace.findings.begin(), trace.findings.end());
  return report;
}

}  // namespace check
