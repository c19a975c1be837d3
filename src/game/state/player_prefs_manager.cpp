/*
 * Turns skin rarity and status values into the names used in stored keys, and a rarity name back
 * into its value.
 */
#include "game/state/player_prefs_manager.hpp"

#include <array>

namespace game {
namespace {

// Indexed by enum value, so the order must match TypePlayer: Rare is 1 and gives "Rare".
constexpr std::array<std::string_view, kTypePlayerCount> kTypePlayerNames = {"Common", "Rare",
                                                                             "Epic", "Legend"};
constexpr std::array<std::string_view, 2> kStatusNames = {"Unlocked", "NewItem"};

template <size_t N>
std::string_view Lookup(const std::array<std::string_view, N>& names, int value) {
  // A value outside the table, such as -1 or 4, gives an empty view.
  return value >= 0 && value < static_cast<int>(N) ? names[static_cast<size_t>(value)]
                                                   : std::string_view();
}

}  // namespace

std::string_view NameOf(PlayerPrefsManager::TypePlayer typePlayer) {
  return Lookup(kTypePlayerNames, static_cast<int>(typePlayer));
}

std::string_view NameOf(PlayerPrefsManager::Status status) {
  return Lookup(kStatusNames, static_cast<int>(status));
}

// The match is exact: "rare" gives no value.
std::optional<PlayerPrefsManager::TypePlayer> TypePlayerFromName(std::string_view name) {
  for (size_t i = 0; i < kTypePlayerNames.size(); ++i) {
    if (kTypePlayerNames[i] == name) return static_cast<PlayerPrefsManager::TypePlayer>(i);
  }
  return std::nullopt;
}

}  // namespace game
