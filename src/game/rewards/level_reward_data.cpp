/*
 * Load reads the file, has Parse check it, and falls back to the built-in text when either step
 * fails. KeepExisting then filters whichever list was chosen. The two checks differ in reach: one
 * malformed entry rejects the whole text, while an entry for a skin that does not exist is dropped
 * alone.
 */
#include "game/rewards/level_reward_data.hpp"

#include <cmath>
#include <fstream>
#include <optional>
#include <string>

#include "engine/core/log.hpp"
#include "engine/json/value.hpp"

namespace game {
namespace {

constexpr const char* kWhat = "reward list";

// The file's text, or nothing (with a log line) when it is missing or too large.
std::optional<std::string> ReadText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    engine::Log(kWhat, ": cannot read ", file.string(), "; using the built-in copy");
    return std::nullopt;
  }
  // One byte more than the limit, so a file of exactly 1,048,576 bytes passes and a longer one
  // shows itself without being read to its end.
  std::string text(LevelRewardData::kMaxFileBytes + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  // A file shorter than the buffer puts the stream in a failed state, which is expected here;
  // gcount still tells how many bytes arrived.
  text.resize(static_cast<size_t>(in.gcount()));
  if (text.size() > LevelRewardData::kMaxFileBytes) {
    engine::Log(kWhat, ": ", file.string(), " is too large (over ", LevelRewardData::kMaxFileBytes,
                " bytes); using the built-in copy");
    return std::nullopt;
  }
  return text;
}

std::optional<LevelReward> ReadEntry(const engine::json::Value& item, size_t index) {
  const engine::json::Value* type = item.Find("PlayerType");
  auto rarity = type ? TypePlayerFromName(type->AsString()) : std::nullopt;
  const engine::json::Value* id = item.Find("id");
  const engine::json::Value* step = item.Find("processValue");
  if (!rarity) {
    engine::Log(kWhat, ": entry ", index, " has no known \"PlayerType\": ", item.Dump());
    return std::nullopt;
  }
  // The kind is tested before the value is read, and the upper bound keeps the later cast to int
  // in range.
  bool whole = id && id->kind() == engine::json::Value::Kind::Int && id->AsInt() >= 1 &&
               id->AsInt() <= 1'000'000;
  if (!whole) {
    engine::Log(kWhat, ": entry ", index, " has \"id\" ", id ? id->Dump() : "missing",
                ", not a whole number from 1");
    return std::nullopt;
  }
  // A missing or non-numeric step becomes NaN. Every comparison with NaN is false, so the negated
  // range test below rejects it together with 0 and 100.5.
  double value = step && step->IsNumber() ? step->AsFloat() : NAN;
  if (!(value > 0 && value <= 100)) {
    engine::Log(kWhat, ": entry ", index, " has \"processValue\" ", step ? step->Dump() : "missing",
                ", not a number above 0 and at most 100");
    return std::nullopt;
  }
  LevelReward reward;
  reward.id = static_cast<int>(id->AsInt());
  reward.PlayerType = *rarity;
  reward.processValue = static_cast<float>(value);
  return reward;
}

}  // namespace

bool LevelRewardData::Parse(std::string_view text, LevelRewardData& out) {
  std::string error;
  auto value = engine::json::Value::Parse(text, &error);
  if (!value) {
    engine::Log(kWhat, ": ", error);
    return false;
  }
  const engine::json::Value* list = value->Find("ListRewardData");
  if (!list || !list->IsArray()) {
    engine::Log(kWhat, ": no \"ListRewardData\" array");
    return false;
  }
  if (list->size() > kMaxEntries) {
    engine::Log(kWhat, ": ", list->size(), " entries, more than ", kMaxEntries);
    return false;
  }
  // Entries gather in a local list and reach out only on success, so a failed parse leaves the
  // caller's data as it was.
  LevelRewardData data;
  for (const engine::json::Value& item : list->items()) {
    // The first bad entry ends the parse, so the number of entries read so far is also this item's
    // index for the log.
    auto entry = ReadEntry(item, data.ListRewardData.size());
    if (!entry) return false;
    data.ListRewardData.push_back(*entry);
  }
  if (data.ListRewardData.empty()) {
    engine::Log(kWhat, ": the list is empty; the level-complete panel shows no skin progress");
  }
  out = std::move(data);
  return true;
}

void LevelRewardData::KeepExisting(const SkinExists& exists) {
  // Calling an empty std::function throws; without a check to run, all entries stay.
  if (!exists) return;
  std::vector<LevelReward> kept;
  for (size_t i = 0; i < ListRewardData.size(); ++i) {
    const LevelReward& r = ListRewardData[i];
    if (exists(r.PlayerType, r.id)) {
      kept.push_back(r);
    } else {
      engine::Log(kWhat, ": entry ", i, " names ", NameOf(r.PlayerType), r.id,
                  ", a skin the game does not have; left out");
    }
  }
  // The order is kept but positions close up: if entry 1 is dropped, entry 2 becomes 1. The stored
  // CurrentRewardIndex counts positions in this filtered list.
  ListRewardData = std::move(kept);
}

LevelRewardData LevelRewardData::Load(const std::filesystem::path& file, const SkinExists& exists) {
  LevelRewardData data;
  std::optional<std::string> text = ReadText(file);
  if (!text || !Parse(*text, data)) {
    // Logged only when text was read, because ReadText has already reported its own failures.
    if (text) engine::Log(kWhat, ": ", file.string(), " is not usable; using the built-in copy");
    data = {};
    Parse(BuiltIn(), data);
  }
  data.KeepExisting(exists);
  return data;
}

}  // namespace game
