#pragma once
// The settings file as a killed run left it, and whether every write the trace reported
// made it there.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/value.hpp"
#include "tools/trace_rules.hpp"

namespace check {

using Stored = std::map<std::string, engine::json::Value>;

struct PrefsFile {
  std::string integrity;  // "ok", or what SQLite found wrong
  Stored values;
};

// Opens the file as the game would (recovering a write-ahead log) and runs SQLite's
// integrity check; nothing, with the reason, when it cannot be read at all.
std::optional<PrefsFile> ReadPrefsFile(const std::filesystem::path& file, std::string& error);

struct Write {
  std::string key;
  engine::json::Value value;
};

// The "pref" events in trace order.
std::vector<Write> PrefWrites(const Trace& trace);

struct Durability {
  int writes = 0;
  int lost = 0;  // keys whose reported value is not in the file
  std::vector<std::string> findings;
  bool followsReference = false;  // the reported writes start the reference run's writes
  std::string departure;          // else where they part from them
};

// Every reported write must be in the file: the last value per key, or a value the same
// key takes later. A reference run of the same seed gives the writes a killed run did
// not get to report, so the file may be any state the reference passes through from the
// last reported write on.
Durability CheckDurability(const std::vector<Write>& reported, const Stored& file,
                           const std::vector<Write>* reference);

bool SameValue(const engine::json::Value& a, const engine::json::Value& b);

}  // namespace check
