/*
 * Loads the level and opponent lists from files and falls back to the copies built into the
 * program. Both loaders go through LoadWithFallback, which reads the file, hands the text to the
 * matching parser and logs why a file was passed over. The parsers accept a list whole or not at
 * all and write to the output only on success.
 */
#include "game/match/level_catalog.hpp"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/core/log.hpp"
#include "engine/json/record.hpp"

namespace game {
namespace {

bool ReadFile(const std::filesystem::path& file, std::string& out) {
  // Binary mode hands the bytes to the parser as stored, with no line-ending translation.
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  std::ostringstream text;
  text << in.rdbuf();
  out = text.str();
  return true;
}

bool CheckLevels(const std::vector<LevelData>& levels) {
  if (levels.empty()) {
    engine::Log("level list: no levels");
    return false;
  }
  for (size_t i = 0; i < levels.size(); ++i) {
    const LevelData& l = levels[i];
    // Fewer than two weights count as a sum of 0 and fail the check. Weights 70 and 30 pass, 60
    // and 30 give 90 and reject the list; the small tolerance absorbs float rounding.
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
  // Only the final record is tested; a mark on an earlier one is not looked for.
  if (!levels.back().isLastLevel) {
    engine::Log("level list: the last record is not marked isLastLevel");
    return false;
  }
  return true;
}

template <class Parse, class Out>
Out LoadWithFallback(const std::filesystem::path& file, Parse parse, std::string_view builtIn,
                     const char* what) {
  Out out;
  std::string text;
  if (!ReadFile(file, text)) {
    engine::Log(what, ": cannot read ", file.string(), "; using the built-in copy");
  } else if (parse(text, out)) {
    return out;
  } else {
    engine::Log(what, ": ", file.string(), " is not usable; using the built-in copy");
  }
  // The built-in text goes through the same parser and checks as a file. Its result is not tested
  // here, so a built-in text that failed would give an empty list.
  out.clear();
  parse(builtIn, out);
  return out;
}

}  // namespace

std::filesystem::path LevelCatalog::AssetDir() {
  // A set but empty variable counts as unset, and the directory fixed at build time is used.
  if (const char* dir = std::getenv("TILEFALL_ASSETS"); dir && *dir) return dir;
  return TILEFALL_ASSET_DIR;
}

bool LevelCatalog::ParseLevels(std::string_view text, std::vector<LevelData>& out) {
  ListLevelData list;
  if (!engine::json::FromJson(text, list, engine::LogLine)) return false;
  if (!CheckLevels(list.LevelData)) return false;
  // Moved only after the checks, so on failure the caller's list keeps its contents.
  out = std::move(list.LevelData);
  return true;
}

bool LevelCatalog::ParseOpponents(std::string_view text, std::vector<OpponentEntry>& out) {
  auto value = engine::json::Value::Parse(text);
  const engine::json::Value* list = value ? value->Find("ListEnemy") : nullptr;
  if (!list || !list->IsArray() || list->size() == 0) {
    engine::Log("opponent list: no \"ListEnemy\" array");
    return false;
  }
  std::vector<OpponentEntry> entries;
  for (const engine::json::Value& item : list->items()) {
    const engine::json::Value* type = item.Find("typeEnemy");
    auto rarity = type ? TypePlayerFromName(type->AsString()) : std::nullopt;
    const engine::json::Value* id = item.Find("id");
    const engine::json::Value* check = item.Find("levelCheck");
    // One bad entry rejects the whole list. An id must be at least 1, so the default of 0 passed
    // to AsInt fails as well.
    if (!rarity || !id || id->AsInt(0) < 1 || !check) {
      // Earlier entries have all been pushed by now, so the size is the zero-based index of the
      // bad one.
      engine::Log("opponent list: entry ", entries.size(), " is malformed: ", item.Dump());
      return false;
    }
    entries.push_back({*rarity, static_cast<int>(id->AsInt()), static_cast<int>(check->AsInt(1))});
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
