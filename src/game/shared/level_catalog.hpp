#pragma once
// The level list and the opponent templates, read from assets/ at start. A file that
// is missing, too large or malformed gets a log line and the copy built into the program.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "game/shared/level_data.hpp"
#include "game/state/player_prefs_manager.hpp"

namespace game {

// An opponent template as the data file gives it; the scene turns it into an
// EnemyInfor with its character template.
struct OpponentEntry {
  PlayerPrefsManager::TypePlayer typeEnemy = PlayerPrefsManager::TypePlayer::Common;
  int id = 1;
  int levelCheck = 1;
};

class LevelCatalog {
 public:
  // A data file larger than this is not read, and a list longer than this is refused.
  static constexpr size_t kMaxFileBytes = 1 << 20;
  static constexpr size_t kMaxLevels = 10'000;

  // The folder of the data files: $TILEFALL_ASSETS, else the installed one next to the
  // program (../share/tilefall/assets from its folder), else the source tree's. Where none
  // holds them the built-in copies are used.
  static std::filesystem::path AssetDir();

  static std::vector<LevelData> LoadLevels(const std::filesystem::path& file);
  static std::vector<OpponentEntry> LoadOpponents(const std::filesystem::path& file);

  // Parses level-list text; false, with a log line naming the fault, when the text is
  // not a usable list (empty, too long, weights outside 0..100 or not summing to 100, no
  // opponents, last record not last).
  static bool ParseLevels(std::string_view text, std::vector<LevelData>& out);
  // Parses opponent-list text; false, with a log line, for an unknown rarity or an id
  // that is not a whole number from 1. A levelCheck below 1 is read as 1, with a line.
  static bool ParseOpponents(std::string_view text, std::vector<OpponentEntry>& out);

  static std::string_view BuiltInLevels();
  static std::string_view BuiltInOpponents();
};

}  // namespace game
