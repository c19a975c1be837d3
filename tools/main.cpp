// tilefall-check: the rules a trace keeps, and what a killed run left in its settings.
//   tilefall-check trace FILE [--prefs DB] [--last-level N] [--start-level N] [--killed]
//     prints one line per match: level, result, seconds alive, knock-overs and, for a
//     match with no result, why: tutorial, stalled or stopped ("-" otherwise); tab separated
//   tilefall-check prefs DB --trace FILE [--reference FILE]
//     prints the reported writes, the lost ones and the integrity check's answer
// Findings go to stderr; the exit code is 1 when there is any.
#include <CLI/CLI.hpp>
#include <fstream>
#include <iostream>

#include "tools/prefs_file.hpp"
#include "tools/trace_rules.hpp"

namespace {

bool Load(const std::string& file, bool killed, check::Trace& out) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    std::cerr << file << ": cannot read\n";
    return false;
  }
  out = check::ReadTrace(in, killed);
  return true;
}

int Report(const std::string& what, const std::vector<std::string>& findings) {
  for (const std::string& f : findings)
    std::cerr << what << ": " << f << "\n";
  return findings.empty() ? 0 : 1;
}

// The level a run leaves in its settings file is the one its trace ends with; a file
// without the key gives the game's default, level 1.
void StoredLevelMatches(const std::string& prefs, check::Report& report) {
  std::string error;
  std::optional<check::PrefsFile> stored = check::ReadPrefsFile(prefs, error);
  if (!stored) {
    report.findings.push_back("settings file: " + error);
    return;
  }
  auto level = stored->values.find("Level");
  std::string held = level == stored->values.end() ? "1" : level->second.Dump();
  if (held != std::to_string(report.storedLevel)) {
    report.findings.push_back("the settings file holds Level " + held + "; the trace leaves " +
                              std::to_string(report.storedLevel));
  }
}

int CheckTraceFile(const std::string& file, const std::string& prefs,
                   const check::RuleOptions& options) {
  check::Trace trace;
  if (!Load(file, options.killed, trace)) return 2;
  check::Report report = check::CheckTrace(trace, options);
  for (const check::MatchSummary& m : report.matches) {
    std::cout << m.level << '\t' << m.result << '\t' << m.alive << '\t' << m.knocks << '\t'
              << m.unfinished << '\n';
  }
  if (!prefs.empty()) StoredLevelMatches(prefs, report);
  return Report(file, report.findings);
}

int CheckPrefsFile(const std::string& db, const std::string& file, const std::string& ref) {
  check::Trace trace, reference;
  if (!Load(file, true, trace)) return 2;
  if (!ref.empty() && !Load(ref, false, reference)) return 2;
  std::vector<check::Write> reported = check::PrefWrites(trace);
  std::vector<check::Write> referenceWrites = check::PrefWrites(reference);
  std::string error;
  std::optional<check::PrefsFile> stored = check::ReadPrefsFile(db, error);
  if (!stored && !reported.empty()) {
    std::cout << "writes " << reported.size() << " lost " << reported.size()
              << " integrity unreadable\n";
    return Report(db, {"cannot open: " + error});
  }
  check::PrefsFile none{"ok", {}};
  const check::PrefsFile& in = stored ? *stored : none;
  check::Durability d =
      check::CheckDurability(reported, in.values, ref.empty() ? nullptr : &referenceWrites);
  std::cout << "writes " << d.writes << " lost " << d.lost << " integrity "
            << (in.integrity == "ok" ? "ok" : "damaged") << " follows "
            << (ref.empty()          ? "-"
                : d.followsReference ? "yes"
                                     : "no")
            << '\n';
  if (!d.departure.empty()) std::cerr << db << ": note: " << d.departure << '\n';
  if (in.integrity != "ok") d.findings.push_back("integrity check: " + in.integrity);
  if (!error.empty()) d.findings.push_back(error);
  return Report(db, d.findings);
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App cli{"tilefall-check: trace rules and settings-file durability"};
  cli.require_subcommand(1);
  std::string file, prefs, reference, db;
  check::RuleOptions options;
  CLI::App* trace = cli.add_subcommand("trace", "check a trace's rules, sum up its matches");
  trace->add_option("file", file, "the trace")->required();
  trace->add_option("--prefs", prefs, "the run's settings file: its Level must match");
  trace->add_option("--last-level", options.lastLevel, "the last level of the level list");
  trace->add_option("--start-level", options.startLevel, "the stored level before the run");
  trace->add_flag("--killed", options.killed, "the run was killed: allow a cut-off end");
  CLI::App* durable = cli.add_subcommand("prefs", "check a killed run's settings file");
  durable->add_option("db", db, "the settings file")->required();
  durable->add_option("--trace", file, "the killed run's trace")->required();
  durable->add_option("--reference", reference, "the trace of the same run left to finish");
  CLI11_PARSE(cli, argc, argv);
  if (*trace) return CheckTraceFile(file, prefs, options);
  return CheckPrefsFile(db, file, reference);
}
