#pragma once
// The skin rarity of the saved data and of the shop, as the art knows it. The two
// enumerations list the same rarities in the same order; this is the one place that
// converts between them.
#include "art/skins.hpp"
#include "game/state/player_prefs_manager.hpp"

namespace scenes {

constexpr art::Rarity ArtRarity(game::PlayerPrefsManager::TypePlayer rarity) {
  using TypePlayer = game::PlayerPrefsManager::TypePlayer;
  static_assert(game::kTypePlayerCount == art::kRarityCount,
                "every skin rarity needs its art rarity");
  static_assert(static_cast<int>(TypePlayer::Common) == static_cast<int>(art::Rarity::Common) &&
                    static_cast<int>(TypePlayer::Rare) == static_cast<int>(art::Rarity::Rare) &&
                    static_cast<int>(TypePlayer::Epic) == static_cast<int>(art::Rarity::Epic) &&
                    static_cast<int>(TypePlayer::Legend) == static_cast<int>(art::Rarity::Legend),
                "the rarities are listed in the same order");
  return static_cast<art::Rarity>(static_cast<int>(rarity));
}

}  // namespace scenes
