/*
 * Turns two JSON data files into the lists of levels and opponents, and falls back to text built
 * into the program whenever a file cannot be used. LoadLevels and LoadOpponents both go through
 * LoadWithFallback, which reads the file, hands the text to the matching Parse function and, on
 * failure, runs the built-in text through that same function. The Parse functions write their out
 * argument only after the whole text has passed, so a refused text leaves the caller's list as it
 * was.
 */
#include "game/shared/level_catalog.hpp"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <optional>
#include <system_error>

#include "engine/core/log.hpp"
#include "engine/json/record.hpp"

namespace game {
namespace {

// Missing stands for a file that cannot be opened for whatever reason, not only an absent one.
enum class Read { Ok, Missing, TooLarge };

// Reads at most kMaxFileBytes, so a huge file costs neither the memory nor the time.
Read ReadFile(const std::filesystem::path& file, std::string& out) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return Read::Missing;
  // One byte more than the limit is asked for: a file of exactly 1048576 bytes passes, while a
  // longer one fills all 1048577 and is recognised without asking for its size.
  out.resize(LevelCatalog::kMaxFileBytes + 1);
  in.read(out.data(), static_cast<std::streamsize>(out.size()));
  // A file shorter than the buffer leaves the stream in a failed state, so that state is not
  // tested; gcount tells how much arrived. An empty file comes back as Ok with empty text and is
  // left to the parser.
  out.resize(static_cast<size_t>(in.gcount()));
  return out.size() > LevelCatalog::kMaxFileBytes ? Read::TooLarge : Read::Ok;
}

// Each grid weight is a share in percent: 0 to 100.
bool CheckWeights(const LevelData& l, size_t number) {
  // The loop goes on after a bad weight, so one run logs both.
  bool fit = true;
  for (size_t k = 0; k < 2 && k < l.typeMapPercent.size(); ++k) {
    float w = l.typeMapPercent[k];
    // Written as "inside the range" rather than "outside" so that NaN, which fails both
    // comparisons, is reported too.
    if (w >= 0 && w <= 100) continue;
    engine::Log("level list: level ", number, " has grid weight ", w, ", not within 0..100");
    fit = false;
  }
  return fit;
}

// A whole number within [min, max] at item[name]; logs and gives nothing otherwise.
std::optional<int> WholeMember(const engine::json::Value& item, const char* name, int min, int max,
                               size_t entry) {
  const engine::json::Value* member = item.Find(name);
  int value = 0;
  engine::json::Mismatches ignored;
  // ReadValue fills value, so it has to run before the range tests. Its own mismatch report is
  // dropped because the log line below names the entry and the limits.
  if (member && engine::json::ReadValue(*member, value, name, ignored) && value >= min &&
      value <= max) {
    return value;
  }
  engine::Log("opponent list: entry ", entry, " has \"", name, "\" ",
              member ? member->Dump() : "missing", ", not a whole number from ", min, " to ", max);
  return std::nullopt;
}

// Stops at the first level at fault; log lines count levels from 1.
bool CheckLevels(const std::vector<LevelData>& levels) {
  if (levels.empty()) {
    engine::Log("level list: no levels");
    return false;
  }
  if (levels.size() > LevelCatalog::kMaxLevels) {
    engine::Log("level list: ", levels.size(), " levels, more than ", LevelCatalog::kMaxLevels);
    return false;
  }
  for (size_t i = 0; i < levels.size(); ++i) {
    const LevelData& l = levels[i];
    // The range is tested before the sum because weights such as -20 and 120 also add up to 100.
    if (!CheckWeights(l, i + 1)) return false;
    // Fewer than two weights count as a sum of 0 and so fail the next test. 70 and 30 pass; 70 and
    // 29.9 are off by 0.1 and fail. The tolerance of 0.01 is there for float rounding.
    float sum = l.typeMapPercent.size() >= 2 ? l.typeMapPercent[0] + l.typeMapPercent[1] : 0;
    if (std::abs(sum - 100.0f) > 0.01f) {
      engine::Log("level list: level ", i + 1, " has grid weights summing to ", sum, ", not 100");
      return false;
    }
    if (l.amountEnemy < 1) {
      engine::Log("level list: level ", i + 1, " has no opponents");
      return false;
    }
  }
  // back() needs a non-empty list, which the first test of this function ensures.
  if (!levels.back().isLastLevel) {
    engine::Log("level list: the last record is not marked isLastLevel");
    return false;
  }
  return true;
}

// Out appears only as the return type and cannot be deduced, so callers spell out both template
// arguments.
template <class Parse, class Out>
Out LoadWithFallback(const std::filesystem::path& file, Parse parse, std::string_view builtIn,
                     const char* what) {
  Out out;
  std::string text;
  Read read = ReadFile(file, text);
  if (read == Read::Missing) {
    engine::Log(what, ": cannot read ", file.string(), "; using the built-in copy");
  } else if (read == Read::TooLarge) {
    engine::Log(what, ": ", file.string(), " is too large (over ", LevelCatalog::kMaxFileBytes,
                " bytes); using the built-in copy");
  } else if (parse(text, out)) {
    return out;
  } else {
    engine::Log(what, ": ", file.string(), " is not usable; using the built-in copy");
  }
  out.clear();
  // The result is not tested, so the built-in text must itself pass the parser's checks; otherwise
  // the caller gets an empty list.
  parse(builtIn, out);
  return out;
}

}  // namespace

std::filesystem::path LevelCatalog::AssetDir() {
  // An empty variable counts as unset. A set one is taken as it is, without a look at whether the
  // folder exists.
  if (const char* dir = std::getenv("TILEFALL_ASSETS"); dir && *dir) return dir;
  std::error_code ec;
  // The link names the running program's own file, so the result does not depend on the working
  // directory.
  std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
  std::filesystem::path installed =
      (program.parent_path() / TILEFALL_INSTALLED_ASSET_DIR).lexically_normal();
  // ec still holds the outcome of reading the link here and must be tested first, since
  // is_directory overwrites it.
  if (!ec && std::filesystem::is_directory(installed, ec)) return installed;
#ifdef TILEFALL_ASSET_DIR
  if (std::filesystem::is_directory(TILEFALL_ASSET_DIR, ec)) return TILEFALL_ASSET_DIR;
#endif
  // With no folder found the installed path is still returned, so the loaders' log lines name the
  // place where the files were expected.
  return installed;
}

bool LevelCatalog::ParseLevels(std::string_view text, std::vector<LevelData>& out) {
  ListLevelData list;
  if (!engine::json::FromJson(text, list, engine::LogLine)) return false;
  if (!CheckLevels(list.LevelData)) return false;
  out = std::move(list.LevelData);
  return true;
}

bool LevelCatalog::ParseOpponents(std::string_view text, std::vector<OpponentEntry>& out) {
  std::string error;
  auto value = engine::json::Value::Parse(text, &error);
  if (!value) {
    engine::Log("opponent list: ", error);
    return false;
  }
  const engine::json::Value* list = value->Find("ListEnemy");
  if (!list || !list->IsArray() || list->size() == 0) {
    engine::Log("opponent list: no \"ListEnemy\" array");
    return false;
  }
  // Its size doubles as the index of the entry being read, so log lines count opponents from 0.
  std::vector<OpponentEntry> entries;
  for (const engine::json::Value& item : list->items()) {
    const engine::json::Value* type = item.Find("typeEnemy");
    auto rarity = type ? TypePlayerFromName(type->AsString()) : std::nullopt;
    if (!rarity) {
      engine::Log("opponent list: entry ", entries.size(), " is malformed: ", item.Dump());
      return false;
    }
    constexpr int kMax = std::numeric_limits<int>::max();
    std::optional<int> id = WholeMember(item, "id", 1, kMax, entries.size());
    // Asks for the full int range so that a whole number below 1 can be told from a value that is
    // no whole number: the first is raised to 1, the second refuses the list.
    std::optional<int> check =
        WholeMember(item, "levelCheck", std::numeric_limits<int>::min(), kMax, entries.size());
    // Tested after both reads, so an entry with two bad members gets a log line for each.
    if (!id || !check) return false;
    if (*check < 1) {
      engine::Log("opponent list: entry ", entries.size(), " has \"levelCheck\" ", *check,
                  ", below 1; using 1");
      check = 1;
    }
    entries.push_back({*rarity, *id, *check});
  }
  out = std::move(entries);
  return true;
}

std::vector<LevelData> LevelCatalog::LoadLevels(const std::filesystem::path& file) {
  return LoadWithFallback<decltype(&ParseLevels), std::vector<LevelData>>(
      file, &ParseLevels, BuiltInLevels(), "level list");
}

std::vector<OpponentEntry> LevelCatalog::LoadOpponents(const std::filesystem::path& file) {
  return LoadWithFallback<decltype(&ParseOpponents), std::vector<OpponentEntry>>(
      file, &ParseOpponents, BuiltInOpponents(), "opponent list");
}

}  // namespace game
