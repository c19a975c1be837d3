// The reward list: any text either parses into entries the panel can use or is refused.
#include <cstdint>
#include <string_view>

#include "fuzz/common.hpp"
#include "game/rewards/level_reward_data.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  game::LevelRewardData list;
  if (!game::LevelRewardData::Parse(text, list)) return 0;
  for (const game::LevelReward& r : list.ListRewardData) {
    if (r.id < 1) Broken("an accepted reward has no skin id");
    if (!(r.processValue > 0 && r.processValue <= 100)) Broken("an accepted step never earns");
  }
  return 0;
}
