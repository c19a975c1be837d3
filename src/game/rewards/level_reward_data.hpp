#pragma once
// The ordered reward list, read from assets/ at start. A file that is missing, too large
// or malformed gets a log line and the copy built into the program; an entry naming a
// skin the game does not have is left out, with a line.
#include <filesystem>
#include <functional>
#include <string_view>
#include <vector>

#include "game/rewards/level_reward.hpp"

namespace game {

class LevelRewardData {
 public:
  std::vector<LevelReward> ListRewardData;

  // Whether the game has the skin (rarity, id).
  using SkinExists = std::function<bool(PlayerPrefsManager::TypePlayer, int)>;

  static constexpr size_t kMaxFileBytes = 1 << 20;
  static constexpr size_t kMaxEntries = 1000;

  // False, with a log line naming the fault, when the text is no usable list: not JSON,
  // no "ListRewardData" array, too long, an unknown rarity, an id that is not a whole
  // number from 1, or a step that is not a number above 0 and at most 100. An empty list
  // is usable: the panel then shows no skin progress.
  static bool Parse(std::string_view text, LevelRewardData& out);
  // Drops, with a line each, the entries whose skin does not exist.
  void KeepExisting(const SkinExists& exists);
  static LevelRewardData Load(const std::filesystem::path& file, const SkinExists& exists);
  static std::string_view BuiltIn();
};

}  // namespace game
