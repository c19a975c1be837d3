#pragma once
// The shop's values, read from assets/shop.json at start: one tab per rarity with its
// random-unlock price and its cells, cell k holding skin k + 1 of that rarity with the
// number of rewarded ads that unlock it once earned. A file that is missing, too large or
// malformed gets a log line and the copy built into the program.
#include <filesystem>
#include <string_view>
#include <vector>

#include "game/state/player_prefs_manager.hpp"

namespace game {

struct ShopCellData {
  int amountVideo = 3;
};

struct ShopTabData {
  PlayerPrefsManager::TypePlayer typePlayer = PlayerPrefsManager::TypePlayer::Common;
  float unlockCashRandomValue = 0;
  std::vector<ShopCellData> cells;
};

struct ShopData {
  std::vector<ShopTabData> tabs;
};

class ShopCatalog {
 public:
  static constexpr size_t kMaxFileBytes = 1 << 16;
  // More cells than this in one tab are not read.
  static constexpr size_t kMaxCells = 64;
  static constexpr int kMaxAmountVideo = 100;

  static ShopData Load(const std::filesystem::path& file);
  // False, with a log line naming the fault, when the text is not usable: not JSON, no
  // tabs, an unknown or repeated rarity, a negative price, a cell count or ad count out
  // of range.
  static bool Parse(std::string_view text, ShopData& out);
  static std::string_view BuiltIn();
};

}  // namespace game
