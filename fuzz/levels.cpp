// The level list: any text either parses into a usable list or is refused.
#include <cstdint>
#include <string_view>

#include "fuzz/common.hpp"
#include "game/shared/level_catalog.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<game::LevelData> levels;
  if (!game::LevelCatalog::ParseLevels(text, levels)) return 0;
  // What the parser accepts keeps the promises the game relies on.
  if (levels.empty() || !levels.back().isLastLevel)
    Broken("an accepted level list ends without its last level");
  for (const game::LevelData& level : levels) {
    if (level.amountEnemy < 1 || level.typeMapPercent.size() < 2) {
      Broken("an accepted level has no opponents or no grid weights");
    }
  }
  return 0;
}
