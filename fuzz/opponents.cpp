// The opponent list: any text either parses into templates or is refused.
#include <cstdint>
#include <string_view>

#include "fuzz/common.hpp"
#include "game/shared/level_catalog.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<game::OpponentEntry> entries;
  if (!game::LevelCatalog::ParseOpponents(text, entries)) return 0;
  if (entries.empty()) Broken("an accepted opponent list is empty");
  for (const game::OpponentEntry& e : entries) {
    if (e.id < 1) Broken("an accepted opponent has no character id");
  }
  return 0;
}
